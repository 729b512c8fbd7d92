// Renderer behaviour checked on pixels and counters: global z-order, batching,
// drawing "as on screen" into a target, screen capture, particles.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderHarness.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"

using namespace zv;
using zvtest::fixture;
namespace fs = std::filesystem;

namespace {

// With the default position the 40-unit square spans 60 to 100 on both axes, so it covers the
// pixel (80, 80) that centre() reads. Squares made this way bury one another completely there, and
// the colour seen tells which was drawn last.
LayerColor* square(const Color4B& c, float globalZ, float x = 60, float y = 60) {
    LayerColor* l = LayerColor::create(c, 40.f, 40.f);
    l->setPosition(x, y);
    l->setGlobalZOrder(globalZ);
    return l;
}

// Reads one fixed pixel, so the image must be more than 80 pixels wide and high.
Color4B centre(const Image& img) {
    const uint8_t* p = img.pixel(80, 80);
    return Color4B{p[0], p[1], p[2], p[3]};
}

// Fully opaque, so the square on top replaces what lies beneath and the tests can compare colours
// exactly.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Color4B kGrey{50, 50, 50, 255};

TEST(GlobalZOrder, LiftsNodesOutOfTreeOrderStably) {
    struct Case {
        const char* what;
        float redZ, greenZ, blueZ;  // added red, green, blue in that order
        Color4B seen;
    };
    // Nodes with a global z of 0 draw in tree order, negative ones before them and positive ones
    // after, in rising order. In "the highest wins" red 2, blue 4 and green 7 draw in that order,
    // so green is seen; in the last case blue goes under even the grey background, leaving green
    // as the later of the two zeros.
    const Case cases[] = {
        {"tree order", 0, 0, 0, kBlue},
        {"positive lifts above later siblings", 5, 0, 0, kRed},
        {"equal non-zero keeps tree order", 3, 3, 0, kGreen},
        {"the highest wins", 2, 7, 4, kGreen},
        {"negative goes under the tree", 0, 0, -1, kGreen},
    };
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        root->addChild(LayerColor::create(kGrey, 160.f, 160.f));
        Node* deep = Node::create();  // global z works across the tree, not only siblings
        deep->addChild(square(kRed, c.redZ));
        root->addChild(deep);
        root->addChild(square(kGreen, c.greenZ));
        root->addChild(square(kBlue, c.blueZ));
        EXPECT_EQ(centre(zvtest::renderToImage(*root)), c.seen) << c.what;
    }
    // Below the background: a negative-z square alone is covered by it.
    RefPtr<Node> root = Node::create();
    root->addChild(LayerColor::create(kGrey, 160.f, 160.f));
    root->addChild(square(kRed, -3));
    EXPECT_EQ(centre(zvtest::renderToImage(*root)), kGrey);
}

TEST(Batching, PicturesInAtlasPagesShareDrawCalls) {
    struct Case {
        const char* what;
        int sprites;
        bool additiveEveryFifth;
        bool masked;
        float maskThreshold;
        unsigned drawCalls;
    };
    // The counts include the grey background. Unmasked it joins the first batch, hence 1. With 40
    // sprites, 8 are additive (i = 4, 9, ... 39), each after a run of four normal ones: 8 + 8 =
    // 16. Behind a mask the background is a call of its own, followed by stencil and content (3),
    // or by content alone when a scissor box does the cutting (2).
    const Case cases[] = {
        {"alternating pictures, one page", 40, false, false, 1.f, 1},
        {"each additive sprite is a batch of its own", 40, true, false, 1.f, 16},
        {"a mask by shape: its stencil and content separately", 40, false, true, 0.5f, 3},
        {"a mask by a whole quad is a scissor box: no stencil pass", 40, false, true, 1.f, 2},
    };
    const char* pictures[] = {"card.png", "disc.png", "stripes.png", "hole.png", "dot.png"};
    GLRenderer* r = zvtest::renderer();
    ASSERT_NE(r, nullptr);
    // The sprites bury one another: counted here is how batches split, so
    // buried quads are drawn too (OpaqueTest covers leaving them out).
    r->setOpaqueShortcuts(false);
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        root->addChild(LayerColor::create(kGrey, 160.f, 160.f));
        Node* parent = root.get();
        if (c.masked) {
            auto* clip = ClippingNode::create(Sprite::create(fixture("disc.png")));
            clip->setPosition(80, 80);
            clip->setAlphaThreshold(c.maskThreshold);
            root->addChild(clip);
            parent = clip;
        }
        for (int i = 0; i < c.sprites; ++i) {
            Sprite* s = Sprite::create(fixture(pictures[i % 5]));
            // Steps this small keep neighbours overlapping, so their order matters and the
            // renderer can't merge batches by reordering sprites without changing the picture.
            s->setPosition(float(i * 4), float(i * 3));
            if (c.additiveEveryFifth && i % 5 == 4) s->setBlendMode(BlendMode::Additive);
            parent->addChild(s);
        }
        zvtest::renderToImage(*root);
        EXPECT_EQ(r->getDrawCallsLastFrame(), c.drawCalls) << c.what;
    }
    // The setting would outlast this test. The loop uses EXPECT, which carries on after a failure,
    // so a wrong count still reaches this line.
    r->setOpaqueShortcuts(true);
}

// The screen cleared to transparent, as a render target starts, so the two compare.
Image screenOverNothing(Node& root) {
    // The renderer isn't checked here: callers assert that it exists before they call.
    GLRenderer* r = zvtest::renderer();
    r->setClearColor(Color4F{0, 0, 0, 0});
    Image screen = zvtest::renderToImage(root);
    // Puts back opaque black as a fixed value, not whatever colour was set before the call.
    r->setClearColor(Color4F{0, 0, 0, 1});
    return screen;
}

TEST(RenderTarget, DrawingAsOnScreenMatchesTheScreen) {
    // A treat under a moved, scaled, faded parent, drawn into a target of the
    // screen's size "as it stands on the screen".
    RefPtr<Node> root = Node::create();
    Node* parent = Node::create();
    parent->setPosition(20, -10);
    parent->setScale(1.2f, 0.9f);
    parent->setOpacity(200);
    root->addChild(parent);
    Node* treat = Node::create();
    treat->setPosition(50, 70);
    treat->setRotation(15.f);
    parent->addChild(treat);
    treat->addChild(Sprite::create(fixture("card.png")));
    Sprite* top = Sprite::create(fixture("disc.png"));
    top->setPosition(20, 20);
    treat->addChild(top);

    ASSERT_NE(zvtest::renderer(), nullptr);
    const Image screen = screenOverNothing(*root);

    // Same size as the screenshot, so the two byte arrays can be compared index by index.
    RefPtr<RenderTexture> rt = RenderTexture::create(zvtest::kShotSize, zvtest::kShotSize);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNodeAsOnScreen(treat);
    rt->end();
    Image target;
    ASSERT_TRUE(rt->newImage(target));
    ASSERT_EQ(target.getWidth(), screen.getWidth());
    // Counts differing bytes, not pixels: a difference of up to 2 is taken as rounding, and the 8
    // bytes allowed beyond that amount to two whole RGBA pixels.
    size_t off = 0;
    for (size_t i = 0; i < target.getData().size(); ++i)
        if (std::abs(int(target.getData()[i]) - int(screen.getData()[i])) > 2) ++off;
    EXPECT_LE(off, 8u) << "the target shows the treat where the screen does";
    // Two blank pictures would match as well, so this proves the treat is there. Its origin lands
    // at x = 20 + 50 * 1.2 = 80 and y = -10 + 70 * 0.9 = 53; the point tested, (62, 63), is a
    // little left of and above that. 160 - 63 turns a height from the bottom into a row from the
    // top.
    EXPECT_GT(target.pixel(62, 160 - 63)[3], 0) << "something was drawn";
}

TEST(RenderTarget, AMaskDrawnIntoATargetMasksAsOnTheScreen) {
    // A target gets its stencil only when a mask is first drawn into it: the
    // same target first without a mask, then with one, must match the screen.
    RefPtr<Node> root = Node::create();
    auto* clip = ClippingNode::create(Sprite::create(fixture("disc.png")));
    clip->setPosition(80, 80);
    Sprite* content = Sprite::create(fixture("stripes.png"));
    content->setScale(3.f);
    clip->addChild(content);
    root->addChild(clip);

    ASSERT_NE(zvtest::renderer(), nullptr);
    const Image screen = screenOverNothing(*root);

    RefPtr<RenderTexture> rt = RenderTexture::create(zvtest::kShotSize, zvtest::kShotSize);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(Sprite::create(fixture("card.png")));
    rt->end();
    // The second clear wipes the card of the first pass; left in place, it would show around the
    // mask and spoil the comparison.
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNodeAsOnScreen(clip);
    rt->end();
    Image target;
    ASSERT_TRUE(rt->newImage(target));
    size_t off = 0;
    for (size_t i = 0; i < target.getData().size(); ++i)
        if (std::abs(int(target.getData()[i]) - int(screen.getData()[i])) > 2) ++off;
    EXPECT_LE(off, 8u) << "the mask cuts the target as it cuts the screen";
    EXPECT_EQ(target.pixel(2, 2)[3], 0) << "outside the disc nothing shows";
    EXPECT_GT(target.pixel(80, 80)[3], 0) << "inside it the stripes do";
}

TEST(RenderTarget, SavedPictureReplacesAStaleCachedOne) {
    ASSERT_NE(zvtest::renderer(), nullptr);
    // Empties the list of written files, so the count at the end covers this test's saves alone.
    FileUtils::getInstance()->clearWrittenFiles();
    auto paint = [](const Color4F& c) {
        RefPtr<RenderTexture> rt = RenderTexture::create(8, 8);
        rt->beginWithClear(c.r, c.g, c.b, c.a);
        rt->end();
        return rt->saveToFile("treat.png");
    };
    ASSERT_TRUE(paint(Color4F{1, 0, 0, 1}));
    // Loading the red picture puts it in the cache under its name. Without this sprite the second
    // save would have nothing stale to replace.
    Sprite* first = Sprite::create("treat.png");
    ASSERT_FALSE(first->isPlaceholder()) << "found in the writable folder";
    ASSERT_TRUE(paint(Color4F{0, 0, 1, 1}));
    RefPtr<Node> root = Node::create();
    Sprite* second = Sprite::create("treat.png");
    second->setPosition(80, 80);
    // 8 pixels times 4 is 32, so the sprite spans 64 to 96 around (80, 80) and centre() falls well
    // inside it.
    second->setScale(4.f);
    root->addChild(second);
    EXPECT_EQ(centre(zvtest::renderToImage(*root)), kBlue);
    const auto& written = FileUtils::getInstance()->getWrittenFiles();
    // Both saves are listed, although they went to the same name.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].name, "treat.png");
}

TEST(RenderTarget, RefusedNamesReportFailure) {
    ASSERT_NE(zvtest::renderer(), nullptr);
    RefPtr<RenderTexture> rt = RenderTexture::create(8, 8);
    rt->clear(1, 1, 1, 1);
    // One name climbs out of the writable folder, the other points into a folder that doesn't
    // exist; both must return false.
    EXPECT_FALSE(rt->saveToFile("../outside.png"));
    EXPECT_FALSE(rt->saveToFile("no-such-folder/inside.png"));
    // A zero or negative side gives null, so callers have to check the result of create().
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
}

TEST(ScreenCapture, WritesTheNextFrameAndReportsOnce) {
    GLRenderer* r = zvtest::renderer();
    ASSERT_NE(r, nullptr);
    FileUtils::getInstance()->clearWrittenFiles();
    struct Result {
        int calls = 0;
        bool ok = false;
        std::string path;
    };
    Result good, bad;
    // The callback keeps a reference to its Result, so good and bad must outlive the frame that
    // serves the captures.
    auto record = [](Result& res) {
        return [&res](bool ok, const std::string& path) {
            ++res.calls;
            res.ok = ok;
            res.path = path;
        };
    };
    captureScreen(record(good), "Saved_Image.png");
    captureScreen(record(bad), "missing-folder/shot.png");
    EXPECT_EQ(good.calls, 0) << "not before the next frame";
    RefPtr<Node> root = Node::create();
    root->addChild(square(kRed, 0));
    // A node the host draws over the game is on screen but not in the picture.
    Node* veil = square(kGrey, 1);
    veil->setLeftOutOfCaptures(true);
    root->addChild(veil);
    // This frame serves both requests, and its own returned image isn't needed. The veil has the
    // higher global z, so without the flag it would hide the red square in the saved file too.
    zvtest::renderToImage(*root);
    EXPECT_EQ(centre(zvtest::renderToImage(*root)), kGrey) << "frames after the capture show it";
    EXPECT_EQ(good.calls, 1);
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.path, FileUtils::getInstance()->getWritablePath() + "Saved_Image.png");
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(good.path));
    EXPECT_EQ(centre(shot), kRed);
    // A failed capture still reports, once and with false. The second frame above has already run,
    // so a count of 1 also shows that the callbacks aren't repeated.
    EXPECT_EQ(bad.calls, 1);
    EXPECT_FALSE(bad.ok);
    const auto& written = FileUtils::getInstance()->getWrittenFiles();
    ASSERT_EQ(written.size(), 1u) << "only the capture that succeeded is listed";
    EXPECT_EQ(written[0].name, "Saved_Image.png");
}

// --- particles, through a renderer that only records -------------------------

class RecordingRenderer : public zvtest::NullRenderer {
public:
    std::vector<Vertex2D> quads;
    // n counts quads and each has four vertices, hence n * 4. Quads pile up over calls, so the
    // tests use a fresh recorder for each visit.
    void drawQuads(Texture2D*, const Vertex2D* v, size_t n, BlendMode, float) override {
        quads.insert(quads.end(), v, v + n * 4);
    }
    // Vertices 0 and 3 are taken as opposite corners, so their midpoint is the quad's centre. With
    // nothing recorded it returns a default Vec2.
    Vec2 firstCentre() const {
        if (quads.size() < 4) return {};
        return Vec2((quads[0].x + quads[3].x) * 0.5f, (quads[0].y + quads[3].y) * 0.5f);
    }
};

// Advances in fixed steps of 1/60 s, and the added 0.5 rounds to the nearest step: 0.2 s gives
// int(12.5) = 12 updates.
void run(ParticleSystem* ps, float seconds) {
    for (int i = 0; i < int(seconds * 60.f + 0.5f); ++i) ps->update(1.f / 60.f);
}

// Writes into the first search path, so one must exist already; the tests call fixture()
// beforehand for that. The bare name is returned so that loading goes through the search path.
std::string writePlist(const std::string& name, const std::string& body) {
    const std::string path = fs::path(FileUtils::getInstance()->getSearchPaths().front()) / name;
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(path) << body;
    return name;
}

TEST(Particles, DefinitionFileIsReadWithDefaultsForMissingKeys) {
    zvtest::fixture("dot.png");  // sets up the search path
    const std::string name = writePlist("spark.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>textureFileName</key><string>dot.png</string>
  <key>maxParticles</key><integer>30</integer>
  <key>duration</key><real>0.5</real>
  <key>life</key><real>0.25</real>
  <key>angle</key><real>0</real>
  <key>startColor</key><array><real>1</real><real>0.5</real><real>0</real><real>1</real></array>
  <key>blendAdditive</key><true/>
  <key>someUnknownKey</key><string>ignored</string>
</dict></plist>)");
    ParticleDefinition d;
    ASSERT_TRUE(ParticleSystem::loadDefinition(name, d));
    EXPECT_EQ(d.textureFileName, "dot.png");
    EXPECT_EQ(d.maxParticles, 30);
    EXPECT_FLOAT_EQ(d.duration, 0.5f);
    EXPECT_FLOAT_EQ(d.life, 0.25f);
    EXPECT_FLOAT_EQ(d.angle, 0.f);
    EXPECT_FLOAT_EQ(d.speed, 100.f) << "default";
    EXPECT_FLOAT_EQ(d.endSize, -1.f) << "default";
    EXPECT_FLOAT_EQ(d.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(d.endColor.a, 0.f) << "default";
    EXPECT_TRUE(d.blendAdditive);

    // Emission rate defaults to maxParticles / life; the emitter stops after its duration.
    RefPtr<ParticleSystem> ps = ParticleSystem::create(name);
    ASSERT_TRUE(ps);
    // 30 particles / 0.25 s of life = 120 a second. The 0.2 s run that follows is shorter than one
    // life, so about 24 should be alive.
    EXPECT_FLOAT_EQ(ps->getDefinition().emissionRate, 120.f);
    run(ps.get(), 0.2f);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 10u);
    run(ps.get(), 0.4f);
    EXPECT_FALSE(ps->isActive()) << "duration over";
    // The clock now stands at 0.9 s: emission ended at 0.5 s, and a life of about 0.25 s is over
    // well before this.
    run(ps.get(), 0.3f);
    EXPECT_EQ(ps->getParticleCount(), 0u) << "the last ones lived out their life";
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    run(ps.get(), 0.1f);
    EXPECT_GT(ps->getParticleCount(), 0u) << "restarted";
}

TEST(Particles, BadDefinitionsGiveAQuietSystemAndAreListed) {
    zvtest::fixture("dot.png");
    const std::string broken = writePlist("broken.plist", "<plist><dict><key>life</key>");
    for (const std::string& name : {std::string("nowhere.plist"), broken}) {
        RefPtr<ParticleSystem> ps = ParticleSystem::create(name);
        ASSERT_TRUE(ps) << name;
        EXPECT_FALSE(ps->isActive()) << name;
        // Restarting must not wake a system that has no usable definition.
        ps->resetSystem();
        run(ps.get(), 1.f);
        EXPECT_EQ(ps->getParticleCount(), 0u) << name;
    }
    EXPECT_TRUE(TextureCache::getInstance().isMissing("nowhere.plist"));
}

TEST(Particles, StoppedRightAfterCreationEmitsNothingUntilRestarted) {
    ParticleDefinition d;
    d.maxParticles = 10;
    RefPtr<ParticleSystem> ps = ParticleSystem::createWithDefinition(d);
    ps->stopSystem();
    run(ps.get(), 1.f);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    ps->resetSystem();
    run(ps.get(), 0.5f);
    EXPECT_GT(ps->getParticleCount(), 0u);
}

TEST(Particles, FreeParticlesStayWhereTheyWereEmitted) {
    for (auto type : {ParticleSystem::PositionType::FREE, ParticleSystem::PositionType::RELATIVE}) {
        ParticleDefinition d;
        // At 100 a second, 0.2 s would emit about 20; the limit of one leaves a single quad to
        // measure, and the long life keeps it there.
        d.maxParticles = 1;
        d.life = 10.f;
        d.emissionRate = 100.f;
        d.speed = 0.f;
        RefPtr<ParticleSystem> ps = ParticleSystem::createWithDefinition(d);
        ps->setPositionType(type);
        ps->setPosition(100, 100);
        run(ps.get(), 0.2f);
        ASSERT_EQ(ps->getParticleCount(), 1u);
        ps->setPosition(150, 100);
        RecordingRenderer rec;
        // No update runs between the move and this draw, so any shift comes from how the position
        // type is applied when drawing. The identity transform leaves the recorded vertices in
        // scene coordinates.
        ps->visit(rec, AffineTransform::identity(), 255);
        const float expectX = type == ParticleSystem::PositionType::FREE ? 100.f : 150.f;
        EXPECT_NEAR(rec.firstCentre().x, expectX, 1e-3f);
    }
}

TEST(Particles, SameSeedSameParticles) {
    auto positions = [] {
        // Seeding inside the lambda starts both runs from the same random state. The float lists
        // can then be compared exactly, because the same steps run on the same numbers.
        seedRandom(99);
        ParticleDefinition d;
        d.angleVariance = 180.f;
        d.speedVariance = 50.f;
        RefPtr<ParticleSystem> ps = ParticleSystem::createWithDefinition(d);
        run(ps.get(), 0.5f);
        RecordingRenderer rec;
        ps->visit(rec, AffineTransform::identity(), 255);
        std::vector<float> xs;
        for (const Vertex2D& v : rec.quads) xs.push_back(v.x);
        return xs;
    };
    const auto a = positions();
    // Two empty lists would be equal too, so the comparison below needs particles to mean
    // anything.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, positions());
}

TEST(ClippingNodeTree, AParentlessStencilRunsWithTheMask) {
    RefPtr<ClippingNode> clip = ClippingNode::create(Node::create());
    Node* childStencil = Node::create();
    RefPtr<Node> owner = Node::create();
    owner->addChild(childStencil);
    // Called directly, without a scene: the stencil has no parent to start it, so the clipping
    // node has to pass the call on.
    clip->onEnter();
    EXPECT_TRUE(clip->getStencil()->isRunning());
    // owner was never entered, so its child must stay stopped even though the clipping node that
    // now uses it is running.
    clip->setStencil(childStencil);  // someone else's child: entered through its own parent
    EXPECT_FALSE(childStencil->isRunning());
    clip->onExit();
    EXPECT_FALSE(clip->isRunning());
}

}  // namespace
