// The renderer's mask and batching shortcuts draw the same pixels as the long
// way in the real scenes: every recipe scene on a tall phone, the design
// screen, a tablet and a wide screen (bars), and the painting board while
// trails in several chocolates, a stamp and a new board go on it.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "SceneHarness.h"
#include "engine/director/Director.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Image.h"
#include "game/core/Globals.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/finishing/Drow_View.h"
#include "tests/support/DrawBothWays.h"

namespace {

using scenetest::centreOf;
using scenetest::HarnessOptions;
using scenetest::SceneHarness;

using zvtest::differingPixels;
using zvtest::DrawnFrame;
using zvtest::Shortcuts;

// The mask and batching shortcuts on (every shortcut) or off (those two only).
bool drawNow(zv::GLRenderer& r, bool shortcuts, DrawnFrame& out) {
    Shortcuts s;
    s.clips = s.reordering = shortcuts;
    return zvtest::drawScene(r, *zv::Director::getInstance()->getRunningScene(), s, out);
}

// Draws the running scene both ways; the shortcuts must match and never cost a call.
void expectSameBothWays(zv::GLRenderer& r, const std::string& when) {
    DrawnFrame on, off;
    ASSERT_TRUE(drawNow(r, true, on));
    ASSERT_TRUE(drawNow(r, false, off));
    EXPECT_EQ(differingPixels(on.pixels, off.pixels), 0u) << when;
    EXPECT_LE(on.calls, off.calls) << when;
}

class DrawShortcuts : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    zv::GLRenderer* start() {
        HarnessOptions options;
        options.width = GetParam().first;
        options.height = GetParam().second;
        options.ads = zvtest::kNoAds;
        options.draw = true;
        std::string error;
        EXPECT_TRUE(h.start(options, error)) << error;
        return dynamic_cast<zv::GLRenderer*>(zv::Director::getInstance()->getRenderer());
    }
    SceneHarness h;
};

TEST_P(DrawShortcuts, EverySceneDrawsTheSamePixels) {
    zv::GLRenderer* renderer = start();
    if (!renderer) GTEST_SKIP() << "no GL context: nothing is drawn";
    for (const RecipeSceneEntry& entry : recipeSceneTable()) {
        SCOPED_TRACE(entry.frame.scene);
        h.open(makeRecipeScene(entry.frame.scene));
        for (double wait : {0.4, 2.6}) {
            h.wait(wait);
            expectSameBothWays(*renderer, "after " + std::to_string(wait) + " s");
        }
    }
}

TEST_P(DrawShortcuts, PaintingInSeveralColoursDrawsTheSamePixels) {
    zv::GLRenderer* renderer = start();
    if (!renderer) GTEST_SKIP() << "no GL context: nothing is drawn";
    Which_Level = 1;
    for (int chocolate : {1, 3, 6, 9}) {
        SCOPED_TRACE("chocolate " + std::to_string(chocolate));
        Candy_1_Chock_Int = chocolate;
        h.open(makeRecipeScene("Drow_View"));
        auto* scene = h.layer<Drow_View>();
        ASSERT_NE(scene, nullptr);
        h.wait(3.1);
        // A stroke from the board's middle out over its edge, checked mid-stroke too.
        const zv::Vec2 from = layout::L(320, 460).point(), to = layout::L(40 + 60 * chocolate, 620).point();
        h.down(centreOf(scene->treat()));
        h.frames(1);
        for (int i = 0; i <= 12; ++i) {
            h.move(from + (to - from) * (float(i) / 12.f));
            h.frames(1);
            if (i == 6) expectSameBothWays(*renderer, "mid-stroke");
        }
        h.up(to);
        h.frames(1);
        EXPECT_GT(scene->dabsDrawn(), 0);
        expectSameBothWays(*renderer, "after the stroke");
        // A new board, then a stamp beside the trail.
        h.tap(centreOf(scene->tab(1).item(1 + chocolate % 6)));
        h.wait(0.55);
        expectSameBothWays(*renderer, "on a new board");
        h.tap(centreOf(scene->tabButton(2)));
        h.wait(2.1);
        h.tap(centreOf(scene->tab(2).item(3)));
        h.wait(0.55);
        h.tap(layout::L(260, 520).point());
        h.wait(0.6);
        EXPECT_EQ(scene->stamps().size(), 1u);
        expectSameBothWays(*renderer, "with a stamp");
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, DrawShortcuts,
                         ::testing::Values(std::make_pair(1080, 2340), std::make_pair(640, 1136),
                                           std::make_pair(1536, 2048), std::make_pair(2340, 1080)),
                         [](const auto& p) {
                             return "screen_" + std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
