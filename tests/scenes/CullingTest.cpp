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
#include "tests/support/DrawBothWays.h"

namespace {

using scenetest::HarnessOptions;
using scenetest::SceneHarness;

using zvtest::differingPixels;
using zvtest::DrawnFrame;
using zvtest::Shortcuts;

bool drawNow(zv::GLRenderer& r, const Shortcuts& s, DrawnFrame& out) {
    return zvtest::drawScene(r, *zv::Director::getInstance()->getRunningScene(), s, out);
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
            Shortcuts noCulling, noOpaque;
            noCulling.culling = false;
            noOpaque.opaque = false;
            DrawnFrame on, off, plain;
            ASSERT_TRUE(drawNow(*renderer, Shortcuts{}, on));
            ASSERT_TRUE(drawNow(*renderer, noCulling, off));
            ASSERT_TRUE(drawNow(*renderer, noOpaque, plain));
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
