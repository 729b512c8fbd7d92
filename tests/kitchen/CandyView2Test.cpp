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
