/*
 * Gives render tests one shared GL renderer, generated fixture pictures and a tolerant comparison
 * with stored references. The context, the renderer and the fixture folder are function-local
 * statics, built on first use and kept for the rest of the process. Asking for the renderer sets
 * up the fixture folder first, then the GL state, then makes the context current. A typical test
 * draws a node tree into an image and passes that image to the golden comparison. Autoreleased
 * objects are drained after each rendered frame and again when each test ends.
 */
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/services/FileUtils.h"
#include "platform/headless/EglContext.h"

namespace fs = std::filesystem;
using namespace zv;

namespace zvtest {

namespace {
// Members are destroyed in reverse order, so the renderer goes while its context still exists.
struct GLState {
    std::unique_ptr<EglContext> context;
    std::unique_ptr<GLRenderer> renderer;
    std::string error;
};

GLState& gl() {
    // Runs once, and a failure is kept too: later calls get the same state and error text without
    // another attempt.
    static GLState state = [] {
        GLState s;
        s.context = EglContext::create(kShotSize, kShotSize, &s.error);
        if (s.context) {
            s.renderer = std::make_unique<GLRenderer>();
            s.renderer->setFramebuffer(s.context->getFramebuffer(), kShotSize, kShotSize);
            s.renderer->setProjection(zv::Rect(0, 0, kShotSize, kShotSize),
                                      zv::Rect(0, 0, kShotSize, kShotSize));
            s.renderer->setClearColor(Color4F{0.f, 0.f, 0.f, 1.f});
            // A failed init leaves the context in place but no renderer, which is the pointer that
            // callers test.
            if (!s.renderer->init(&s.error)) s.renderer.reset();
        }
        return s;
    }();
    return state;
}

void put(Image& img, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = img.pixel(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

Image makeFixture(const std::string& name) {
    if (name == "card.png") {
        // Asymmetric so flips and rotations show: yellow block top-left, red bottom-right.
        Image img(40, 28);
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 40; ++x) {
                // The border is tested first and wins over the blocks, so yellow fills x 1 to 11
                // and y 1 to 9, and red fills x 32 to 38 and y 20 to 26.
                if (x == 0 || y == 0 || x == 39 || y == 27) put(img, x, y, 20, 40, 60, 255);
                else if (x < 12 && y < 10) put(img, x, y, 250, 220, 30, 255);
                else if (x >= 32 && y >= 20) put(img, x, y, 220, 30, 40, 255);
                else put(img, x, y, 30, 170, 160, 255);
            }
        return img;
    }
    if (name == "disc.png") {
        // Opaque core, alpha falling to zero at the rim.
        Image img(48, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                // The added 0.5 measures from the pixel's centre, which keeps the disc symmetric
                // about (24, 24).
                const float d = std::hypot(x + 0.5f - 24.f, y + 0.5f - 24.f);
                // The ramp meets both limits without a step: distance 14 gives 1, 19 gives 0.5
                // (stored as 128) and 24 gives 0.
                float a = d < 14.f ? 1.f : (d > 24.f ? 0.f : (24.f - d) / 10.f);
                put(img, x, y, 255, 255, 255, uint8_t(std::lround(a * 255.f)));
            }
        return img;
    }
    if (name == "stripes.png") {
        Image img(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Integer division makes bands eight pixels wide: x 0 to 7 is orange, 8 to 15
                // blue, and so on.
                if ((x / 8) % 2) put(img, x, y, 40, 80, 220, 255);
                else put(img, x, y, 240, 140, 30, 255);
            }
        return img;
    }
    if (name == "hole.png") {
        Image img(20, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) put(img, x, y, 255, 255, 255, 255);
        return img;
    }
    if (name == "dot.png") {
        Image img(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const float d = std::hypot(x + 0.5f - 4.f, y + 0.5f - 4.f);
                // Corner pixels lie about 4.95 from the centre, so the clamp is needed before the
                // unsigned conversion. The four middle pixels peak at 210, not 255.
                put(img, x, y, 255, 255, 255, uint8_t(std::lround(std::max(0.f, 1.f - d / 4.f) * 255.f)));
            }
        return img;
    }
    // An unknown name yields an empty image, which fixture() reports as a test failure.
    return Image();
}

// Fixture pictures are found by name through the search paths, as the game's are;
// files the tests write go into a writable folder beside them.
std::string& fixtureDir() {
    // The process id keeps test programs running at the same time out of each other's folders.
    static std::string dir = [] {
        fs::path p = fs::temp_directory_path() / ("zv-render-fixtures-" + std::to_string(getpid()));
        fs::create_directories(p / "pictures");
        fs::create_directories(p / "written");
        FileUtils::getInstance()->addSearchPath((p / "pictures").string(), true);
        FileUtils::getInstance()->setWritablePath((p / "written").string());
        return p.string();
    }();
    return dir;
}
// Objects made by a test are released at its end, as the director's frame would.
class DrainAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { AutoreleasePool::instance().drain(); }
};
// Registered during static initialisation, so no test or main has to do it; gtest takes ownership
// of the listener.
const bool drainInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new DrainAfterEachTest);
    return true;
}();
}  // namespace

GLRenderer* renderer() {
    fixtureDir();  // search path and writable folder first: tests write files
    GLState& s = gl();
    // This failure does not stop the test, so callers must still check for nullptr.
    if (!s.renderer) ADD_FAILURE() << "no headless GL context: " << s.error;
    if (s.context) s.context->makeCurrent();
    return s.renderer.get();
}

std::string fixture(const std::string& name) {
    static std::map<std::string, std::string> written;
    auto it = written.find(name);
    if (it != written.end()) return it->second;
    const std::string path = fixtureDir() + "/pictures/" + name;
    Image img = makeFixture(name);
    EXPECT_FALSE(img.isEmpty()) << "unknown fixture " << name;
    EXPECT_TRUE(img.saveToFile(path));
    written[name] = name;
    // Returns the bare name, not the path, because the search path resolves it.
    return name;
}

std::string tempDir() {
    static int counter = 0;
    fs::path p = fs::path(fixtureDir()) / "written" / ("t" + std::to_string(++counter));
    fs::create_directories(p);
    return p.string();
}

Image renderToImage(Node& root) {
    Image out;
    GLRenderer* r = renderer();
    if (!r) return out;
    r->drawFrame(root);
    EXPECT_TRUE(r->readFramebuffer(out));
    // Drops the pool's references, so a root needed after this call must be held by something else
    // as well.
    AutoreleasePool::instance().drain();
    return out;
}

void expectMatchesGolden(const Image& actual, const std::string& name) {
    // A fatal assertion returns from this function only; the calling test carries on.
    ASSERT_FALSE(actual.isEmpty());
    const fs::path goldenDir = fs::path(ZV_SOURCE_DIR) / "tests/render/golden";
    const fs::path golden = goldenDir / (name + ".png");
    const fs::path actualDir = fs::path(ZV_BINARY_DIR) / "render-actual";
    fs::create_directories(actualDir);
    // Saved before any comparison, so the picture is there even when the reference is missing or
    // differs.
    actual.saveToFile((actualDir / (name + ".png")).string());
    const char* update = std::getenv("ZV_UPDATE_GOLDEN");
    // Only the exact value 1 counts, and such a run returns without comparing anything.
    if (update && std::string(update) == "1") {
        fs::create_directories(goldenDir);
        ASSERT_TRUE(actual.saveToFile(golden.string()));
        return;
    }
    Image expected;
    ASSERT_TRUE(expected.initWithImageFile(golden.string()))
        << "no reference " << golden << " (run with ZV_UPDATE_GOLDEN=1 to make it)";
    // Sizes must agree first, because the loop below indexes both buffers by the expected one's
    // length.
    ASSERT_EQ(expected.getWidth(), actual.getWidth());
    ASSERT_EQ(expected.getHeight(), actual.getHeight());
    // Small tolerance: a few levels per channel, a handful of edge pixels.
    size_t off = 0;
    int worst = 0;
    const auto& e = expected.getData();
    const auto& a = actual.getData();
    // Steps one four-byte pixel at a time; its largest channel difference decides, so a pixel
    // counts at most once. A difference of 3 passes and 4 counts as off.
    for (size_t i = 0; i < e.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(e[i + c]) - int(a[i + c])));
        worst = std::max(worst, d);
        if (d > 3) ++off;
    }
    const size_t pixels = e.size() / 4;
    // Half a percent may be off: a 160 by 160 shot has 25600 pixels, so up to 128.
    EXPECT_LE(off, pixels / 200) << name << ": " << off << " pixels differ (worst by " << worst
                                 << "); see " << (actualDir / (name + ".png"));
    // A separate cap, so that a few badly wrong pixels fail even when their number is within the
    // allowance.
    EXPECT_LE(worst, 64) << name << ": worst channel difference " << worst;
}

}  // namespace zvtest
