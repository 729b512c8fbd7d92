// The sliding item panels are wholly on the screen on every width: the wide
// (tablet) picture, 852 units, where the view is that wide, the phone picture
// where it is narrower (320x480 and 1200x1920 show 710-757 units, and the
// moved wide panel lost its right end and last item there).

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "SceneHarness.h"
#include "engine/director/Director.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "game/core/Globals.h"
#include "game/core/ItemPanel.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/fruit/Candy_View_1.h"
#include "game/scenes/fruit/Candy_View_3.h"

namespace {

using scenetest::HarnessOptions;
using scenetest::SceneHarness;

// The node's box in the scene layer's units.
zv::Rect worldBox(const zv::Node* node) {
    const zv::Rect b = node->getBoundingBox();
    const zv::Vec2 lo = node->getParent()->convertToWorldSpace(b.origin);
    const zv::Vec2 hi = node->getParent()->convertToWorldSpace(b.origin + zv::Vec2(b.size.width, b.size.height));
    return zv::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

void expectOnScreen(const ItemPanel& panel, const std::string& what) {
    const float width = zv::Director::getInstance()->getVisibleSize().width;
    const zv::Rect box = worldBox(panel.panel());
    EXPECT_GE(box.getMinX(), -0.5f) << what;
    EXPECT_LE(box.getMaxX(), width + 0.5f) << what;
    // The scroll window, where the items show, too.
    const zv::ScrollView* view = panel.scrollView();
    const zv::Vec2 lo = view->convertToWorldSpace(zv::Vec2::ZERO);
    const zv::Vec2 hi = view->convertToWorldSpace(zv::Vec2(view->getViewSize().width, 0));
    EXPECT_GE(lo.x, -0.5f) << what << " window";
    EXPECT_LE(hi.x, width + 0.5f) << what << " window";
    // ... and inside the panel's picture: no item shows beyond its ends.
    EXPECT_GE(lo.x, box.getMinX() - 0.5f) << what << " window";
    EXPECT_LE(hi.x, box.getMaxX() + 0.5f) << what << " window";
}

class PanelsOnEveryWidth : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PanelsOnEveryWidth, StayWhollyOnTheScreen) {
    const auto [w, h] = GetParam();
    SceneHarness game;
    HarnessOptions options;
    options.width = w;
    options.height = h;
    options.ads = zvtest::kNoAds;
    std::string error;
    ASSERT_TRUE(game.start(options, error)) << error;
    const float width = zv::Director::getInstance()->getVisibleSize().width;

    Which_Level = 1;
    game.open(makeRecipeScene("Candy_View_1"));
    game.wait(3.0);
    const auto* flavours = game.layer<Candy_View_1>();
    ASSERT_NE(flavours, nullptr);
    expectOnScreen(flavours->flavourPanel(), "flavour panel");
    // The wide picture wherever it fits.
    const bool wide = flavours->flavourPanel().panel()->getPictureName() == "HM_panel_IPAD.png";
    EXPECT_EQ(wide, isPad && width >= 851.5f) << width;

    Which_Level = 3;
    game.open(makeRecipeScene("Candy_View_3"));
    game.wait(3.0);
    const auto* mold = game.layer<Candy_View_3>();
    ASSERT_NE(mold, nullptr);
    expectOnScreen(mold->moldPanel(), "mold panel");
}

INSTANTIATE_TEST_SUITE_P(Widths, PanelsOnEveryWidth,
                         ::testing::Values(std::pair{640, 1136}, std::pair{600, 1024}, std::pair{800, 1280},
                                           std::pair{1200, 1920}, std::pair{320, 480}, std::pair{1536, 2048},
                                           std::pair{2340, 1080}, std::pair{1080, 2340}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
