// The carrot kitchen played on the virtual clock: every phase code in order,
// the timelines at their key moments, and the steps a child can take out of
// order (which must do nothing).
#include "KitchenFixture.h"

#include "engine/scene/ScrollView.h"
#include "engine/services/AudioEngine.h"

namespace {

using namespace kitchentest;
using Kt = KitchenTest;

TEST_F(Kt, PlayedThroughEveryPhaseCodeInOrderAndLeavesForTheIceShape) {
    EXPECT_EQ(k->phase(), 0);
    playCarrots();
    EXPECT_TRUE(k->nextButton()->isVisible());
    EXPECT_EQ(k->phase(), 10);
    playWater();
    EXPECT_EQ(k->phase(), 20);
    playBoiling();
    EXPECT_EQ(k->phase(), 30);
    playSoaking();
    EXPECT_EQ(k->phase(), 40);
    playBlending();
    EXPECT_EQ(k->phase(), 50);
    EXPECT_TRUE(k->nextButton()->isVisible());
    playStraining();
    EXPECT_EQ(k->Press_Pass_Count, 3);
    EXPECT_NEAR(k->nodes().grillFill->getPercentage(), 95, 0.01);
    playFlavour();
    EXPECT_EQ(k->Squeeze_Count, 3);
    EXPECT_EQ(k->nodes().lemonLayer->getOpacity(), 252);
    stir(260);
    EXPECT_EQ(k->phase(), 60);
    tapNext();
    wait(3.6);
    tapNode(k->stickPanel().item(2));
    EXPECT_EQ(Candy_2_Shape, 2);
    EXPECT_EQ(k->phase(), 70);
    wait(1.6);
    tapNext();
    wait(1.2);
    auto* ice = h_.layer<Candy_View_2_1>();
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->shape(), 2);
}

}  // namespace

namespace {

using namespace kitchentest;

// Every step on three screen shapes: the game layer is offset on the tall
// phone and the tablet, so every touch must still find its target. With
// ZV_KITCHEN_SHOTS set it leaves a picture of each step there.
class KitchenOnScreens : public KitchenTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override { launch(GetParam().first, GetParam().second, std::getenv("ZV_KITCHEN_SHOTS") != nullptr); }
};

TEST_P(KitchenOnScreens, EveryStepFindsItsTargetAndTheIceShapeFreezes) {
    playToSticks();
    EXPECT_EQ(k->phase(), 60);
    tapNode(k->stickPanel().item(3));
    EXPECT_EQ(Candy_2_Shape, 3);
    wait(0.7);
    shot("20_stick_chosen");
    wait(0.9);  // the gate opens 1.5 s after the choice
    tapNext();
    wait(1.2);
    auto* ice = h_.layer<Candy_View_2_1>();
    ASSERT_NE(ice, nullptr);
    const double start = now();
    at(start, 4.5);
    shot("21_jug_pours");
    at(start, 10.5);
    shot("22_fridge_open");
    const zv::Node* game = ice->gameLayer() ? static_cast<zv::Node*>(ice->gameLayer()) : ice;
    auto world = [game](float x, float y) { return game->convertToWorldSpace(zv::Vec2(x, y)); };
    h_.down(centreOf(ice->stick()));
    const zv::Vec2 from = game->convertToNodeSpace(centreOf(ice->stick()));
    for (int i = 1; i <= 20; ++i) {
        h_.frames(1);
        h_.move(world(from.x + (330 - from.x) * i / 20.f, from.y + (700 - from.y) * i / 20.f));
    }
    h_.frames(1);
    h_.up(world(330, 700));
    const double drop = now();
    at(drop, 3.0);
    shot("23_freezing");
    at(drop, 9.2);
    shot("24_frozen");
    EXPECT_TRUE(ice->nextButton()->isVisible());
    EXPECT_EQ(ice->stickTop()->getPictureName(), "Ice_Shape_Change_3.png");
}

INSTANTIATE_TEST_SUITE_P(Screens, KitchenOnScreens,
                         ::testing::Values(std::pair{640, 1136}, std::pair{1536, 2048}, std::pair{1080, 2340}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
