// Culling drops geometry that lies wholly outside the view: every recipe
// scene, on a tall phone, the design screen, a tablet and a wide screen (a
// play area with bars), draws exactly the same pixels with culling on as with
// it off, and no more draw calls. The same holds for the opaque shortcuts
// (no blending for pictures of full alpha, buried quads left out).

#include <gtest/gtest.h>

#include <string>

#include "SceneHarness.h"
#include "engine/director/Director.h"
#include "engine/render/GLRenderer.h"
#include "engine/services/Image.h"
#include "game/scenes/SceneTable.h"

namespace {

using scenetest::HarnessOptions;
using scenetest::SceneHarness;

struct Drawn {
    zv::Image pixels;
    unsigned calls = 0;
    size_t culled = 0;
};

bool drawNow(zv::GLRenderer& r, bool culling, Drawn& out, bool shortcuts = true) {
    r.setCulling(culling);
    r.setOpaqueShortcuts(shortcuts);
    r.drawScene(*zv::Director::getInstance()->getRunningScene());
    out.calls = r.getDrawCallsLastFrame();
    out.culled = r.getCulledLastFrame();
    const bool ok = r.readFramebuffer(out.pixels);
    r.setCulling(true);
    r.setOpaqueShortcuts(true);
    return ok;
}

size_t differingPixels(const zv::Image& a, const zv::Image& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return size_t(-1);
    size_t n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            for (int c = 0; c < 4; ++c)
                if (a.pixel(x, y)[c] != b.pixel(x, y)[c]) {
                    ++n;
                    break;
                }
    return n;
}

class Culling : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Culling, EverySceneDrawsTheSamePixelsWithAndWithoutIt) {
    const auto [width, height] = GetParam();
    SceneHarness h;
    HarnessOptions options;
    options.width = width;
    options.height = height;
    options.ads = zvtest::kNoAds;
    options.draw = true;
    std::string error;
    ASSERT_TRUE(h.start(options, error)) << error;
    auto* renderer = dynamic_cast<zv::GLRenderer*>(zv::Director::getInstance()->getRenderer());
    if (!renderer) GTEST_SKIP() << "no GL context: nothing is drawn";
    size_t culledSomewhere = 0;
    for (const RecipeSceneEntry& entry : recipeSceneTable()) {
        SCOPED_TRACE(entry.frame.scene);
        h.open(makeRecipeScene(entry.frame.scene));
        // Mid-opening (panels sliding in) and settled.
        for (double wait : {0.4, 2.6}) {
            h.wait(wait);
            Drawn on, off, plain;
            ASSERT_TRUE(drawNow(*renderer, true, on));
            ASSERT_TRUE(drawNow(*renderer, false, off));
            ASSERT_TRUE(drawNow(*renderer, true, plain, false));
            EXPECT_EQ(differingPixels(on.pixels, off.pixels), 0u) << "after " << wait << " s";
            EXPECT_EQ(differingPixels(on.pixels, plain.pixels), 0u) << "shortcuts, after " << wait << " s";
            EXPECT_LE(on.calls, off.calls);
            EXPECT_LE(on.calls, plain.calls);
            EXPECT_EQ(off.culled, 0u);
            culledSomewhere += on.culled;
        }
    }
    EXPECT_GT(culledSomewhere, 0u) << "no scene had anything off screen to drop";
}

INSTANTIATE_TEST_SUITE_P(Devices, Culling,
                         ::testing::Values(std::make_pair(1080, 2340), std::make_pair(640, 1136),
                                           std::make_pair(1536, 2048), std::make_pair(2340, 1080)),
                         [](const auto& p) {
                             return "screen_" + std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
