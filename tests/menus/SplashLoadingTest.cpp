// The splash and the loading screen: their timelines, their pictures and
// where the bar stands on short and tall screens.

#include "MenuFixture.h"

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/menus/Level_Screen.h"
#include "game/menus/Loading_Screen.h"
#include "game/menus/Main_Scrren.h"
#include "game/menus/SplashScreen.h"

using namespace menutest;

namespace {
// Checks the timed scenes that lead into the game: the splash, which gives way to the main menu,
// and the loading screen, which gives way to the level select. Each test launches, shows its scene
// where needed, and moves the clock with until(), whose argument is a moment on the timeline and
// not a duration. Pairs such as 2.49 and 2.51 bracket an event from both sides. Plug-in and ad
// activity is read from the recorded host calls.
class SplashTest : public MenuTest {};
class LoadingTest : public MenuTest {};
}  // namespace

TEST_F(SplashTest, ShowsTheStudioPictureThenTheMenuAfterTwoAndAHalfSeconds) {
    launch();
    SplashScreen* splash = layer<SplashScreen>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->picture()->getPictureName(), "Default2.png");
    EXPECT_EQ(splash->picture()->getPosition(), zv::Vec2(320, 568));

    until(2.49);
    EXPECT_NE(layer<SplashScreen>(), nullptr);
    // The plug-ins must not start while the splash is still up. The same count is 1 right after
    // the menu has appeared.
    EXPECT_EQ(hostCalls("admob.init"), 0);

    until(2.51);
    EXPECT_NE(layer<Main_Scrren>(), nullptr) << "no fade: the menu is the running scene at once";
    EXPECT_FALSE(inFade());
    // The plug-ins were started, then loaded: the banner walk ran (no network
    // has a banner here, so it went on to the host's networks).
    EXPECT_EQ(hostCalls("admob.init"), 1);
    EXPECT_EQ(hostCalls("unity.init"), 1);
    EXPECT_EQ(hostCalls("appLovinBannerLoad"), 1);
}

// Input arrives both at the start and at one second. The splash must neither end early nor run
// longer for it, so the same two moments bracket the change as in the undisturbed run.
TEST_F(SplashTest, TapsAndTheBackKeyChangeNothing) {
    launch();
    tap(320, 568);
    back();
    until(1.0);
    tap(100, 100);
    back();
    EXPECT_NE(layer<SplashScreen>(), nullptr);
    until(2.49);
    EXPECT_NE(layer<SplashScreen>(), nullptr);
    until(2.51);
    EXPECT_NE(layer<Main_Scrren>(), nullptr);
    // A back key kept until the menu was up could have opened the exit question there; none was
    // asked for.
    EXPECT_EQ(hostCalls("showExitPop"), 0);
}

TEST_F(LoadingTest, FillsForThreeSecondsAsksForAnAdAtTwoPointSevenThenOpensTheLevelSelect) {
    launch();
    show(Loading_Screen::createScene());
    Loading_Screen* loading = layer<Loading_Screen>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->background()->getPictureName(), "SP_Bg.png");
    EXPECT_EQ(loading->barFrame()->getPictureName(), "SP_Loading_Back.png");
    zv::ProgressTimer* bar = loading->bar();
    EXPECT_EQ(bar->getPictureName(), "SP_Loading_Progress.png");
    EXPECT_EQ(bar->getType(), zv::ProgressTimer::Type::BAR);
    // The midpoint on the left edge and a change rate in x only make the bar grow from left to
    // right at its full height.
    EXPECT_EQ(bar->getMidpoint(), zv::Vec2(0.f, 0.5f));
    EXPECT_EQ(bar->getBarChangeRate(), zv::Vec2(1.f, 0.f));
    EXPECT_EQ(bar->getLocalZOrder(), 10);
    EXPECT_EQ(loading->barFrame()->getLocalZOrder(), 10);

    // Half of the three seconds gives 50 percent. The margin of 1 allows for the frame on which
    // the clock stops.
    until(1.5);
    EXPECT_NEAR(bar->getPercentage(), 50.f, 1.0f);
    // The total of all host records is compared, not one call by name, so any request to the host
    // between 1.5 s and 2.69 s fails the test.
    const size_t before = Host::records().size();
    until(2.69);
    EXPECT_EQ(Host::records().size(), before) << "no ad request before 2.7 s";
    until(2.71);  // the interstitial walk asked the host networks
    // Either network may be the one asked, so only the sum of the two counts is checked.
    EXPECT_GT(hostCalls("showApplovinFullAd") + hostCalls("showStartAppFullAd"), 0);
    EXPECT_NE(layer<Loading_Screen>(), nullptr);
    until(2.99);
    EXPECT_NE(layer<Loading_Screen>(), nullptr);
    until(3.01);
    EXPECT_NE(layer<Level_Screen>(), nullptr);
    EXPECT_FALSE(inFade()) << "the level select follows without a fade";
}

TEST_F(LoadingTest, TheLevelSelectOpensOnTimeWhileTheInterstitialIsStillShowing) {
    // Set before launch(), so the game starts with ads available.
    withAds = true;
    launch();
    show(Loading_Screen::createScene());
    until(2.75);
    // Without a card on screen the rest would prove nothing, so the test stops here if none is
    // shown.
    ASSERT_TRUE(TestAdOverlay::isCardShowing()) << "an interstitial was shown at 2.7 s";
    until(3.01);
    EXPECT_NE(layer<Level_Screen>(), nullptr);
    // The ad outlives the scene that asked for it: the change at 3 s neither waits for the card
    // nor closes it.
    EXPECT_TRUE(TestAdOverlay::isCardShowing());
}

TEST_F(LoadingTest, IgnoresTouchesAndTheBackKey) {
    launch();
    show(Loading_Screen::createScene());
    // Taps on the bar and back keys are repeated every half second, the clock reaching 0.5, 1.0
    // and so on up to 2.5 s. The loading must still end at 3 s.
    for (int i = 0; i < 5; ++i) {
        tap(320, 186);
        back();
        until(0.5 * (i + 1));
    }
    EXPECT_NE(layer<Loading_Screen>(), nullptr);
    until(2.99);
    EXPECT_NE(layer<Loading_Screen>(), nullptr);
    until(3.01);
    EXPECT_NE(layer<Level_Screen>(), nullptr);
}

TEST_F(LoadingTest, OpeningClearsALeftoverRateFlag) {
    launch();
    // Raised after launch(), so only opening the loading screen can be what lowers it.
    isReviewRunning = true;
    show(Loading_Screen::createScene());
    EXPECT_FALSE(isReviewRunning);
}

// One expected point serves both the bar and its frame, because the fill has to lie exactly on the
// frame.
struct BarCase {
    Device device;
    zv::Vec2 expected;
};

class LoadingBarPlace : public MenuTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(LoadingBarPlace, BarAndFrameStandTogether) {
    launch(GetParam().device);
    show(Loading_Screen::createScene());
    Loading_Screen* loading = layer<Loading_Screen>();
    ASSERT_NE(loading, nullptr);
    // The casts give both entries the same type, which a braced list in a range-for needs.
    for (zv::Node* n : {static_cast<zv::Node*>(loading->barFrame()), static_cast<zv::Node*>(loading->bar())}) {
        EXPECT_NEAR(n->getPositionX(), GetParam().expected.x, 0.01);
        EXPECT_NEAR(n->getPositionY(), GetParam().expected.y, 0.01);
    }
}

// On the tall screen the visible width stays 640, so x stays 328 and only y moves. On the wide one
// x keeps its share of the width: 328 / 640 = 0.5125, and 0.5125 * 852 = 436.65.
INSTANTIATE_TEST_SUITE_P(Screens, LoadingBarPlace,
                         ::testing::Values(BarCase{{640, 1136}, {328, 186}},
                                           BarCase{{1080, 2340}, {328, 307.38f}},
                                           // wide: 852 x 1136 visible, no vertical shift
                                           BarCase{{1536, 2048}, {436.65f, 186}}));
