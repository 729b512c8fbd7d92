// The carrot kitchen played on the virtual clock: every phase code in order,
// the timelines at their key moments, and the steps a child can take out of
// order (which must do nothing).
#include "KitchenFixture.h"
#include "tests/support/RowCue.h"

#include <algorithm>

#include "engine/director/GLView.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ScrollView.h"
#include "engine/services/AudioEngine.h"

namespace {

using namespace kitchentest;
using Kt = KitchenTest;

// The phase code stays at 50 through blending, straining and flavouring, so those later steps are
// checked by their own counters, fill and opacity instead. The helpers must run in this order,
// because each one starts from the scene state the previous one left.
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
    // Stirring needs 251 moves, so 260 leaves nine spare and the code has surely changed to 60
    // before Next is tapped.
    stir(260);
    EXPECT_EQ(k->phase(), 60);
    tapNext();
    wait(3.6);
    tapNode(k->stickPanel().item(2));
    EXPECT_EQ(Candy_2_Shape, 2);
    EXPECT_EQ(k->phase(), 70);
    // The choice closes the input gate for 1.5 s. A tap on Next before that would be lost,
    // although the button already shows.
    wait(1.6);
    tapNext();
    wait(1.2);
    auto* ice = h_.layer<Candy_View_2_1>();
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->shape(), 2);
}

// --- carrot cutting ------------------------------------------------------------------

TEST_F(Kt, TheFirstCarrotSlidesInAndTheKnifeRestsBesideTheCutLine) {
    EXPECT_FALSE(k->nextButton()->isVisible());
    at(t0, 0.9);
    EXPECT_EQ(k->carrotPiece(1), nullptr);  // laid out after 1 s
    at(t0, 2.05);
    for (int i = 1; i <= 3; ++i) {
        const zv::Vec2 home = kitchen_layout::kCutPoint[i - 1].point();
        EXPECT_NEAR(k->carrotPiece(i)->getPositionX(), home.x, 0.01) << "piece " << i;
        // The z-orders are 3, 2 and 1, so piece 1 lies in front. The same numbers later set how
        // far a cut piece slides.
        EXPECT_EQ(k->carrotPiece(i)->getLocalZOrder(), 4 - i);
    }
    at(t0, 2.35);
    EXPECT_TRUE(h_.inputOn());
    // The cut goes where piece 1 meets piece 2, at piece 2's height.
    const zv::Vec2 c(187 + k->carrotPiece(1)->getContentSize().width / 2, 629);
    EXPECT_NEAR(k->nodes().cutLine->getPositionX(), c.x, 0.01);
    EXPECT_NEAR(k->nodes().cutLine->getPositionY(), c.y, 0.01);
    EXPECT_NEAR(k->nodes().knife->getPositionX(), c.x + 50, 0.01);
    EXPECT_NEAR(k->nodes().knife->getPositionY(), c.y + 50, 0.01);
    EXPECT_EQ(k->Cut_No(), 1);
}

// Drag_Type 100 means the knife is armed and 0 means the stroke was taken. The scene is not reset
// between cases, so each harmless drag must leave the knife armed and Cut_No at 1 for the next
// one.
TEST_F(Kt, OnlyATravelOfMoreThanTenPointsDownFromWhereTheTouchBeganCuts) {
    at(t0, 2.4);
    const zv::Vec2 knife = k->nodes().game->convertToNodeSpace(centreOf(k->nodes().knife));
    struct Case {
        const char* what;
        zv::Vec2 by;
        bool cuts;
    };
    // The cutting case has to come last, since it closes the gate and any case after it would get
    // no touches. Ten points down is the exact limit and does nothing, while eleven cuts.
    const Case cases[] = {
        {"up", {0, 60}, false},          {"sideways", {80, 0}, false},
        {"ten down", {0, -10}, false},   {"down and up", {0, 5}, false},
        {"eleven down", {0, -11}, true},
    };
    for (const Case& c : cases) {
        dragGame(knife, knife + c.by, 0.2);
        // One comparison covers both outcomes: without a cut the left side must be true, and with
        // a cut Drag_Type drops to 0 and makes it false.
        EXPECT_EQ(k->Cut_No() == 1 && k->Drag_Type == 100, !c.cuts) << c.what;
        if (c.cuts) {
            EXPECT_EQ(k->Drag_Type, 0) << c.what;
            EXPECT_FALSE(h_.inputOn()) << "the gate closes for the stroke";
        }
    }
}

TEST_F(Kt, AKnifeTouchWithoutAStrokeStaysArmedAndTheNextDownwardTouchCutsAnywhere) {
    at(t0, 2.4);
    // A plain tap arms the knife, and letting go does not disarm it.
    tapNode(k->nodes().knife);
    EXPECT_EQ(k->Drag_Type, 100);
    // Twelve moves share the 50 points, about 4.2 each, so the third one reaches 12.5 and passes
    // the ten-point limit.
    dragGame(zv::Vec2(100, 300), zv::Vec2(100, 250), 0.2);  // nowhere near the knife
    EXPECT_EQ(k->Drag_Type, 0);
    // This is read a few frames after the cut, while the piece is still at rest. If it had already
    // begun to slide, the distance of 60 below would come out short.
    const zv::Vec2 before = k->carrotPiece(1)->getPosition();
    wait(1.3);
    // The cut-off piece moved left by 20 times its z-order (3) and tipped.
    EXPECT_NEAR(k->carrotPiece(1)->getPositionX(), before.x - 60, 0.01);
    EXPECT_NEAR(k->carrotPiece(1)->getRotation(), -5, 0.01);
    wait(0.5);
    EXPECT_EQ(k->Cut_No(), 2);
    EXPECT_TRUE(h_.inputOn());
    const zv::Vec2 second = k->carrotPiece(2)->getPosition();
    // Piece 2 has z-order 2, so it slides 20 * 2 = 40 points, against 60 for piece 1.
    cut();
    wait(1.3);
    EXPECT_NEAR(k->carrotPiece(2)->getPositionX(), second.x - 40, 0.01);
}

// Each carrot takes two cuts, and u keeps the moment of the latest one as reported by cut(). Only
// the first carrot is followed by a long wait, so the checks after the loop can step through the
// ending measured from the very last cut.
TEST_F(Kt, BothCarrotsCutShowTheBowlAndNextWithTheWaterCode) {
    at(t0, 2.4);
    double u = 0;
    for (int carrot = 0; carrot < 2; ++carrot) {
        cut();
        wait(1.8);
        u = cut();
        if (carrot == 0) wait(4.5);
    }
    EXPECT_EQ(k->Carrot_No(), 1);
    at(u, 3.4);
    EXPECT_FALSE(k->nextButton()->isVisible());
    EXPECT_FALSE(k->nodes().carrotBowl->isVisible());
    at(u, 3.6);
    EXPECT_TRUE(k->nextButton()->isVisible());
    EXPECT_TRUE(k->nodes().carrotBowl->isVisible());
    EXPECT_EQ(k->phase(), 10);
    // Next is visible about half a second before the gate opens, so seeing the button is not
    // enough to know that a tap will count. playCarrots() waits 4.1 s for this reason.
    EXPECT_FALSE(h_.inputOn());
    at(u, 4.05);
    EXPECT_TRUE(h_.inputOn());
}

// --- water, boiling, soaking -------------------------------------------------------------

TEST_F(Kt, TheTubAnswersOnlyOnceItStandsThere) {
    playCarrots();
    ASSERT_EQ(k->phase(), 10);
    // Next shows with code 10 but has not been tapped: the kettle is still away.
    tapAt(zv::Vec2(375, 475));
    // A filling takes 4 s, so after 4.5 s a wrongly accepted tap would show up in the phase, the
    // water level and the sound count.
    wait(4.5);
    EXPECT_EQ(k->phase(), 10);
    EXPECT_NEAR(k->nodes().kettleWater->getPercentage(), 0, 0.01);
    EXPECT_EQ(SceneHarness::plays("Pouring Drink.mp3"), 0);
    EXPECT_TRUE(k->nodes().carrotBowl->isVisible());
    // The normal sequence still works afterwards, which shows that the early tap left nothing
    // behind.
    playWater();
    EXPECT_EQ(k->phase(), 20);
    EXPECT_FALSE(k->nodes().carrotBowl->isVisible());
}

TEST_F(Kt, FillingTheKettleRunsFourSecondsBehindAClosedGate) {
    playCarrots();
    tapNext();
    wait(1.1);
    EXPECT_TRUE(k->nodes().tub->isVisible());
    tapAt(zv::Vec2(375, 475));
    const double tap = now();
    // The code changes at the tap, not when the kettle is full. Only the gate and the hidden Next
    // button tell that the filling is still running.
    EXPECT_EQ(k->phase(), 20);
    EXPECT_FALSE(h_.inputOn());
    EXPECT_EQ(k->nodes().tubButton->getPictureName(), "Woter_Tub_Btn_2.png");
    at(tap, 3.9);
    // firstPlay() gives the time of a sound that has already started, so the 1 s delay can be
    // checked later, here within three frames.
    EXPECT_NEAR(SceneHarness::firstPlay("Pouring Drink.mp3"), tap + 1.0, 0.05);
    EXPECT_FALSE(k->nextButton()->isVisible());
    at(tap, 4.05);
    EXPECT_NEAR(k->nodes().kettleWater->getPercentage(), 100, 0.01);
    EXPECT_TRUE(k->nextButton()->isVisible());
    EXPECT_TRUE(h_.inputOn());
}

TEST_F(Kt, TheKnobWaitsForTheLidAndTakesOnePress) {
    playCarrots();
    playWater();
    tapNext();
    wait(1.6);
    tapNode(k->nodes().burnerButton);  // no lid yet
    EXPECT_EQ(k->phase(), 20);
    EXPECT_EQ(SceneHarness::plays("boil_Machine.mp3"), 0);
    // A lid let go away from the kettle glides back and can be taken again.
    dragNode(k->nodes().looseLid, zv::Vec2(150, 900));
    // The lid is caught halfway through its glide: after 0.25 s it must still be above its resting
    // height of 621, and by 0.55 s it must have arrived. A lid that jumped back at once would fail
    // the first check.
    wait(0.25);
    EXPECT_GT(k->nodes().looseLid->getPositionY(), 621.f);
    wait(0.3);
    EXPECT_NEAR(k->nodes().looseLid->getPositionX(), 528, 0.01);
    EXPECT_NEAR(k->nodes().looseLid->getPositionY(), 621, 0.01);
    dragNode(k->nodes().looseLid, zv::Vec2(380, 470));
    EXPECT_TRUE(k->nodes().kettleLid->isVisible());
    // The button's tag carries its state: 10 once the lid is on and the knob may be pressed, 20
    // after the press.
    EXPECT_EQ(k->nodes().burnerButton->getTag(), 10);
    tapNode(k->nodes().burnerButton);
    const double press = now();
    EXPECT_EQ(k->phase(), 30);
    EXPECT_EQ(k->nodes().burnerButton->getTag(), 20);
    EXPECT_EQ(k->nodes().burnerButton->getPictureName(), "burner_btn_2.png");
    // The gate is open while the water boils, so only the tag can refuse this second press. The
    // single start of the sound proves that it did.
    tapNode(k->nodes().burnerButton);
    EXPECT_EQ(SceneHarness::plays("boil_Machine.mp3"), 1);
    EXPECT_TRUE(h_.inputOn());  // the gate stays open while it boils
    at(press, 3.05);
    EXPECT_TRUE(k->nodes().kettleSteam->isActive());
    EXPECT_FALSE(k->nextButton()->isVisible());
    at(press, 4.05);
    EXPECT_TRUE(k->nextButton()->isVisible());
}

// The gate opens while the lid still slides in: a lid put on the kettle then
// stays on it; no second loose lid waits beside the kettle to arm the knob again.
TEST_F(Kt, ALidDroppedWhileItSlidesInStaysOnTheKettle) {
    playCarrots();
    playWater();
    tapNext();
    zv::Sprite* lid = k->nodes().looseLid;
    // The first frame the lid shows and the gate is open.
    for (int n = 0; n < 180 && !(h_.inputOn() && lid->getBoundingBox().getMinX() < 620.f); ++n) h_.frames(1);
    ASSERT_TRUE(h_.inputOn());
    ASSERT_GT(lid->getPositionX(), 528.5f) << "the lid still slides in";
    // On the part of the lid that is already on the screen.
    zv::Vec2 onLid = centreOf(lid);
    onLid.x = std::min(onLid.x, layout::visibleSize().width - 10.f);
    ASSERT_TRUE(lid->getBoundingBox().containsPoint(lid->getParent()->convertToNodeSpace(onLid)));
    h_.down(onLid);
    h_.frames(1);
    h_.move(world(zv::Vec2(380, 470)));
    h_.frames(1);
    h_.up(world(zv::Vec2(380, 470)));
    h_.frames(1);
    EXPECT_TRUE(k->nodes().kettleLid->isVisible());
    wait(1.0);
    EXPECT_GE(lid->getPositionX(), 9000.f) << "the slide pulled the lid back";
    tapNode(k->nodes().burnerButton);
    EXPECT_EQ(k->nodes().burnerButton->getTag(), 20);
    // Where the loose lid would rest, a drag to the kettle does nothing.
    dragGame(zv::Vec2(528, 621), zv::Vec2(380, 470));
    EXPECT_EQ(k->nodes().burnerButton->getTag(), 20);
    tapNode(k->nodes().burnerButton);
    wait(4.5);
    EXPECT_EQ(SceneHarness::plays("boil_Machine.mp3"), 1);
}

// The drop starts a long timeline: the bowl is full at 4 s and the gate opens for a while, then
// the clock closes it by 5.6 s and opens it again at 12 s together with phase 40 and Next.
TEST_F(Kt, TheClockShutsEveryTouchOutUntilItCloses) {
    playCarrots();
    playWater();
    playBoiling();
    // Before the pouring entry the kettle cannot be taken.
    dragNode(k->nodes().kettle, zv::Vec2(330, 380));
    EXPECT_EQ(k->phase(), 30);
    EXPECT_EQ(k->nodes().kettle->getTag(), 0);
    tapNext();
    wait(1.1);
    dragNode(k->nodes().kettle, zv::Vec2(330, 380));
    const double drop = now();
    // The tag is 0 again right after the drop, the same value as before the kettle could be taken.
    EXPECT_EQ(k->nodes().kettle->getTag(), 0);
    at(drop, 4.05);
    EXPECT_NEAR(k->nodes().bowlLiquid->getPercentage(), 100, 0.01);
    EXPECT_TRUE(h_.inputOn());
    at(drop, 5.6);
    EXPECT_FALSE(h_.inputOn());
    EXPECT_GE(SceneHarness::plays("Time clock.mp3"), 1);
    at(drop, 11.9);
    EXPECT_FALSE(h_.inputOn());
    EXPECT_FALSE(k->nextButton()->isVisible());
    at(drop, 12.05);
    EXPECT_TRUE(h_.inputOn());
    EXPECT_EQ(k->phase(), 40);
    EXPECT_TRUE(k->nextButton()->isVisible());
    EXPECT_FLOAT_EQ(k->nodes().clockOverlay->getScaleX(), 0.f);
}

// --- blending and straining ------------------------------------------------------------

TEST_F(Kt, EachBlendLayerTakes85SweepsAndALetGoKeepsWhatIsBlended) {
    playCarrots();
    playWater();
    playBoiling();
    playSoaking();
    tapNext();
    wait(1.1);
    // Each move over the bowl adds 3 to the layer's opacity, so 84 moves give 252 and the 85th
    // brings it to the full 255. Stopping one short shows that the layer does not count as done
    // too early.
    sweep(84);
    EXPECT_EQ(k->nodes().blendLayer[1]->getOpacity(), 252);
    EXPECT_EQ(k->Blend_Layer_No, 1);
    EXPECT_FALSE(k->nodes().blender->isVisible());  // let go: back on its panel
    EXPECT_TRUE(k->nodes().blenderPanel->isVisible());
    // This is a new touch with a single move. It finishes the layer only because the 84 earlier
    // moves were kept when the blender was let go.
    sweep(1);
    EXPECT_EQ(k->nodes().blendLayer[1]->getTag(), 10);
    EXPECT_EQ(k->Blend_Layer_No, 2);
    // High above the bowl the blade misses the layer: nothing fills.
    h_.down(centreOf(k->nodes().blenderPanel));
    for (int i = 0; i < 30; ++i) {
        h_.frames(1);
        h_.move(world(zv::Vec2(float(300 + i), 1000)));
    }
    EXPECT_EQ(k->nodes().blendLayer[2]->getOpacity(), 0);
    h_.up(world(zv::Vec2(300, 1000)));
    h_.frames(1);
    // Four layers are left, and 4 * 85 = 340 moves finish them exactly. Blend_Layer_No then stands
    // at 6, one past the last layer.
    sweep(340);
    EXPECT_EQ(k->phase(), 50);
    EXPECT_EQ(k->Blend_Layer_No, 6);
    EXPECT_EQ(k->nodes().bowlLiquid->getSprite()->getPictureName(), "bowl_blender_layer_5.png");
    EXPECT_EQ(k->nodes().bowlCarrots->getOpacity(), 0);
    EXPECT_TRUE(k->nextButton()->isVisible());
    // The panel is leaving: it takes no new sweep.
    h_.down(centreOf(k->nodes().blenderPanel));
    EXPECT_EQ(k->Drag_Type, 0);
    h_.up(centreOf(k->nodes().blenderPanel));
}

// Pouring fills the grill to 50 percent and each press adds 15, giving 65, 80 and 95. Times are
// taken from the drop that starts each part, so pour serves the first checks and p is renewed for
// each pass.
TEST_F(Kt, ThreePassesOfThePressFillTheBowlTo95AndBringTheOrangeJuice) {
    playCarrots();
    playWater();
    playBoiling();
    playSoaking();
    playBlending();
    tapNext();
    wait(1.1);
    dragNode(k->nodes().juiceBowl, zv::Vec2(340, 430));
    const double pour = now();
    at(pour, 3.05);
    EXPECT_NEAR(k->nodes().grillFill->getPercentage(), 50, 0.01);
    EXPECT_NEAR(k->nodes().bowlLiquid->getPercentage(), 0, 0.01);
    at(pour, 4.6);
    for (int pass = 1; pass <= 3; ++pass) {
        dragNode(k->nodes().grill, zv::Vec2(340, 530));
        const double p = now();
        // The pass is counted when the grill is dropped, not when the juice has run out, so the
        // closed gate is what keeps a second drop from counting during the animation.
        EXPECT_EQ(k->Press_Pass_Count, pass);
        EXPECT_FALSE(h_.inputOn());
        at(p, 6.55);
        if (pass < 3) {
            EXPECT_NEAR(k->nodes().grill->getPositionX(), 523, 0.01);
            EXPECT_NEAR(k->nodes().griddle->getPositionX(), 323,
                        0.01);  // the sieve stays for the next pass
            // After the first two passes the gate opens by 7.05 s, but after the third the sieve
            // leaves and the orange juice comes in first, so there it is checked at 8.55 s.
            at(p, 7.05);
            EXPECT_TRUE(h_.inputOn());
        }
        // The last drop of the third press lands at 7.0 s and rises for 0.2 s.
        at(p, 7.25);
        EXPECT_NEAR(k->nodes().grillFill->getPercentage(), 50 + 15 * pass, 0.01) << "pass " << pass;
        if (pass == 3) {
            at(p, 8.55);
            EXPECT_NEAR(k->nodes().orangeJuice->getPositionX(), 515, 0.01);
            EXPECT_NEAR(k->nodes().griddle->getPositionX(), 1500, 0.01);
            EXPECT_TRUE(h_.inputOn());
        }
    }
    // Counted from the pour, 45 drops over three passes are 15 a pass, the same number as the
    // percent each pass adds.
    EXPECT_EQ(SceneHarness::plays("eye drop.mp3", pour), 45);
}

// --- flavouring, stirring, the stick ---------------------------------------------------------

TEST_F(Kt, TheLemonTakesThreeSqueezesOneAtATime) {
    playCarrots();
    playWater();
    playBoiling();
    playSoaking();
    playBlending();
    playStraining();
    dragNode(k->nodes().orangeJuice, zv::Vec2(330, 370));
    wait(4.6);
    EXPECT_EQ(k->nodes().orangeLayer->getOpacity(), 255);
    tapAt(zv::Vec2(322, 574));  // where the lemon will lie: it is still on its saucer
    EXPECT_EQ(k->Squeeze_Count, 0);
    dragNode(k->nodes().lemonPanel, zv::Vec2(330, 370));
    // Tag 10 marks the lemon as ready to be squeezed. It is set as soon as the lemon is dropped
    // over the bowl.
    EXPECT_EQ(k->nodes().lemon->getTag(), 10);
    wait(0.6);
    tapNode(k->nodes().lemon);
    EXPECT_EQ(k->Squeeze_Count, 1);
    wait(0.5);
    tapNode(k->nodes().lemon);  // still squeezing: refused
    EXPECT_EQ(k->Squeeze_Count, 1);
    // This makes 1.6 s since the first squeeze, enough for the lemon to be free again.
    // playFlavour() leaves the same time after each squeeze.
    wait(1.1);
    tapNode(k->nodes().lemon);
    wait(1.6);
    tapNode(k->nodes().lemon);
    const double third = now();
    EXPECT_EQ(k->Squeeze_Count, 3);
    at(third, 1.2);
    EXPECT_EQ(k->nodes().lemonLayer->getOpacity(), 252);  // nine drops of 28
    at(third, 2.55);
    EXPECT_NEAR(k->nodes().sugar->getPositionX(), 532, 0.01);
}

TEST_F(Kt, StirringTakes251MovesOverTheBowlAndPlaysItsSoundOncePerSecond) {
    playCarrots();
    playWater();
    playBoiling();
    playSoaking();
    playBlending();
    playStraining();
    playFlavour();
    const double start = now();
    // Each move adds 1 to the opacity, so 250 moves give 250 and stay one short of the end. The
    // phase must still be 50.
    stir(250);
    EXPECT_EQ(k->nodes().chocolateLayer->getOpacity(), 250);
    EXPECT_EQ(k->phase(), 50);
    // 250 moves take a little over 4 s: the sound started at most once a second.
    const int sounds = SceneHarness::plays("spoonmixing.mp3", start);
    // At 60 moves a second, 250 moves last about 4.2 s. Starts at 0, 1, 2, 3 and 4 s make five,
    // and a slight delay between them can leave four.
    EXPECT_GE(sounds, 4);
    EXPECT_LE(sounds, 5);
    // The count survives letting go of the spoon: this one move is the 251st, and the opacity then
    // goes straight to 255 instead of 251.
    stir(1);
    EXPECT_EQ(k->phase(), 60);
    EXPECT_EQ(k->nodes().chocolateLayer->getOpacity(), 255);
    EXPECT_TRUE(k->nextButton()->isVisible());
}

TEST_F(Kt, AStickIsChosenByATapNotByAScroll) {
    playToSticks();
    ASSERT_EQ(k->phase(), 60);
    zv::Sprite* stick = k->stickPanel().item(1);
    const zv::Vec2 on = centreOf(stick);
    // The touch goes down and up on the same stick but moves 20 points in between, which makes it
    // a scroll. Nothing may be chosen, so the shape stays 0 and the tap below starts from a clean
    // state.
    h_.down(on);
    h_.frames(1);
    h_.move(on + zv::Vec2(20, 0));
    h_.frames(1);
    h_.up(on + zv::Vec2(20, 0));
    h_.frames(1);
    EXPECT_EQ(Candy_2_Shape, 0);
    EXPECT_EQ(k->phase(), 60);
    tapNode(stick);
    const double tap = now();
    EXPECT_EQ(Candy_2_Shape, 1);
    EXPECT_EQ(k->phase(), 70);
    EXPECT_FALSE(stick->isVisible());
    EXPECT_EQ(k->nodes().chosenStickTop->getPictureName(), "Stick_up_1.png");
    at(tap, 0.55);
    EXPECT_TRUE(k->nextButton()->isVisible());
    EXPECT_NEAR(k->nodes().chosenStick->getRotation(), 180, 0.01);
    // Next already shows while the gate is still closed, so the tap on it has to wait for the
    // check at 1.55 s.
    EXPECT_FALSE(h_.inputOn());
    at(tap, 1.55);
    EXPECT_TRUE(h_.inputOn());
    tapNext();
    // The change of scene is not immediate: after 0.45 s the kitchen is still the running layer,
    // and 1.2 s later the ice-shape scene has taken over.
    wait(0.45);
    EXPECT_NE(h_.layer<Candy_View_2>(), nullptr);
    wait(1.2);
    EXPECT_NE(h_.layer<Candy_View_2_1>(), nullptr);
}

}  // namespace

namespace {

using namespace kitchentest;

// Every step on three screen shapes: the game layer is offset on the tall
// phone and the tablet, so every touch must still find its target. With
// ZV_KITCHEN_SHOTS set it leaves a picture of each step there.
class KitchenOnScreens : public KitchenTest,
                         public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        // Frames are drawn only when pictures are wanted; otherwise the same steps run without
        // rendering.
        launch(GetParam().first, GetParam().second, std::getenv("ZV_KITCHEN_SHOTS") != nullptr);
    }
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
    // If the scene has no separate game layer, its own node serves for the coordinates. The cast
    // gives both branches of the choice the same pointer type.
    const zv::Node* game = ice->gameLayer() ? static_cast<zv::Node*>(ice->gameLayer()) : ice;
    // This hides the fixture's world(), which converts through the kitchen layer that has just
    // been left. The points below belong to the ice-shape scene.
    auto world = [game](float x, float y) { return game->convertToWorldSpace(zv::Vec2(x, y)); };
    h_.down(centreOf(ice->stick()));
    const zv::Vec2 from = game->convertToNodeSpace(centreOf(ice->stick()));
    for (int i = 1; i <= 20; ++i) {
        h_.frames(1);
        // The stick goes to the fridge in 20 equal steps, one a frame, starting from wherever its
        // centre lies on this screen.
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
                         ::testing::Values(std::pair{640, 1136}, std::pair{1536, 2048},
                                           std::pair{1080, 2340}),
                         [](const auto& p) {
                             // The suffix, such as 640x1136, must be unique and made of letters,
                             // digits or underscores to be a valid test name.
                             return std::to_string(p.param.first) + "x" +
                                    std::to_string(p.param.second);
                         });

}  // namespace

namespace {

using kitchentest::KitchenTest;

// The kitchen cannot be skipped on any shape: during the carrot cutting the
// spoon, the grill and the sugar wait beside the screen, and stirring the
// empty grill bowl once showed Next with the stick code. Each shape is tried as
// it is shown (the play area) and as a screen without bars would have shown it
// (every touch reaching the scene, wherever its target waits).
class KitchenNotSkippable : public KitchenTest,
                            public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override { launch(GetParam().first, GetParam().second); }
    void tryToSkip() {
        at(t0, 2.4);
        // Stir round the grill bowl wherever it waits.
        const zv::Vec2 bowl = k->nodes().grillBowl->getPosition();
        h_.down(centreOf(k->nodes().spoon));
        for (int i = 0; i < 300; ++i) {
            h_.frames(1);
            h_.move(world(bowl + zv::Vec2(i % 2 ? 40.f : 60.f, i % 2 ? 90.f : 110.f)));
        }
        h_.up(world(bowl + zv::Vec2(40, 90)));
        h_.frames(1);
        dragGame(k->nodes().game->convertToNodeSpace(centreOf(k->nodes().grill)), zv::Vec2(380, 450));
        dragGame(k->nodes().game->convertToNodeSpace(centreOf(k->nodes().sugar)), zv::Vec2(380, 450));
        wait(1.0);
        EXPECT_EQ(k->phase(), 0);
        EXPECT_FALSE(k->nextButton()->isVisible());
        EXPECT_EQ(k->stirMoves(), 0);
    }
};

TEST_P(KitchenNotSkippable, AsShown) { tryToSkip(); }

TEST_P(KitchenNotSkippable, WithoutBars) {
    zv::GLView* view = zv::Director::getInstance()->getOpenGLView();
    const zv::Size frame = view->getFrameSize();
    view->setPlayArea(zv::Rect(0, 0, frame.width, frame.height));
    tryToSkip();
}

INSTANTIATE_TEST_SUITE_P(Shapes, KitchenNotSkippable,
                         ::testing::Values(std::pair{2340, 1080}, std::pair{2048, 1536}, std::pair{1080, 1080},
                                           std::pair{1080, 2880}, std::pair{320, 480}, std::pair{600, 1024},
                                           std::pair{1536, 2048}, std::pair{1080, 2340}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace

// The stick row needs scrolling (stick 4): its opening scroll runs once the
// panel is placed, and the row then nudges on and back.
TEST_F(Kt, TheStickRowsOpeningScrollIsSeenAndItNudges) {
    playCarrots();
    playWater();
    playBoiling();
    playSoaking();
    playBlending();
    playStraining();
    playFlavour();
    stir(260);
    tapNext();
    const auto trace = zvtest::traceRow(k->stickPanel(), 6.0, [this] { h_.frames(1); });
    zvtest::expectRowCue(k->stickPanel(), trace);
}
