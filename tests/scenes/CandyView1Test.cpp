// The flavour-and-mold scene played on the virtual clock: entry, the tap rule,
// the pour timeline at its key instants, Next, and the touch gate.

#include <gtest/gtest.h>

#include <string>

#include "SceneHarness.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Store.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/fruit/Candy_View_1.h"

namespace {

using scenetest::centreOf;
using scenetest::SceneHarness;
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kNoAds = "admob=none,unity=none,applovin=none,startapp=none";

class CandyView1Test : public ::testing::Test {
protected:
    void SetUp() override { launch(kNoAds); }

    void launch(const char* ads) {
        // No network has an ad: no banner squashes the scene (one test below adds it).
        scenetest::HarnessOptions options;
        options.ads = ads;
        std::string error;
        ASSERT_TRUE(h.start(options, error)) << error;
        Candy_1_flv = 7;  // a value the scene must overwrite
        h.open(makeRecipeScene("Candy_View_1"));
        scene = h.layer<Candy_View_1>();
        ASSERT_NE(scene, nullptr);
    }

    // Past the 2.2 s entry gate, with the panel at rest.
    void enter() { h.wait(2.4); }

    zv::Vec2 bottle(int i) const { return centreOf(scene->flavourPanel().item(i)); }

    // Taps bottle i and returns the clock at the tap (the finger's lift).
    double tapBottle(int i) {
        h.tap(bottle(i));
        return h.now();
    }

    // Advances to `t` seconds after `t0` (the tap).
    void at(double t0, double t) {
        const double target = t0 + t;
        const long long n = static_cast<long long>(std::llround((target - h.now()) * 60.0));
        if (n > 0) h.frames(n);
    }

    SceneHarness h;
    Candy_View_1* scene = nullptr;
};

TEST_F(CandyView1Test, EntrySlidesTheMoldInAndKeepsTouchOffForTheOpeningScroll) {
    EXPECT_FALSE(h.inputOn());
    EXPECT_FALSE(scene->nextButton()->isVisible());
    const zv::Vec2 rest = layout::L(320, 464) + zv::Vec2(0, layout::d());
    EXPECT_LT(scene->mold()->getPositionX(), 0.f);  // off screen to the left
    h.wait(1.6);
    EXPECT_NEAR(scene->mold()->getPositionX(), rest.x, 0.01);
    EXPECT_NEAR(scene->mold()->getPositionY(), rest.y, 0.01);
    EXPECT_FALSE(h.inputOn());
    h.wait(0.65);
    EXPECT_TRUE(h.inputOn());
    EXPECT_NEAR(scene->flavourPanel().scrollView()->getContentOffset().x, 0.f, 0.01);
}

TEST_F(CandyView1Test, EnteredThroughAFadeTheGateStillCoversTheOpeningScroll) {
    // As the level select opens it: a 0.5 s fade, which switches input on when it ends.
    zv::Director::getInstance()->replaceScene(makeRecipeScene("Candy_View_1"), 0.5f);
    h.frames(1);
    h.wait(0.7);
    scene = h.layer<Candy_View_1>();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(h.inputOn());
    const zv::Vec2 p = bottle(3);
    h.tap(p);
    EXPECT_EQ(Candy_1_flv, 7);
    h.wait(1.6);  // 2.2 s after the scene was made
    EXPECT_TRUE(h.inputOn());
}

TEST_F(CandyView1Test, TapDuringTheOpeningScrollIsIgnored) {
    // Bottle 12 is on screen while the row still stands at its end.
    const zv::Vec2 p = bottle(12);
    ASSERT_TRUE(scene->flavourPanel().windowContains(p));
    h.tap(p);
    h.wait(1.5);
    EXPECT_EQ(Candy_1_flv, 7);
    EXPECT_EQ(SceneHarness::plays("Tap-Battal.mp3"), 0);
    EXPECT_TRUE(scene->flavourPanel().item(12)->isVisible());
}

TEST_F(CandyView1Test, FlavourIsWrittenAtTheTap) {
    enter();
    tapBottle(1);
    // No frame has run since the finger lifted.
    EXPECT_EQ(Candy_1_flv, 1);
    EXPECT_EQ(SceneHarness::plays("Tap-Battal.mp3"), 1);
    EXPECT_FALSE(h.inputOn());
    EXPECT_EQ(scene->cap()->getPosition(), zv::Vec2(114, 231));
}

TEST_F(CandyView1Test, PourTimelineAtItsKeyInstants) {
    enter();
    const zv::Vec2 touch = bottle(3);
    const double t0 = tapBottle(3);
    const zv::Vec2 pourPoint = layout::L(206, 654) + zv::Vec2(layout::e(), layout::d());
    const double eps = 2 * kFrame;

    EXPECT_EQ(scene->pouringBottle()->getPictureName(), "Candy_Botal_3.png");
    EXPECT_EQ(scene->fill()->getPictureName(), "Mode_Flv_3.png");

    at(t0, 0.3 - eps);  // the cap waits 0.3 s
    EXPECT_EQ(scene->cap()->getPosition(), zv::Vec2(114, 231));
    EXPECT_TRUE(scene->flavourPanel().item(3)->isVisible());

    at(t0, 0.5 + eps);  // cap off, panel bottle gone, pouring bottle at the touch
    EXPECT_EQ(scene->cap()->getPosition(), zv::Vec2(800, 630));
    EXPECT_FALSE(scene->flavourPanel().item(3)->isVisible());
    EXPECT_LT(scene->pouringBottle()->getPosition().distance(touch), 20.f);

    at(t0, 1.0 + eps);  // at the pouring point, upright
    EXPECT_LT(scene->pouringBottle()->getPosition().distance(pourPoint), 0.01f);
    EXPECT_LT(scene->pouringBottle()->getRotation(), 10.f);

    at(t0, 1.5 + eps);
    EXPECT_FLOAT_EQ(scene->pouringBottle()->getRotation(), 60.f);
    EXPECT_FLOAT_EQ(scene->stream()->getScaleY(), 0.f);  // the stream waits until 1.7 s

    at(t0, 2.2 + eps);
    EXPECT_FLOAT_EQ(scene->stream()->getScaleY(), 1.f);
    EXPECT_EQ(SceneHarness::plays("Pouring Drink.mp3"), 0);
    EXPECT_FLOAT_EQ(scene->fill()->getPercentage(), 0.f);

    at(t0, 2.3 + eps);
    EXPECT_EQ(SceneHarness::plays("Pouring Drink.mp3"), 1);
    EXPECT_NEAR(SceneHarness::firstPlay("Pouring Drink.mp3") - t0, 2.3, eps);
    EXPECT_LT(scene->fill()->getPercentage(), 3.f);

    at(t0, 3.8);
    EXPECT_NEAR(scene->fill()->getPercentage(), 50.f, 2.f);

    at(t0, 5.3 + eps);
    EXPECT_FLOAT_EQ(scene->fill()->getPercentage(), 100.f);
    EXPECT_FLOAT_EQ(scene->stream()->getScaleY(), 1.f);

    at(t0, 5.6 + eps);  // stream shrunk, bottle tilting back
    EXPECT_FLOAT_EQ(scene->stream()->getScaleY(), 0.f);
    EXPECT_LT(scene->pouringBottle()->getRotation(), 60.f);

    at(t0, 6.5 - eps);  // still pouring: Next hidden, touch off
    EXPECT_FALSE(scene->nextButton()->isVisible());
    EXPECT_FALSE(h.inputOn());
    EXPECT_EQ(SceneHarness::plays("particle_sparkle.mp3"), 0);

    at(t0, 6.5 + eps);
    EXPECT_TRUE(scene->nextButton()->isVisible());
    EXPECT_TRUE(h.inputOn());
    EXPECT_EQ(SceneHarness::plays("particle_sparkle.mp3"), 1);
    EXPECT_TRUE(scene->completionParticle()->isActive());
    EXPECT_EQ(scene->completionParticle()->getPosition(), scene->mold()->getPosition());
    EXPECT_LT(scene->pouringBottle()->getPositionX(), 0.f);  // gone to the left
    EXPECT_EQ(Candy_1_flv, 3);
}

struct TapCase {
    float dx, dy;
    bool chooses;
};

TEST_F(CandyView1Test, ALiftUnderTenPointsChoosesAndTenDoesNot) {
    const TapCase cases[] = {{9.9f, 0.f, true}, {10.f, 0.f, false}, {6.f, 7.9f, true}, {6.f, 8.f, false}};
    for (const TapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "lift " << c.dx << "," << c.dy);
        h.stop();  // a fresh launch and scene for each lift
        launch(kNoAds);
        enter();
        const zv::Vec2 start = bottle(1);
        h.down(start);
        h.frames(1);
        h.move(start + zv::Vec2(c.dx, c.dy));
        h.frames(1);
        h.up(start + zv::Vec2(c.dx, c.dy));
        EXPECT_EQ(Candy_1_flv, c.chooses ? 1 : 7);
        EXPECT_EQ(SceneHarness::plays("Tap-Battal.mp3"), c.chooses ? 1 : 0);
    }
}

TEST_F(CandyView1Test, ADragScrollsThePanelAndTheNextTapHitsWhatIsUnderTheFinger) {
    enter();
    const float before = scene->flavourPanel().scrollView()->getContentOffset().x;
    h.host().drag(560, 650, 160, 650, 0.5);  // a long move: scrolls, chooses nothing
    h.wait(0.3);
    EXPECT_EQ(Candy_1_flv, 7);
    const float after = scene->flavourPanel().scrollView()->getContentOffset().x;
    ASSERT_LT(after, before - 100.f);
    // Bottle 5 stood off screen at rest; the tap is tested against the moved content.
    ASSERT_TRUE(scene->flavourPanel().windowContains(bottle(5)));
    h.tap(bottle(5));
    EXPECT_EQ(Candy_1_flv, 5);
    EXPECT_EQ(scene->pouringBottle()->getPictureName(), "Candy_Botal_5.png");
}

TEST_F(CandyView1Test, ChosenBottleLeavesThePanelAndNoSecondPourStarts) {
    enter();
    const double t0 = tapBottle(1);
    at(t0, 7.0);
    ASSERT_TRUE(scene->nextButton()->isVisible());
    EXPECT_FALSE(scene->flavourPanel().item(1)->isVisible());
    for (int i = 2; i <= 12; ++i) EXPECT_TRUE(scene->flavourPanel().item(i)->isVisible()) << i;

    h.tap(bottle(3));  // free
    h.tap(bottle(1));  // the hidden one's place
    h.wait(1.0);
    EXPECT_EQ(Candy_1_flv, 1);
    EXPECT_EQ(SceneHarness::plays("Tap-Battal.mp3"), 1);
    EXPECT_EQ(scene->pouringBottle()->getPictureName(), "Candy_Botal_1.png");
    EXPECT_FALSE(isPoppupOpen);
}

TEST_F(CandyView1Test, NextTappedTwiceSchedulesOneNextView) {
    enter();
    const double t0 = tapBottle(1);
    at(t0, 7.0);
    const zv::Vec2 next = centreOf(scene->nextButton());

    h.tap(next);
    EXPECT_FALSE(h.inputOn());
    EXPECT_TRUE(scene->isScheduled("next_View"));
    EXPECT_EQ(SceneHarness::plays("tap button.mp3"), 1);
    h.wait(0.2);
    h.tap(next);  // the gate is closed: nothing reaches the scene
    EXPECT_EQ(SceneHarness::plays("tap button.mp3"), 1);

    h.wait(0.35);  // next_View has run: the fade to the fruit scene is on
    EXPECT_FALSE(scene->isScheduled("next_View"));
    h.wait(0.7);   // the fade is over; the fruit scene keeps its own opening gate
    EXPECT_FALSE(h.inputOn());
    h.wait(1.6);
    EXPECT_TRUE(h.inputOn());
    zv::Scene* running = zv::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_EQ(running->getChildren().front()->getName(), "Frute_View");
    EXPECT_EQ(h.layer<Candy_View_1>(), nullptr);
}

TEST_F(CandyView1Test, BackKeyDoesNothingWhileTheGateIsClosed) {
    enter();
    const double t0 = tapBottle(1);
    at(t0, 1.0);
    ASSERT_FALSE(h.inputOn());
    h.back();
    h.wait(1.5);
    EXPECT_EQ(h.layer<Candy_View_1>(), scene);
    EXPECT_EQ(zv::Director::getInstance()->getNextScene(), nullptr);

    // With the gate open the same key leaves for the loading screen.
    at(t0, 7.0);
    ASSERT_TRUE(h.inputOn());
    h.back();
    h.wait(1.0);
    EXPECT_EQ(h.layer<Candy_View_1>(), nullptr);
}

TEST_F(CandyView1Test, LockedBottleOpensThePopupAndStartsNothing) {
    enter();
    // The first launch's relock: even bottles locked, odd ones free.
    ASSERT_TRUE(scene->flavourPanel().isLocked(2));
    ASSERT_FALSE(scene->flavourPanel().isLocked(1));
    tapBottle(2);
    EXPECT_TRUE(isPoppupOpen);
    EXPECT_TRUE(scene->locks().isPopupOpen());
    EXPECT_EQ(scene->locks().pendingItem(), 2);
    EXPECT_EQ(Candy_1_flv, 7);
    EXPECT_EQ(SceneHarness::plays("Tap-Battal.mp3"), 0);
    EXPECT_FALSE(scene->flavourPanel().scrollView()->isTouchEnabled());
    EXPECT_FALSE(h.inputOn());
    // The popup: a dimmer and a layer at the game layer's place, both at z 250,
    // the layer scaling in from 0.
    zv::Layer* popup = scene->locks().popupLayer();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 250);
    EXPECT_EQ(popup->getPosition(), zv::Vec2(GameLayerPositionX, GameLayerPositionY));
    EXPECT_LT(popup->getScale(), 1.f);
    ASSERT_NE(scene->locks().dimmer(), nullptr);
    EXPECT_EQ(scene->locks().dimmer()->getLocalZOrder(), 250);
    EXPECT_EQ(scene->locks().dimmer()->getOpacity(), 170);
    EXPECT_EQ(scene->locks().watchButton()->getPosition(), zv::Vec2(190, 440));
    EXPECT_EQ(scene->locks().closeButton()->getPosition(), zv::Vec2(450, 440));
    h.wait(0.6);
    EXPECT_TRUE(h.inputOn());
    EXPECT_FLOAT_EQ(popup->getScale(), 1.f);
}

TEST_F(CandyView1Test, UnderABannerTheSquashedSceneStillTakesItsTaps) {
    h.stop();
    launch("");  // AdMob shows its banner: the scenes are squashed to make room
    h.wait(2.4);
    zv::Scene* running = zv::Director::getInstance()->getRunningScene();
    ASSERT_LT(running->getScaleY(), 1.f);
    EXPECT_FLOAT_EQ(zv::Store::getInstance()->getFloatForKey("AdScaleRatio"), running->getScaleY());
    h.tap(bottle(3));
    EXPECT_EQ(Candy_1_flv, 3);
    h.wait(7.0);
    ASSERT_TRUE(scene->nextButton()->isVisible());
    h.tap(centreOf(scene->nextButton()));
    EXPECT_TRUE(scene->isScheduled("next_View"));
}

}  // namespace

// The panel (and bottle 1 with it) stays wholly on the screen whatever the
// screen's shape, so the first bottle can always be reached.
class FlavourPanelOnScreens : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FlavourPanelOnScreens, FirstBottleRestsOnScreen) {
    SceneHarness h;
    scenetest::HarnessOptions options;
    options.width = GetParam().first;
    options.height = GetParam().second;
    options.ads = kNoAds;
    std::string error;
    ASSERT_TRUE(h.start(options, error)) << error;
    h.open(makeRecipeScene("Candy_View_1"));
    auto* scene = h.layer<Candy_View_1>();
    ASSERT_NE(scene, nullptr);
    h.wait(2.4);
    const zv::Rect panel = scene->flavourPanel().panel()->getBoundingBox();
    // The whole panel is on the screen: from its left edge where the picture
    // fills the screen, in the middle where the phone picture stands in.
    EXPECT_GE(panel.getMinX(), -0.5f);
    EXPECT_LE(panel.getMaxX(), ViewResolutionSize.width + 0.5f);
    EXPECT_NEAR(panel.getMidX(), ViewResolutionSize.width / 2.f, 0.5f);
    const zv::Vec2 first = centreOf(scene->flavourPanel().item(1));
    EXPECT_NEAR(first.x, panel.getMinX() + 50.f * ViewResolutionSize.width / 640.f, 0.5f);
    EXPECT_GT(first.x, 0.f);
    EXPECT_LT(first.x, ViewResolutionSize.width);
}

INSTANTIATE_TEST_SUITE_P(Screens, FlavourPanelOnScreens,
                         ::testing::Values(std::make_pair(640, 1136), std::make_pair(1080, 2340),
                                           std::make_pair(1536, 2048), std::make_pair(800, 1280),
                                           std::make_pair(600, 1024)));
