// The settings panel in a recipe scene: its place, unfolding and folding, the
// level button, the sound switch, the screenshot share (refused while one
// runs, recovered when the capture fails), the back key and penal_open.

#include "MenuFixture.h"

#include <filesystem>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "game/scenes/SceneTable.h"
#include "game/menus/Loading_Screen.h"
#include "game/menus/RatePopup.h"
#include "game/scenes/RecipeStandIn.h"
#include "game/menus/SettingPanel.h"
#include "game/host/CommanBridge.h"

using namespace menutest;
using SP = SettingPanel;

namespace {

// Reaches the panel through the recipe scene that owns it, as the game does, and works its buttons
// by touch. Button 1 folds and unfolds, 2 leaves for the loading screen, 3 switches sound and 4
// shares.
class SettingPanelTest : public MenuTest {
protected:
    // Returns null if the recipe scene did not come up. Drawing is off by default, so captures
    // fail unless a test asks for a renderer.
    SP* open(Device device = {640, 1136}, bool draw = false) {
        launch(device, draw);
        show(RecipeStandIn::createScene("Candy_View_2"));
        RecipeStandIn* scene = layer<RecipeStandIn>();
        return scene ? static_cast<SP*>(scene->settingPanel()) : nullptr;
    }
    void press(SP* panel, int i) { tap(worldCentre(panel->button(i))); }
    // The full second matters: button 1 ignores a second tap within that time and button 2 needs
    // half a second before it can be pressed. Clearing the effects drops the two tap sounds of
    // unfolding, so later counts start from zero.
    SP* unfolded() {
        SP* panel = open();
        press(panel, 1);
        wait(1.0);
        clearEffects();
        return panel;
    }
};

}  // namespace

// The y expected for one screen; x is -330 on all of them and is checked in the test itself.
struct PlaceCase {
    Device device;
    float y;
};
class SettingPanelPlace : public SettingPanelTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(SettingPanelPlace, StandsInTheTopLeftCornerOfTheScene) {
    SP* panel = open(GetParam().device);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 100);
    EXPECT_NEAR(panel->getPositionX(), -330, 0.01);
    EXPECT_NEAR(panel->getPositionY(), GetParam().y, 0.01);
}
// Only the tall screen moves the panel. At a width of 640, 1080x2340 is 2340 * 640 / 1080 =
// 1386.6667 high, so y becomes 570 * 1386.6667 / 1136 + 45, about 740.8.
INSTANTIATE_TEST_SUITE_P(Screens, SettingPanelPlace,
                         ::testing::Values(PlaceCase{{640, 1136}, 570}, PlaceCase{{1080, 2340}, 570 * 1386.6667f / 1136 + 45},
                                           PlaceCase{{1536, 2048}, 570}));

TEST_F(SettingPanelTest, StartsFoldedWithOnlyTheSettingsButton) {
    SP* panel = open();
    EXPECT_EQ(panel->openFlag(), 0);
    EXPECT_EQ(panel->layout(), 2);
    EXPECT_FALSE(isReviewRunning);
    for (int i = 1; i <= 4; ++i) {
        zv::MenuItemImage* b = panel->button(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getTag(), 100 + i);
        // Folded, all four buttons lie on the same point; visibility and the enabled state are
        // what keep 2 to 4 out of the way.
        EXPECT_EQ(b->getPosition(), zv::Vec2(384, 512));
        EXPECT_EQ(b->isVisible(), i == 1);
        EXPECT_EQ(b->isEnabled(), i == 1);
        EXPECT_EQ(b->getPictureName(), i == 3 ? "setting_3.png" : "setting_" + std::to_string(i) + ".png");
    }
}

TEST_F(SettingPanelTest, CreationClearsALeftoverRateFlag) {
    launch();
    // Raised after launch, so only the creation of the scene with its panel is left to clear it.
    isReviewRunning = true;
    show(RecipeStandIn::createScene("Candy_View_2"));
    EXPECT_FALSE(isReviewRunning);
}

TEST_F(SettingPanelTest, UnfoldsToTheRightAndFoldsBack) {
    SP* panel = open();
    press(panel, 1);
    EXPECT_EQ(panel->openFlag(), 1);
    EXPECT_EQ(effectCount("tap button.mp3"), 2) << "the button's tap and the unfold's";
    wait(0.4);
    // The step between buttons is the width of button 2's picture, read here so that new artwork
    // does not break the test. Button 2 ends at 384 + w and button 4 at 384 + 3w.
    const float w = panel->button(2)->getContentSize().width;
    for (int i = 2; i <= 4; ++i) {
        EXPECT_TRUE(panel->button(i)->isVisible());
        EXPECT_NEAR(panel->button(i)->getPositionX(), 384 + (i - 1) * w, 0.01) << i;
        EXPECT_EQ(panel->button(i)->getPositionY(), 512);
    }
    // With the 0.4 s before it this makes 1.1 s, enough for button 1 to accept the folding tap.
    wait(0.7);
    press(panel, 1);
    EXPECT_EQ(panel->openFlag(), 0);
    // Folding disables the buttons at once but hides them only when they are back in place, so a
    // tap on a moving button finds nothing to press.
    for (int i = 2; i <= 4; ++i) EXPECT_FALSE(panel->button(i)->isEnabled());
    wait(0.4);
    for (int i = 2; i <= 4; ++i) {
        EXPECT_FALSE(panel->button(i)->isVisible());
        EXPECT_EQ(panel->button(i)->getPosition(), zv::Vec2(384, 512));
    }
}

TEST_F(SettingPanelTest, ButtonOneIgnoresASecondTapWithinOneSecond) {
    SP* panel = open();
    press(panel, 1);
    wait(0.5);
    press(panel, 1);
    EXPECT_EQ(panel->openFlag(), 1);
    // The second is counted from the first tap. If the ignored tap restarted it, this press would
    // come only about half a second later and be refused too.
    wait(0.5);
    press(panel, 1);
    EXPECT_EQ(panel->openFlag(), 0);
}

TEST_F(SettingPanelTest, LevelButtonWaitsHalfASecondAfterUnfoldingThenLeavesForTheLoadingScreen) {
    SP* panel = open();
    press(panel, 1);
    wait(0.3);
    press(panel, 2);  // 0.32 s after unfolding: still disabled
    wait(1.0);
    EXPECT_NE(layer<RecipeStandIn>(), nullptr);

    press(panel, 2);
    // Choosing the level button also shuts off the sound button, so nothing else can be started in
    // the half second before the scene changes.
    EXPECT_FALSE(panel->button(3)->isEnabled());
    // The pair of waits brackets the delay: the recipe is still there after 0.45 s and gone by
    // 0.55 s.
    wait(0.45);
    EXPECT_NE(layer<RecipeStandIn>(), nullptr);
    wait(0.1);
    EXPECT_NE(layer<Loading_Screen>(), nullptr);
    EXPECT_FALSE(inFade()) << "no transition";
}

TEST_F(SettingPanelTest, SoundOffAndOnAgain) {
    SP* panel = unfolded();
    auto* audio = zv::AudioEngine::getInstance();
    press(panel, 3);
    // The tap is heard when switching off, so this count is 1; it must still be 1 after switching
    // on again.
    EXPECT_EQ(effectCount("tap button.mp3"), 1);
    EXPECT_FALSE(isMusicOn);
    EXPECT_FALSE(isSoundOn);
    // The default passed is true, so a setting that was never written would fail here instead of
    // passing as off.
    EXPECT_FALSE(store().getBoolForKey("isMusicOn", true));
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.f);
    EXPECT_EQ(panel->button(3)->getPictureName(), "Setting_3_off.png");

    press(panel, 3);  // disabled for 0.3 s
    EXPECT_FALSE(isMusicOn);

    wait(0.4);
    press(panel, 3);
    EXPECT_EQ(effectCount("tap button.mp3"), 1) << "switching on plays no tap";
    EXPECT_TRUE(isMusicOn);
    EXPECT_TRUE(isSoundOn);
    EXPECT_TRUE(store().getBoolForKey("isSoundOn"));
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    // The two channels return to different levels, music to full and effects to 0.6.
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.6f);
    EXPECT_EQ(panel->button(3)->getPictureName(), "setting_3.png");
}

TEST_F(SettingPanelTest, OpensWithTheOffPictureWhenMusicIsOff) {
    launch();
    // Must come before the scene is shown, since the panel picks its sound picture when it is
    // built.
    GameApplication::setMusicStatus(0);
    show(RecipeStandIn::createScene("Candy_View_2"));
    EXPECT_EQ(static_cast<SP*>(layer<RecipeStandIn>()->settingPanel())->button(3)->getPictureName(), "Setting_3_off.png");
}

TEST_F(SettingPanelTest, AFailedCaptureShowsThePanelAgainAndLetsThePlayerRetry) {
    // No renderer in this run: every capture fails.
    SP* panel = unfolded();
    // Sets up a scene squeezed to 0.9 of its height. Sharing has to put it at full height for the
    // capture and afterwards bring back 0.9, even when the capture fails.
    store().setFloatForKey("AdScaleRatio", 0.9f);
    store().flush();
    runningScene()->setScaleY(0.9f);
    press(panel, 4);
    EXPECT_EQ(hostCalls("showLoadingBar"), 0) << "the gate comes first";
    // The checks that follow look at the state in the middle of a share: loading bar up, panel
    // hidden, scene at full height. The finger is lifted only after them, and the frames run next
    // let the capture fail.
    ASSERT_TRUE(answerGate(true, true));
    EXPECT_EQ(hostCalls("showLoadingBar"), 1);
    EXPECT_TRUE(isShareRunning);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(runningScene()->getScaleY(), 1.f);

    liftFinger();
    frames(2);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FLOAT_EQ(runningScene()->getScaleY(), 0.9f);
    EXPECT_FALSE(isShareRunning);
    // A failed capture never reaches the host's share call.
    EXPECT_EQ(hostCalls("sharePhoto"), 0);

    wait(0.4);
    press(panel, 4);
    ASSERT_TRUE(answerGate());
    EXPECT_EQ(hostCalls("showLoadingBar"), 2) << "a second try is possible";
}

TEST_F(SettingPanelTest, ShareIsRefusedWhileOneRuns) {
    SP* panel = unfolded();
    isShareRunning = true;
    press(panel, 4);
    EXPECT_EQ(hostCalls("showLoadingBar"), 0);
    // No tap sound either: the refusal comes before the button does anything.
    EXPECT_EQ(effectCount("tap button.mp3"), 0);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(SettingPanelTest, SharesTheCapturedPictureAndWaitsForTheHost) {
    launch({640, 1136}, true);
    if (!host().isDrawing()) GTEST_SKIP() << "no offscreen GL here: captures cannot be made";
    show(RecipeStandIn::createScene("Candy_View_2"));
    auto* panel = static_cast<SP*>(layer<RecipeStandIn>()->settingPanel());
    press(panel, 1);
    wait(1.0);
    press(panel, 4);
    EXPECT_TRUE(panel->isVisible()) << "nothing happens before a grown-up answers";
    ASSERT_TRUE(answerGate(true, true));
    EXPECT_FALSE(panel->isVisible());
    liftFinger();
    frames(3);
    EXPECT_TRUE(panel->isVisible());
    const auto shares = hostRecords("sharePhoto");
    ASSERT_EQ(shares.size(), 1u);
    ASSERT_EQ(shares[0].args.size(), 1u);
    EXPECT_EQ(std::filesystem::path(shares[0].args[0]).filename(), "Saved_Image.png");
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "Saved_Image.png"));
    EXPECT_EQ(runningScene()->getScaleY(), 1.f);
    // Taking the picture is only half of a share. The flag stays up after the panel is back, which
    // is why the next press leaves the loading bar count at 1.
    EXPECT_TRUE(isShareRunning) << "until the host says the share is done";

    wait(0.4);
    press(panel, 4);
    EXPECT_EQ(hostCalls("showLoadingBar"), 1);

    // Stands for the host reporting that its share has ended. The flag is checked after one more
    // frame, and only then is a new share accepted.
    HostCallbacks::saveShareCallback();
    frames(1);
    EXPECT_FALSE(isShareRunning);
    press(panel, 4);
    ASSERT_TRUE(answerGate());
    EXPECT_EQ(hostCalls("showLoadingBar"), 2);
}

TEST_F(SettingPanelTest, BackKeyLeavesForTheLoadingScreenWithAFade) {
    open();
    back();
    frames(1);
    // Unlike the level button, which changes scene without a transition, the back key fades, and
    // the loading screen can already be found while the fade runs.
    EXPECT_TRUE(inFade());
    EXPECT_NE(layer<Loading_Screen>(), nullptr);
}

TEST_F(SettingPanelTest, BackKeyDoesNothingWhileTheRewardPopupIsOpen) {
    SP* panel = unfolded();
    // One flag holds off both the back key and the panel's buttons. The wait is longer than the
    // level button's half second, so a delayed departure would be caught.
    isPoppupOpen = true;
    back();
    press(panel, 2);
    press(panel, 3);
    wait(1.0);
    EXPECT_NE(layer<RecipeStandIn>(), nullptr);
    EXPECT_TRUE(isMusicOn);
    EXPECT_EQ(effectCount("tap button.mp3"), 0);
}

TEST_F(SettingPanelTest, BackKeyOnlyClosesTheRatePopup) {
    open();
    CommanBridge::getInstance()->showReviewPopUp();
    ASSERT_NE(runningScene()->getChildByName("RatePopup"), nullptr);
    back();
    EXPECT_EQ(runningScene()->getChildByName("RatePopup"), nullptr);
    // Long enough for a scene change to show itself and for isReviewRunning, which falls a little
    // after the popup goes, to be cleared.
    wait(1.0);
    EXPECT_NE(layer<RecipeStandIn>(), nullptr);
    EXPECT_FALSE(isReviewRunning);
}

TEST_F(SettingPanelTest, NothingReactsWhileTheTouchGateIsClosed) {
    SP* panel = unfolded();
    // The dispatcher is shared by everything under the director, so closing it stops keys as well
    // as taps. It is opened again at the end, as later input depends on it.
    zv::Director::getInstance()->getEventDispatcher()->setEnabled(false);
    back();
    press(panel, 1);
    press(panel, 3);
    wait(1.0);
    EXPECT_EQ(panel->openFlag(), 1);
    EXPECT_TRUE(isMusicOn);
    EXPECT_NE(layer<RecipeStandIn>(), nullptr);
    zv::Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

TEST_F(SettingPanelTest, PenalOpenUnfoldsAndPulsesTheLevelButton) {
    SP* panel = open();
    panel->penal_open();
    EXPECT_EQ(panel->openFlag(), 1);
    // On a folded panel the pulse waits one second. Level button scale is exactly 1 at 0.95 s,
    // below 1 at 1.15 s, and does not sink under 0.9 after that.
    wait(0.95);
    EXPECT_EQ(panel->button(2)->getScale(), 1.f);
    wait(0.2);  // the pulse began at 1 s
    EXPECT_LT(panel->button(2)->getScale(), 1.f);
    wait(0.5);
    EXPECT_GT(panel->button(2)->getScale(), 0.9f);
}

TEST_F(SettingPanelTest, PenalOpenOnAnOpenPanelOnlyStartsThePulse) {
    SP* panel = unfolded();
    const zv::Vec2 at = panel->button(3)->getPosition();
    panel->penal_open();
    EXPECT_EQ(effectCount("tap button.mp3"), 1);
    EXPECT_EQ(panel->openFlag(), 1);
    // An open panel has nothing to unfold, so the pulse starts without the one-second wait and is
    // visible after 0.25 s.
    wait(0.25);
    EXPECT_LT(panel->button(2)->getScale(), 1.f);
    EXPECT_EQ(panel->button(3)->getPosition(), at);
    EXPECT_TRUE(panel->button(2)->isEnabled()) << "not disabled again";
    panel->penal_open();  // a second call keeps one pulse
    wait(0.6);
    // 0.9 is the bottom of a single pulse; the small allowance is for float rounding.
    EXPECT_GE(panel->button(2)->getScale(), 0.9f - 1e-4f);
}
