// The watermelon scene played on the virtual clock: each step's timeline at
// its key instants, the touches that belong to another step doing nothing,
// the edge cases of the scoop, the juicer, the glass drag, the sticks and
// the knife, and the saved treat picture at the end.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SceneHarness.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Image.h"
#include "engine/services/Store.h"
#include "game/core/Globals.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/finishing/Eating_View.h"
#include "game/scenes/watermelon/Candy_View_4.h"
#include "tests/support/RowCue.h"

namespace {

using namespace candy_view_4;
using scenetest::centreOf;
using scenetest::SceneHarness;
// One sixtieth of a second and a hair more. A check at an instant plus eps looks just after a step
// is due and one at minus eps just before it, so a pair of them pins a change to about one frame.
constexpr double eps = 1.0 / 60.0 + 1e-6;
// The default for launch, with all four networks switched off. Tests that need a video or a banner
// pass their own string with "fill" for the first network.
constexpr const char* kNoAds = "admob=none,unity=none,applovin=none,startapp=none";

// Fixture whose helpers form a chain: each plays the recipe from its start to a given step by
// calling the helper before it, then waits until the next touch is accepted. A later helper
// therefore breaks when an earlier timeline grows longer than its wait. Helpers that return a
// double give the scene time of the touch that started a step, and tests measure the step's
// instants from there.
class CandyView4Test : public ::testing::Test {
protected:
    void SetUp() override { launch(640, 1136); }

    // SetUp calls this once. A test that needs other ads, drawing or a fresh scene calls h.stop()
    // first and then launches again, which also points scene at the new layer.
    void launch(int w, int hgt, const std::string& ads = kNoAds, bool draw = false) {
        scenetest::HarnessOptions options;
        options.width = w;
        options.height = hgt;
        options.ads = ads;
        options.draw = draw;  // the treat picture needs a GL target
        std::string error;
        ASSERT_TRUE(h.start(options, error)) << error;
        Which_Level = 4;
        // The tests also read 5 as "nothing chosen yet": no test taps glass 5 or stick 5, so a
        // value still at 5 shows that a touch made no choice.
        Candy_4_Glass = 5;  // values the scene must overwrite
        Candy_4_Stick = 5;
        h.open(makeRecipeScene("Candy_View_4"));
        scene = h.layer<Candy_View_4>();
        ASSERT_NE(scene, nullptr);
    }

    // A game layer point where a touch lands on it.
    zv::Vec2 game(const zv::Vec2& p) const { return scene->gameLayer()->convertToWorldSpace(p); }
    // The scene's own clock, the one the start times given to h.at are taken from.
    // SceneHarness::plays is given times from h.now() instead, so the two must not be mixed.
    double now() const { return h.sceneTime(); }
    // The position in the parent's coordinates, as the scene's constants are written. Touches need
    // centreOf or game() instead.
    zv::Vec2 posOf(const zv::Node* n) const { return n->getPosition(); }

    // The finger goes down on the spoon and, in one move, to where the spoon's
    // cup covers hint circle i (the cup is 50 below and left of the finger).
    double scoop(int i) {
        h.down(centreOf(scene->spoon()));
        h.frames(1);
        // kHintCircles counts from 0 while i counts from 1. With the cup 50 below and left of the
        // finger, a circle at (200, 500) is covered when the finger is at (250, 550), so the
        // offset is added to the circle.
        h.move(game(Scoop::kHintCircles[i - 1] + Scoop::kProbeOffset));
        // Read between the move and the next frame, so the timeline is counted from the move that
        // scoops and not from the finger's lifting two frames later.
        const double t0 = now();
        h.frames(1);
        h.up(game(Scoop::kHintCircles[i - 1] + Scoop::kProbeOffset));
        h.frames(1);
        return t0;
    }
    // Scoops the circles in the order 1 to 4, so ball i also comes to rest in place i. Each round
    // waits until touches are back, since a scoop begun earlier would be ignored.
    void scoopAll() {
        h.at(2.2);  // the spoon is in its place
        for (int i = 1; i <= 4; ++i) {
            const double t0 = scoop(i);
            h.at(t0, Scoop::kSparkleAt + eps);
        }
        // After the fourth ball touches return at 3.5 but Next shows at 4.0. The extra 0.6 carries
        // the clock past that, so next() can follow at once.
        h.at(now(), 0.6);
    }
    // Taps Next (it must be shown) and returns the time of the tap.
    double next() {
        // An EXPECT, because gtest's ASSERT macros can't be used in a function that returns a
        // value. The tap goes ahead even when the check fails, and the phase in the message tells
        // which step was stuck.
        EXPECT_TRUE(scene->nextButton()->isVisible()) << "phase " << scene->phase();
        h.tap(centreOf(scene->nextButton()));
        return now();
    }
    void toJuicers() {
        scoopAll();
        // The argument runs first: next() taps and returns its time, then h.at waits until 1.6
        // after that tap. The juicers stand in place and touches are back at 1.5.
        h.at(next(), 1.6);
    }
    // Takes m as 1 or 2. The first wait has to pass 1.5, because the button ignores taps until the
    // chosen juicer is back in the middle. The second ends with Next shown, ready for next().
    void runJuicer(int m) {
        toJuicers();
        h.tap(centreOf(scene->juicer(m)));
        h.at(now(), 1.6);
        h.tap(centreOf(scene->juicerButton(m)));
        h.at(now(), Juicer::kDoneAt + eps);
    }
    // Looked up anew at each call, because the row slides and a stored point would go stale.
    zv::Vec2 panelGlass(int i) const { return centreOf(scene->glassPanel().item(i)); }
    void toGlassPanel() {
        runJuicer(1);
        h.at(next(), 2.7);  // the panel is in and has slid past
    }
    // Glasses 1 and 2 stand in the panel's window once the row has slid past.
    void chooseGlass(int i) {
        toGlassPanel();
        h.tap(panelGlass(i));
        h.at(now(), 1.1);
        // The glass sprites don't exist until a panel glass has been chosen, so a null here means
        // that the tap missed or was taken for a scroll.
        ASSERT_NE(scene->glassBack(), nullptr);
    }
    // Uses glass 2, and later tests count on it when they check that Candy_4_Glass is still 2. At
    // 6.0 after Next the jug is away and Next shows again, hence 6.1.
    void pourJuice() {
        chooseGlass(2);
        h.at(next(), 6.1);
    }
    // The door stands ajar at 1.8 after Next, and the glass can't be dragged before that.
    void fridgeIn() { h.at(next(), 1.9); }  // arrived and open: the glass may be dragged
    // Drags the glass by its centre onto `to` (a game layer point).
    double dragGlassTo(const zv::Vec2& to) {
        // Held by its centre, the glass ends with its centre where the finger ends, so `to` can be
        // compared directly with Fridge::kTarget. Nothing is checked here, because tests also use
        // this for drags that must be refused.
        h.down(centreOf(scene->glassBack()));
        h.frames(1);
        h.move(game(to));
        const double t0 = now();
        h.frames(1);
        h.up(game(to));
        h.frames(1);
        return t0;
    }
    // Needs Next on the screen when it starts and leaves it there when it ends, so it can stand
    // between any two steps. It serves the first two freezes. The third has a longer ending, where
    // the treat is turned out, so those tests drag and wait by themselves.
    void freeze() {
        fridgeIn();
        const double t0 = dragGlassTo(Fridge::kTarget);
        h.at(t0, Fridge::kNextAfterDrop + eps);
    }
    void toStickPanel() {
        pourJuice();
        freeze();                      // code 50
        h.at(next(), 6.1);             // milk
        h.at(next(), 2.6);             // stick panel in
    }
    // Sticks count from 1 here, while the locks store them from 0: stick 4 is pending item 3.
    zv::Vec2 panelStick(int j) const { return centreOf(scene->stickPanel().item(j)); }
    void toLemon() {
        toStickPanel();
        h.tap(panelStick(1));  // even sticks are locked on a first launch
        // The stick is in the glass and Next shows at 1.0, but touches stay closed until 1.5, so
        // the wait has to cover the later of the two.
        h.at(now(), Stick::kGateAfterChoice + eps);
        freeze();                      // code 80
        h.at(next(), Lemon::kStartAfter + Lemon::kKnifeWait + 0.6);
    }
    // A downward stroke from the knife.
    double stroke(float down = 40) {
        // Found again for each stroke, as the knife may have moved. Up is positive, so subtracting
        // `down` moves the finger down the screen. The default of 40 is enough to cut, while 10 is
        // shown below to be too little.
        const zv::Vec2 from = centreOf(scene->knife());
        h.down(from);
        h.frames(1);
        h.move(from - zv::Vec2(0, down));
        const double t0 = now();
        h.frames(1);
        h.up(from - zv::Vec2(0, down));
        h.frames(1);
        return t0;
    }
    void cutLemon() {
        toLemon();
        // Touches are closed from a stroke until the knife is ready again, so the full wait is
        // needed between cuts. Without it the next stroke would be lost and the lemon would never
        // reach kLemonCut.
        for (int cut = 1; cut <= 3; ++cut) h.at(stroke(), Lemon::kNextCutAfter + Lemon::kRearm + eps);
        // The bowl of pieces and Next appear some time after the last cut. This wait leaves Next
        // ready to be tapped.
        h.at(now(), 2.6);
    }

    SceneHarness h;
    // Points into the scene that launch opened. After h.stop() it must not be used until launch
    // has set it again.
    Candy_View_4* scene = nullptr;
};

// --- scooping ---------------------------------------------------------------------

TEST_F(CandyView4Test, TheSpoonArrivesAndTheHandShowsTheWay) {
    EXPECT_EQ(posOf(scene->spoon()), zv::Vec2(Scoop::kSpoonStart));
    EXPECT_FLOAT_EQ(scene->spoon()->getRotation(), Scoop::kSpoonAngle);
    // Before it has arrived, its place holds nothing to touch.
    h.at(1.0);
    h.tap(game(scene->bowl()->convertToWorldSpace(Scoop::kSpoonRest)));
    h.frames(2);
    EXPECT_EQ(scene->Drag_Type, kDragNone);
    EXPECT_FALSE(scene->hintCircle(1)->isVisible());
    h.at(2.0 + eps);
    EXPECT_EQ(posOf(scene->spoon()), zv::Vec2(Scoop::kSpoonRest));
    EXPECT_FALSE(scene->hintHand()->isVisible());
    // Looks half a second after 2.5, so the test requires the hand to be there by 3.0 without
    // fixing its first frame.
    h.at(2.5 + 0.5);
    EXPECT_TRUE(scene->hintHand()->isVisible());
}

// Scoops hole 3 first on purpose, so that the hole's number (3) and the ball's order (1) differ
// and mixing them up would show.
TEST_F(CandyView4Test, AScoopTakesTheBallToTheBowlAndRestsItByOrder) {
    h.at(2.2);
    const double t0 = scoop(3);  // the order of the holes is free
    EXPECT_EQ(scene->Cut_No, 1);
    EXPECT_EQ(scene->Scoop_Index, 3);
    EXPECT_EQ(scene->Drag_Type, kDragNone);
    // A used circle is kept but taken out of play, with tag 10 and a place far off the screen, so
    // hintCircle(3) still returns a node.
    EXPECT_EQ(scene->hintCircle(3)->getTag(), 10);
    EXPECT_GE(scene->hintCircle(3)->getPositionX(), 9000.f);
    EXPECT_FALSE(h.inputOn());
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(scene->hintCircle(i)->isVisible());

    h.at(t0, 1.0 - eps);
    EXPECT_FALSE(scene->hole(3)->isVisible());
    h.at(t0, 1.0 + eps);
    EXPECT_TRUE(scene->hole(3)->isVisible());
    EXPECT_TRUE(scene->spoonBall()->isVisible());
    EXPECT_EQ(SceneHarness::plays("joint tile.mp3"), 1);
    h.at(t0, 2.5 + eps);
    EXPECT_FALSE(scene->spoonBall()->isVisible());
    EXPECT_TRUE(scene->bowlBall(3)->isVisible());
    h.at(t0, 3.0 + eps);
    // kBallRest is indexed by the order of scooping, starting at 1. Ball 3 is the first one out,
    // with Cut_No at 1, and so goes to kBallRest[1] and not to kBallRest[3].
    EXPECT_EQ(posOf(scene->bowlBall(3)), zv::Vec2(Scoop::kBallRest[1])) << "the first ball rests first, whatever its hole";
    h.at(t0, 3.2 + eps);
    EXPECT_EQ(posOf(scene->spoon()), zv::Vec2(Scoop::kSpoonRest));
    // The spoon is back at 3.2, but touches stay closed until the sparkle at 3.5. A helper that
    // waited for the spoon alone would lose its next touch.
    EXPECT_FALSE(h.inputOn());
    h.at(t0, 3.5 + eps);
    EXPECT_TRUE(h.inputOn());
    EXPECT_EQ(SceneHarness::plays("particle_sparkle.mp3"), 1);
    // The particle's position is compared in world coordinates, so the bowl's place goes through
    // game() first, unlike the other positions in this test.
    EXPECT_EQ(scene->completionParticle()->getPosition(), game(Scoop::kBowl));
}

TEST_F(CandyView4Test, AScoopedCircleCannotBeScoopedAgain) {
    h.at(2.2);
    h.at(scoop(1), 3.6);
    scoop(1);
    EXPECT_EQ(scene->Cut_No, 1);
    // A scoop closes touches as soon as it starts, so finding them open straight after the second
    // try shows that none began.
    EXPECT_TRUE(h.inputOn());
    EXPECT_EQ(SceneHarness::plays("joint tile.mp3"), 1);
}

TEST_F(CandyView4Test, LettingGoOfTheSpoonHidesTheCirclesAndSendsItBack) {
    h.at(2.2);
    h.at(scoop(2), 3.6);
    const zv::Vec2 spoon = centreOf(scene->spoon());
    h.down(spoon);
    h.frames(1);
    // Taking hold of the spoon shows the circles that are left. Circle 2 was used just before, so
    // it alone stays hidden.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(scene->hintCircle(i)->isVisible(), i != 2) << i;
    h.move(spoon + zv::Vec2(-30, 30));
    h.frames(1);
    h.up(spoon + zv::Vec2(-30, 30));
    const double t0 = now();
    h.frames(1);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(scene->hintCircle(i)->isVisible());
    EXPECT_EQ(scene->Drag_Type, kDragNone);
    h.at(t0, 0.2 + eps);
    EXPECT_EQ(posOf(scene->spoon()), zv::Vec2(Scoop::kSpoonRest));
    EXPECT_EQ(scene->Cut_No, 1);
}

TEST_F(CandyView4Test, TheFourthBallSendsTheSpoonAwayAndShowsNextAfterFourSeconds) {
    h.at(2.2);
    for (int i = 1; i <= 3; ++i) h.at(scoop(i), 3.6);
    const double t0 = scoop(4);
    // The phase changes at the fourth scoop itself, long before its timeline ends. A phase
    // therefore tells which step was begun, not that Next is ready.
    EXPECT_EQ(scene->phase(), kScooped);
    h.at(t0, 3.5 + eps);
    EXPECT_TRUE(h.inputOn());  // open before Next shows
    EXPECT_FALSE(scene->nextButton()->isVisible());
    h.at(t0, 4.0 + eps);
    EXPECT_TRUE(scene->nextButton()->isVisible());
    h.at(t0, 4.5 + eps);
    EXPECT_EQ(posOf(scene->spoon()), zv::Vec2(Scoop::kSpoonGone));
    EXPECT_FALSE(scene->spoon()->isVisible());
    // Holds because the holes were scooped in the order 1 to 4, which makes each ball's number
    // equal to its order.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(posOf(scene->bowlBall(i)), zv::Vec2(Scoop::kBallRest[i])) << i;
}

TEST_F(CandyView4Test, NextAfterTheScoopBringsTheJuicers) {
    scoopAll();
    const double t0 = next();
    EXPECT_FALSE(h.inputOn());
    EXPECT_EQ(SceneHarness::plays("tap button.mp3"), 1);
    h.at(t0, 1.0 + eps);
    EXPECT_EQ(posOf(scene->bowl()), zv::Vec2(Scoop::kBowlGone));
    EXPECT_EQ(posOf(scene->melon()), zv::Vec2(Scoop::kMelonGone));
    EXPECT_FALSE(scene->nextButton()->isVisible());
    h.at(t0, 1.5 + eps);
    EXPECT_TRUE(h.inputOn());
    EXPECT_EQ(posOf(scene->juicer(1)), zv::Vec2(Juicer::kParts[0].chooseAt));
    EXPECT_EQ(posOf(scene->juicer(2)), zv::Vec2(Juicer::kParts[1].chooseAt));
}

// --- the juicers ------------------------------------------------------------------------

struct ChoiceCase {
    float heights;  // how far above (+) or below (−) the juicer's centre, in its heights
    // The Machine_No expected after the tap; 0 means that no juicer was chosen.
    int chosen;
};

// The touch area isn't centred on the juicer: it runs from half a height below its centre to one
// and a half above. For a juicer 200 high, taps 290 above and 90 below choose it, while 310 above
// and 110 below miss. The cases lie 0.05 of a height to either side of each limit.
TEST_F(CandyView4Test, AJuicerIsChosenUpToOneAndAHalfHeightsAboveItsCentre) {
    for (ChoiceCase c : {ChoiceCase{1.45f, 1}, ChoiceCase{1.0f, 1}, ChoiceCase{-0.45f, 1}, ChoiceCase{-0.55f, 0},
                         ChoiceCase{1.55f, 0}}) {
        SCOPED_TRACE(c.heights);
        // A choice can't be taken back within a scene, so each case starts from a fresh launch.
        h.stop();
        launch(640, 1136);
        toJuicers();
        const float hgt = scene->juicer(1)->getContentSize().height;
        h.tap(game(Juicer::kParts[0].chooseAt + zv::Vec2(0, c.heights * hgt)));
        h.frames(1);
        EXPECT_EQ(scene->Machine_No, c.chosen);
    }
}

TEST_F(CandyView4Test, TheChosenJuicerComesBackAndRunsOnceForSixSeconds) {
    toJuicers();
    h.tap(centreOf(scene->juicer(2)));
    const double t0 = now();
    EXPECT_EQ(scene->Machine_No, 2);
    h.at(t0, 1.0 + eps);
    EXPECT_GT(scene->juicer(1)->getPositionX(), -501.f);
    EXPECT_EQ(posOf(scene->juicer(1)), zv::Vec2(Juicer::kParts[0].start));
    // Its button does not react until it is back in the middle.
    h.tap(centreOf(scene->juicerButton(2)));
    h.frames(1);
    EXPECT_EQ(SceneHarness::plays("mixer.mp3"), 0);
    h.at(t0, 1.5 + eps);
    // The juicer slides sideways only: x becomes the middle, and y is the one it started with.
    EXPECT_EQ(posOf(scene->juicer(2)), zv::Vec2(Juicer::kMiddleX, Juicer::kParts[1].start.y));
    EXPECT_EQ(scene->juiceLayer(2, 1)->getOpacity(), 255);
    EXPECT_EQ(scene->juicerButton(2)->getTag(), Juicer::kArmed);

    h.tap(centreOf(scene->juicerButton(2)));
    const double t1 = now();
    EXPECT_EQ(SceneHarness::plays("mixer.mp3"), 1);
    EXPECT_EQ(scene->juicerButton(2)->getOpacity(), 254);
    EXPECT_EQ(scene->phase(), kJuiced);
    // The three juice layers take turns by opacity: layer 1 is full at the start, layer 2 at 3.0
    // and layer 3 at 6.0, with layer 1 gone by then.
    h.at(t1, 3.0 + eps);
    EXPECT_EQ(scene->juiceLayer(2, 2)->getOpacity(), 255);
    h.at(t1, 6.0 + eps);
    EXPECT_EQ(scene->juiceLayer(2, 3)->getOpacity(), 255);
    EXPECT_EQ(scene->juiceLayer(2, 1)->getOpacity(), 0);
    EXPECT_FLOAT_EQ(scene->juicer(2)->getRotation(), 0.f);
    EXPECT_FALSE(scene->nextButton()->isVisible());
    h.at(t1, 6.5 + eps);
    EXPECT_TRUE(scene->nextButton()->isVisible());
    // Counts the last second only, because the four scoops have already played the same sound.
    EXPECT_EQ(SceneHarness::plays("particle_sparkle.mp3", h.now() - 1), 1);
    // Never again.
    h.tap(centreOf(scene->juicerButton(2)));
    h.frames(1);
    EXPECT_EQ(SceneHarness::plays("mixer.mp3"), 1);
}

// --- the glass ----------------------------------------------------------------------------

TEST_F(CandyView4Test, ADragAcrossTheGlassPanelScrollsAndChoosesNothing) {
    toGlassPanel();
    h.drag(panelGlass(1), panelGlass(1) + zv::Vec2(-60, 0), 0.3);
    h.frames(2);
    EXPECT_EQ(scene->glassBack(), nullptr);
    // Still the value set by launch, so the drag was taken as a scroll and chose nothing.
    EXPECT_EQ(Candy_4_Glass, 5);
}

TEST_F(CandyView4Test, ATappedGlassFliesInOnceAndEveryLaterTapMissesThePanel) {
    toGlassPanel();
    h.tap(panelGlass(2));
    const double t0 = now();
    ASSERT_NE(scene->glassBack(), nullptr);
    EXPECT_EQ(Candy_4_Glass, 2);
    EXPECT_FALSE(scene->glassPanel().item(2)->isVisible());
    EXPECT_EQ(scene->glassFront()->getPictureName(), "Plastic_Glass_2.png");
    EXPECT_EQ(scene->glassBack()->getPictureName(), "Plastic_Glass_back.png");
    // To the eye 254 is the same as 255, but on the glass the tests use it as a mark: 254 while it
    // can't be dragged, 255 once the fridge's door is ajar, and 254 again after it has been
    // dropped in.
    EXPECT_EQ(scene->glassBack()->getOpacity(), 254);
    EXPECT_FALSE(h.inputOn());
    EXPECT_EQ(scene->phase(), kGlassChosen);
    h.at(t0, 0.5 + eps);
    EXPECT_EQ(posOf(scene->glassBack()), zv::Vec2(Glass::kPlace));
    EXPECT_EQ(posOf(scene->glassFront()), zv::Vec2(Glass::kPlace));
    EXPECT_FLOAT_EQ(scene->glassBack()->getScaleX(), 1.f);
    EXPECT_TRUE(scene->nextButton()->isVisible());
    h.at(t0, 1.0 + eps);
    EXPECT_TRUE(h.inputOn());
    // Kept to compare after the tap on glass 4: the very same sprite must still be there, not a
    // new one put in its place.
    zv::Sprite* first = scene->glassBack();
    h.tap(panelGlass(4));
    h.frames(1);
    EXPECT_EQ(scene->glassBack(), first);
    EXPECT_EQ(Candy_4_Glass, 2);
}

TEST_F(CandyView4Test, TheJuiceFillsTheGlassToEightyPercent) {
    chooseGlass(1);
    const double t0 = next();
    h.at(t0, 1.5 + eps);
    EXPECT_EQ(posOf(scene->juiceJug()), zv::Vec2(Pours::kJuiceAt));
    h.at(t0, 2.2 + eps);
    EXPECT_FLOAT_EQ(scene->juiceStream()->getScaleY(), 1.f);
    EXPECT_EQ(SceneHarness::plays("Pouring Drink.mp3"), 1);
    h.at(t0, 5.0 + eps);
    EXPECT_FLOAT_EQ(scene->fill()->getPercentage(), 80.f);
    // Touches are back at 5.0, yet Next is awaited until 6.0, when the jug has left. Open touches
    // alone don't mean that the step is over.
    EXPECT_TRUE(h.inputOn());
    h.at(t0, 6.0 + eps);
    EXPECT_EQ(posOf(scene->juiceJug()), zv::Vec2(Pours::kJuiceAway));
    EXPECT_TRUE(scene->nextButton()->isVisible());
    EXPECT_EQ(scene->phase(), kJuicePoured);
}

// --- the fridge ------------------------------------------------------------------------------

TEST_F(CandyView4Test, TheGlassGoesIntoTheFridgeOnlyOnItsTargetSquare) {
    pourJuice();
    const double t0 = next();
    h.at(t0, 1.0 + eps);
    EXPECT_EQ(posOf(scene->fridge()), zv::Vec2(Fridge::kX, Fridge::kY));
    EXPECT_EQ(scene->glassBack()->getOpacity(), 254);
    h.at(t0, 1.8 + eps);
    // The door's vertical scale tells how far it is open: 1 is shut, 0 is wide open, and kAjar
    // lies between them.
    EXPECT_NEAR(scene->fridgeDoor()->getScaleY(), Fridge::kAjar, 1e-4);
    EXPECT_EQ(scene->glassBack()->getOpacity(), 255);
    EXPECT_EQ(scene->Fridge_Count, 1);

    // Anywhere but the square: back to its place, and it can be dragged again.
    dragGlassTo(Fridge::kTarget + zv::Vec2(120, 0));
    // A refused drop puts back both halves of the glass, back and front, and leaves the phase as
    // it was, so the same drag can be tried again.
    EXPECT_EQ(posOf(scene->glassBack()), zv::Vec2(Glass::kPlace));
    EXPECT_EQ(posOf(scene->glassFront()), zv::Vec2(Glass::kPlace));
    EXPECT_EQ(scene->phase(), kJuicePoured);

    const double t1 = dragGlassTo(Fridge::kTarget);
    EXPECT_EQ(scene->glassBack()->getOpacity(), 254);
    EXPECT_EQ(scene->Drag_Type, kDragNone);
    EXPECT_EQ(scene->phase(), kFirstFreeze);
    h.at(t1, 1.0 + eps);
    EXPECT_FLOAT_EQ(scene->fridgeDoor()->getScaleY(), 1.f);  // shut
    // The checks on both sides of 7.0 show that the picture changes from layer 1 to layer 2 at
    // that instant and not when the door shuts at 1.0.
    h.at(t1, 7.0 - eps);
    EXPECT_EQ(scene->fill()->getSprite()->getPictureName(), "Plastic_Glass_layer_1.png");
    h.at(t1, 7.0 + eps);
    EXPECT_EQ(scene->fill()->getSprite()->getPictureName(), "Plastic_Glass_layer_2.png");  // frozen
    // The scoops and the juicer played this sound too, so just the last tenth of a second is
    // counted.
    EXPECT_EQ(SceneHarness::plays("particle_sparkle.mp3", h.now() - 0.1), 1);
    h.at(t1, 8.5 + eps);
    EXPECT_FLOAT_EQ(scene->fridgeDoor()->getScaleY(), 0.f);  // wide open
    EXPECT_FALSE(scene->nextButton()->isVisible());
    h.at(t1, 9.0 + eps);
    EXPECT_TRUE(scene->nextButton()->isVisible());
    EXPECT_FLOAT_EQ(scene->glassBack()->getRotation(), 0.f);  // upright
    // Dropped once: no second freeze.
    dragGlassTo(Fridge::kTarget);
    EXPECT_EQ(scene->phase(), kFirstFreeze);
}

TEST_F(CandyView4Test, MilkTopsTheFrozenJuiceUpToTheBrim) {
    pourJuice();
    freeze();
    const double t0 = next();
    // The fill takes the milk's picture at the tap on Next, but its level stays at 80 until the
    // milk pours and raises it to 100.
    EXPECT_EQ(scene->fill()->getSprite()->getPictureName(), "Plastic_Glass_layer_3.png");
    h.at(t0, 0.5 + eps);
    EXPECT_EQ(posOf(scene->glassBack()), zv::Vec2(Glass::kPlace));
    EXPECT_FLOAT_EQ(scene->fill()->getPercentage(), 80.f);
    h.at(t0, 5.0 + eps);
    EXPECT_FLOAT_EQ(scene->fill()->getPercentage(), 100.f);
    EXPECT_TRUE(h.inputOn());
    h.at(t0, 6.0 + eps);
    EXPECT_TRUE(scene->nextButton()->isVisible());
    EXPECT_EQ(scene->phase(), kMilkPoured);
}

TEST_F(CandyView4Test, TheGlassMayBeDraggedOnlyFromTheDoorsOpening) {
    pourJuice();
    // Poured and standing: not yet draggable.
    dragGlassTo(Fridge::kTarget);
    EXPECT_EQ(scene->phase(), kJuicePoured);
    EXPECT_EQ(posOf(scene->glassBack()), zv::Vec2(Glass::kPlace));
    const double t0 = next();
    // By now touches are accepted again, so a refused drag is due to the glass itself and not to
    // closed input. Without the extra 0.1 the test could pass for the wrong reason.
    h.at(t0, kGateAfterNext + 0.1);  // touches are back, the door is still shut
    dragGlassTo(Fridge::kTarget);
    EXPECT_EQ(scene->phase(), kJuicePoured);
    h.at(t0, 1.8 + eps);
    dragGlassTo(Fridge::kTarget);
    EXPECT_EQ(scene->phase(), kFirstFreeze);
}

TEST_F(CandyView4Test, TouchesOnThePlacesOfEarlierStepsDoNothing) {
    pourJuice();
    h.at(next(), 1.9);  // the fridge is open, the glass waits to be dragged
    // The juicer, the glass choice and the scoops made these sounds earlier in the recipe, so the
    // count starts from here.
    const double since = h.now();
    const zv::Vec2 places[] = {
        game(Juicer::kParts[0].chooseAt), game(Juicer::kParts[1].chooseAt),  // the juicers stood there
        game(zv::Vec2(Juicer::kMiddleX, 352)),                              // the juicer's button
        game(Scoop::kBowl + Scoop::kSpoonRest - zv::Vec2(137, 103)),        // the spoon's rest
        game(zv::Vec2(100, 640)), game(zv::Vec2(50, 640)),                  // the glass and stick rows
    };
    for (const zv::Vec2& p : places) {
        h.tap(p);
        h.frames(2);
    }
    EXPECT_EQ(scene->phase(), kJuicePoured);
    // Juicer 1 and glass 2 come from the helpers, and stick 5 is launch's starting value. A
    // leftover touch area from an earlier step would change one of them.
    EXPECT_EQ(scene->Machine_No, 1);
    EXPECT_EQ(scene->Drag_Type, kDragNone);
    EXPECT_EQ(Candy_4_Glass, 2);
    EXPECT_EQ(Candy_4_Stick, 5);
    EXPECT_FALSE(isPoppupOpen);
    for (const char* sound : {"mixer.mp3", "Tap-Battal.mp3", "joint tile.mp3"})
        EXPECT_EQ(SceneHarness::plays(sound, since), 0) << sound;
}

// The glass and stick rows wait above the screen until their stage; a touch
// on them there (a tall screen's edge, a script anywhere) belongs to no stage.
TEST_F(CandyView4Test, TheGlassAndStickRowsWaitingAwayTakeNoTouch) {
    // Taps across a row's window, wherever it waits.
    auto tapAcross = [&](const ItemPanel& panel) {
        const zv::ScrollView* scroll = panel.scrollView();
        for (float x = 10.f; x < scroll->getViewSize().width; x += 25.f) {
            scenetest::TouchAnywhere::tap(scene, scroll->convertToWorldSpace(zv::Vec2(x, scroll->getViewSize().height / 2)));
            h.frames(2);
        }
    };
    toJuicers();  // neither row's stage has come
    const double since = h.now();
    tapAcross(scene->glassPanel());
    tapAcross(scene->stickPanel());
    EXPECT_EQ(scene->glassBack(), nullptr) << "a glass flew in before the juicer ran";
    EXPECT_EQ(Candy_4_Glass, 5) << "left from before";
    EXPECT_EQ(Candy_4_Stick, 5);
    EXPECT_EQ(SceneHarness::plays("Tap-Battal.mp3", since), 0);
    // Once the glass is poured its row has gone; the stick row's stage is still to come.
    h.stop();
    launch(640, 1136);
    pourJuice();
    tapAcross(scene->stickPanel());
    EXPECT_EQ(Candy_4_Stick, 5);
    EXPECT_FALSE(scene->glassStick()->isVisible()) << "a stick dropped in before the milk";
}

// --- the sticks -----------------------------------------------------------------------------------

TEST_F(CandyView4Test, ALockedStickOffersTheVideoAndTheRewardUnlocksItsOwnKey) {
    // True means locked: the reward sets this key to false, which is checked further down.
    h.store().setBoolForKey("Stick_Ad_4", true);
    h.stop();
    launch(640, 1136, "admob=fill,unity=none,applovin=none,startapp=none");
    toStickPanel();
    ASSERT_TRUE(scene->stickPanel().isLocked(4));
    h.tap(panelStick(4));
    h.frames(1);
    EXPECT_TRUE(isPoppupOpen);
    EXPECT_EQ(scene->locks().pendingItem(), 3);  // stored 0..9
    EXPECT_EQ(scene->locks().pendingKey(), "Stick_Ad_4");
    EXPECT_EQ(Candy_4_Stick, 5);
    // Watch: the video pays and the stick is free, but not chosen.
    h.wait(0.6);
    // The video frees the stick without choosing it, so Candy_4_Stick stays 5 until the stick is
    // tapped a second time.
    h.tap(centreOf(scene->locks().watchButton()));
    h.wait(12);
    EXPECT_FALSE(isPoppupOpen);
    EXPECT_FALSE(h.store().getBoolForKey("Stick_Ad_4"));
    EXPECT_FALSE(scene->stickPanel().isLocked(4));
    EXPECT_EQ(Candy_4_Stick, 5);
    h.tap(panelStick(4));
    h.frames(1);
    EXPECT_EQ(Candy_4_Stick, 4);
}

TEST_F(CandyView4Test, AChosenStickDropsIntoTheGlass) {
    toStickPanel();
    h.tap(panelStick(7));
    const double t0 = now();
    // The choice is stored at the tap itself, before the stick has dropped into the glass.
    EXPECT_EQ(Candy_4_Stick, 7);
    EXPECT_EQ(scene->phase(), kStickChosen);
    EXPECT_FALSE(h.inputOn());
    EXPECT_TRUE(scene->glassStick()->isVisible());
    h.at(t0, 1.0 + eps);
    EXPECT_EQ(posOf(scene->glassStick()), zv::Vec2(Stick::kInGlass));
    EXPECT_TRUE(scene->nextButton()->isVisible());
    EXPECT_FALSE(scene->stickPanel().item(7)->isVisible());
    h.at(t0, 1.5 + eps);
    EXPECT_TRUE(h.inputOn());
    // With Next shown the panel takes no more choices.
    h.tap(panelStick(8));
    h.frames(1);
    EXPECT_EQ(Candy_4_Stick, 7);
}

TEST_F(CandyView4Test, TheSecondFridgeArrivesWithItsDoorShutAndOpensAjar) {
    toStickPanel();
    h.tap(panelStick(1));
    h.at(now(), Stick::kGateAfterChoice + eps);
    // The door was left wide open by the first freeze and is set shut during the second arrival,
    // so it can open again to ajar. The three checks follow its scale from 0 to 1 to kAjar.
    const double t0 = next();
    h.at(t0, 0.5 + eps);
    EXPECT_FLOAT_EQ(scene->fridgeDoor()->getScaleY(), 0.f);  // still wide open from the freeze
    h.at(t0, 1.0 + eps);
    EXPECT_FLOAT_EQ(scene->fridgeDoor()->getScaleY(), 1.f);  // set shut as it arrives
    h.at(t0, 1.8 + eps);
    EXPECT_NEAR(scene->fridgeDoor()->getScaleY(), Fridge::kAjar, 1e-4);
    EXPECT_EQ(scene->Fridge_Count, 2);
}

// --- the lemon ---------------------------------------------------------------------------------

TEST_F(CandyView4Test, TheLemonIsCutByThreeDownwardStrokes) {
    toLemon();
    for (int n = 1; n <= 4; ++n) {
        ASSERT_NE(scene->lemonSlice(n), nullptr);
        EXPECT_EQ(posOf(scene->lemonSlice(n)), zv::Vec2(Lemon::kSlicePos[n])) << n;
    }
    EXPECT_TRUE(h.inputOn());
    EXPECT_EQ(scene->lemonCut(), 1);
    // Up, sideways, or ten points down: nothing.
    for (zv::Vec2 move : {zv::Vec2(0, 30), zv::Vec2(40, 0), zv::Vec2(0, -10)}) {
        const zv::Vec2 from = centreOf(scene->knife());
        h.down(from);
        h.frames(1);
        // Each of these moves breaks the rule in its own way: up, sideways, or down but too short.
        // No cut sound may follow, and the count of cuts must stay where it was.
        h.move(from + move);
        h.frames(1);
        h.up(from + move);
        h.frames(1);
        EXPECT_EQ(SceneHarness::plays("cut.mp3"), 0);
    }
    for (int cut = 1; cut <= 3; ++cut) {
        double t0 = 0;
        if (cut == 1) {
            // The knife is still held (Drag_Type 100): a stroke anywhere cuts.
            EXPECT_EQ(scene->Drag_Type, kDragKnife);
            // Well away from the knife on purpose. Lifting the finger after a failed stroke
            // doesn't let go of the knife, so the next stroke needn't begin on it. The later cuts
            // use stroke(), which does begin there.
            const zv::Vec2 from = game(zv::Vec2(100, 900));
            h.down(from);
            h.frames(1);
            h.move(from - zv::Vec2(0, 40));
            t0 = now();
            h.frames(1);
            h.up(from - zv::Vec2(0, 40));
            h.frames(1);
        } else {
            t0 = stroke();
        }
        EXPECT_FALSE(h.inputOn());
        h.at(t0, 0.5 + eps);
        EXPECT_EQ(SceneHarness::plays("cut.mp3"), cut);
        h.at(t0, Lemon::kNextCutAfter + Lemon::kRearm + eps);
        // After the third cut there is no next one to prepare for, so open touches and a higher
        // cut number are checked for the first two only.
        if (cut < 3) {
            EXPECT_TRUE(h.inputOn());
            EXPECT_EQ(scene->lemonCut(), cut + 1);
        }
    }
    EXPECT_EQ(scene->phase(), kLemonCut);
    EXPECT_FALSE(scene->lemonBowl()->isVisible());
    h.at(now(), 2.0);
    EXPECT_TRUE(scene->lemonBowl()->isVisible());
    EXPECT_TRUE(scene->nextButton()->isVisible());
}

// --- the end -------------------------------------------------------------------------------------

TEST_F(CandyView4Test, TheThirdFreezeTurnsTheTreatOutAndNextSavesItForTheEatingScene) {
    h.stop();
    launch(640, 1136, kNoAds, /*draw*/ true);
    cutLemon();
    double t0 = next();
    h.at(t0, 2.0 + eps);
    EXPECT_EQ(posOf(scene->lemonPiece(false)), zv::Vec2(Lemon::kPieceIn));
    EXPECT_EQ(posOf(scene->lemonPiece(true)), zv::Vec2(Lemon::kPieceIn));
    EXPECT_EQ(scene->phase(), kLemonInGlass);
    h.at(t0, 2.1);
    h.at(next(), 1.9);
    EXPECT_EQ(scene->Fridge_Count, 3);
    t0 = dragGlassTo(Fridge::kTarget);
    EXPECT_EQ(scene->phase(), kThirdFreeze);
    h.at(t0, 9.7 + eps);  // out of the fridge at 9.2, at its place at 9.7
    EXPECT_FLOAT_EQ(scene->glassBack()->getRotation(), 180.f);  // upside down
    EXPECT_EQ(scene->glassBack()->getPictureName(), "Plastic_Glass_back_1.png");
    EXPECT_EQ(scene->fill()->getSprite()->getPictureName(), "Plastic_Glass_layer_4.png");
    EXPECT_EQ(posOf(scene->glassBack()), zv::Vec2(Fridge::kTreatAt));
    EXPECT_GE(scene->glassFront()->getPositionX(), 9000.f);

    const std::filesystem::path picture = h.dataDir() / kTreatPicture;
    EXPECT_FALSE(std::filesystem::exists(picture));
    t0 = next();
    EXPECT_TRUE(std::filesystem::exists(picture)) << "saved before the scene is left";
    zv::Image image;
    ASSERT_TRUE(image.initWithImageFile(picture.string()));
    EXPECT_EQ(image.getWidth(), 640);
    EXPECT_EQ(image.getHeight(), 1136);
    // Written aside and renamed: no half-written picture is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(h.dataDir()))
        EXPECT_FALSE(zv::isGameTemporaryName(entry.path().filename().string())) << entry.path();
    h.at(t0, 1.2);
    auto* eating = h.layer<RecipeSceneLayer>();  // the real scene or its stand-in
    ASSERT_NE(eating, nullptr);
    EXPECT_STREQ(eating->frameRow().scene, "Eating_View");
}

// Next after the third freeze shows only once the treat has grown back and
// reached its place, so a tap at once saves the whole treat where it rests.
TEST_F(CandyView4Test, AfterTheThirdFreezeNextWaitsForTheTreatAtRest) {
    h.stop();
    launch(640, 1136, kNoAds, /*draw*/ true);
    cutLemon();
    h.at(next(), 2.1);
    h.at(next(), 1.9);
    const double t0 = dragGlassTo(Fridge::kTarget);
    h.at(t0, Fridge::kNextAfterDrop + eps);
    EXPECT_FALSE(scene->nextButton()->isVisible()) << "the treat still grows and moves";
    zv::Sprite* treat = scene->glassBack();
    auto atRest = [&] {
        return treat->getPosition() == zv::Vec2(Fridge::kTreatAt) && treat->getScaleX() == layout::sx() &&
               treat->getScaleY() == layout::sy();
    };
    while (!scene->nextButton()->isVisible() && now() - t0 < 12) {
        EXPECT_TRUE(!scene->nextButton()->isVisible() || atRest());
        h.frames(1);
    }
    ASSERT_TRUE(scene->nextButton()->isVisible());
    EXPECT_TRUE(atRest());
    EXPECT_NEAR(now() - t0, 9.7, 2 * eps);
    next();  // at once
    zv::Image image;
    ASSERT_TRUE(image.initWithImageFile((h.dataDir() / kTreatPicture).string()));
    int top = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.pixel(320, y)[3] > 128) {
            if (top < 0) top = y;
            bottom = y;
        }
    ASSERT_GE(top, 0);
    const zv::Rect box = treat->getBoundingBox();
    // The glass's own height less its clear rim (the stick stays out of the
    // picture); a treat saved at 72 % would be some 170 short.
    EXPECT_NEAR(bottom - top, box.size.height, 80) << "the whole treat, not a shrunk one";
    EXPECT_NEAR(1136 - (top + bottom) / 2.0, box.getMidY(), 40);
}

// A treat picture that cannot be written takes the older one away, so the
// eating scene shows none rather than the previous recipe's treat.
TEST_F(CandyView4Test, AFailedSaveRemovesTheOlderTreatPictureAndTheEatingSceneHasNone) {
    h.stop();
    launch(640, 1136, kNoAds, /*draw*/ true);
    if (!h.host().isDrawing()) GTEST_SKIP() << "no GL on this machine";
    const std::filesystem::path picture = h.dataDir() / kTreatPicture;
    cutLemon();
    h.at(next(), 2.1);
    h.at(next(), 1.9);
    h.at(dragGlassTo(Fridge::kTarget), 9.8);
    std::ofstream(picture) << "an older treat";
    zvtest::blockWritesOf(h.dataDir() / kTreatPicture);  // the write fails
    const double t0 = next();
    EXPECT_FALSE(std::filesystem::exists(picture));
    h.at(t0, 1.2);
    auto* eating = h.layer<Eating_View>();
    ASSERT_NE(eating, nullptr);
    EXPECT_FALSE(eating->hasPicture());
}

TEST_F(CandyView4Test, WithABannerTheCaptureIsFullHeightAndTheSquashComesBack) {
    h.stop();
    launch(640, 1136, "admob=fill,unity=none,applovin=none,startapp=none", /*draw*/ true);
    h.wait(3);  // the banner has come and squashed the scene
    const float ratio = h.store().getFloatForKey("AdScaleRatio", 1.f);
    // The test proves nothing unless the banner has really squashed the scene, so it stops here if
    // the ratio is still 1.
    ASSERT_LT(ratio, 1.f);
    cutLemon();
    h.at(next(), 2.1);
    h.at(next(), 1.9);
    h.at(dragGlassTo(Fridge::kTarget), 9.8);
    next();
    // The capture is taken at full height, and afterwards the running scene must have the banner's
    // scale again.
    EXPECT_FLOAT_EQ(h.runningScene()->getScaleY(), ratio);
    zv::Image image;
    ASSERT_TRUE(image.initWithImageFile((h.dataDir() / kTreatPicture).string()));
    EXPECT_EQ(image.getHeight(), 1136);
    // The treat stands where it stood on the screen: around (320, 600), not squashed.
    int top = -1, bottom = -1;
    // Walks down the middle column and keeps the first and last rows that are more than half
    // opaque, which are the treat's upper and lower edges.
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.pixel(320, y)[3] > 128) {
            if (top < 0) top = y;
            bottom = y;
        }
    ASSERT_GE(top, 0) << "nothing drawn down the middle";
    // Picture rows count down from the top while scene heights count up from the bottom. With
    // edges at rows 436 and 636 the middle row is 536, and 1136 - 536 gives a height of 600.
    const double middle = 1136 - (top + bottom) / 2.0;  // rows run from the top
    EXPECT_NEAR(middle, 600, 80);
}

// The whole recipe on a phone and on a tablet: the treat is saved where it
// stood on the screen, over the middle of the visible area's width.
struct Screen {
    int w, h;
};
// Adds a screen size as parameter to the existing fixture. WithParamInterface is used because the
// base is already a gtest fixture, and TestWithParam would bring in a second one.
class CandyView4OnScreens : public CandyView4Test, public ::testing::WithParamInterface<Screen> {
protected:
    // Replaces the base's SetUp instead of adding to it, so the scene is launched just once, at
    // the parameter's size and with drawing on.
    void SetUp() override { launch(GetParam().w, GetParam().h, kNoAds, /*draw*/ true); }
};

TEST_P(CandyView4OnScreens, TheWholeSceneEndsWithTheTreatSavedWhereItStood) {
    cutLemon();
    h.at(next(), 2.1);
    h.at(next(), 1.9);
    h.at(dragGlassTo(Fridge::kTarget), 9.8);
    // Read before Next is tapped, while the treat still stands in the scene that is about to be
    // left.
    const zv::Vec2 treat = centreOf(scene->glassBack());
    next();
    zv::Image image;
    ASSERT_TRUE(image.initWithImageFile((h.dataDir() / kTreatPicture).string()));
    // The picture has the size of the view resolution, which need not be the device's size in
    // pixels.
    EXPECT_EQ(image.getWidth(), int(ViewResolutionSize.width));
    EXPECT_EQ(image.getHeight(), int(ViewResolutionSize.height));
    // The middle of the treat's columns and rows in the picture.
    long sumX = 0, sumY = 0, n = 0;
    // Averages the places of the opaque pixels, looking at every second row and column, a quarter
    // of the picture. Rows are turned to count from the bottom, as the scene does: row 0 of a
    // picture 1136 high becomes 1135.
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            if (image.pixel(x, y)[3] > 128) sumX += x, sumY += image.getHeight() - 1 - y, ++n;
    ASSERT_GT(n, 0);
    // The average of the drawn pixels needn't be the exact centre of the sprite, hence the margins
    // of 25 across and 60 up or down.
    EXPECT_NEAR(double(sumX) / n, treat.x, 25);
    EXPECT_NEAR(double(sumY) / n, treat.y, 60);
    h.at(now(), 1.2);
    auto* eating = h.layer<RecipeSceneLayer>();
    ASSERT_NE(eating, nullptr);
    EXPECT_STREQ(eating->frameRow().scene, "Eating_View");
}

INSTANTIATE_TEST_SUITE_P(Devices, CandyView4OnScreens, ::testing::Values(Screen{640, 1136}, Screen{1536, 2048}),
                         [](const ::testing::TestParamInfo<Screen>& p) {
                             // Gtest allows just letters, digits and underscores in these names,
                             // so the size is joined with an "x", as in screen_640x1136.
                             return "screen_" + std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

// The glass row (glasses 4-11) and the stick row (sticks 8-10) need scrolling:
// each slides past once its panel is in, then nudges on and back.
TEST_F(CandyView4Test, TheGlassAndStickRowsShowThatTheyScroll) {
    runJuicer(1);
    next();
    zvtest::expectRowCue(scene->glassPanel(), zvtest::traceRow(scene->glassPanel(), 6.0, [this] { h.frames(1); }));
    h.tap(panelGlass(2));
    h.at(now(), 1.1);
    h.at(next(), 6.1);
    freeze();
    h.at(next(), 6.1);  // milk
    next();
    zvtest::expectRowCue(scene->stickPanel(), zvtest::traceRow(scene->stickPanel(), 6.0, [this] { h.frames(1); }));
}

}  // namespace
