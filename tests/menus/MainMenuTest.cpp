// The main menu: the entrance timeline, the 5.1 s lock, the sound switch,
// Play (once), more apps, the title and the back key.

#include "MenuFixture.h"

#include "game/host/HostSettings.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/menus/Gallery.h"
#include "game/menus/Loading_Screen.h"
#include "game/menus/Main_Scrren.h"

using namespace menutest;
using M = Main_Scrren;

namespace {

// Runs the menu on the harness's virtual clock and checks what it shows, plays, stores and asks of
// the host. A test opens the scene, which starts the scene clock at zero, moves it forward with
// until() and taps where a node stands at that moment. Taps are ignored until 5.1 s, so tests that
// need a button first go to 5.2 s. Results are read from the nodes, the audio engine, the store
// and the host records.
class MainMenuTest : public MenuTest {
protected:
    // Start-up has to run before the scene is built. The pointer belongs to the layer of the
    // running scene, so it must not be used once another scene has replaced the menu.
    M* openMenu(Device device = {640, 1136}) {
        launch(device);
        show(M::createScene());
        return layer<M>();
    }
    // Looked up afresh on each call because the entrance moves and scales the nodes; call it after
    // until(), not before.
    zv::Vec2 centreOf(M::Item item) { return worldCentre(layer<M>()->node(item)); }
};

}  // namespace

TEST_F(MainMenuTest, NodesStartWhereTheEntranceBeginsAndTheMusicPlaysQuietly) {
    M* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // Both start outside a 640 x 1136 screen: the title above it (1500 > 1136), the candy box to
    // the right of it (1200 > 640).
    EXPECT_EQ(menu->node(M::Title)->getPosition(), zv::Vec2(306, 1500));
    EXPECT_EQ(menu->node(M::CandyBox)->getPosition(), zv::Vec2(1200, 610));
    for (M::Item zero : {M::Glow, M::Lolly, M::Play, M::Sound, M::MoreApps})
        EXPECT_EQ(menu->node(zero)->getScale(), 0.f) << M::kNodes[zero].name;
    EXPECT_EQ(menu->node(M::Sound)->getPictureName(), "mainscreen_Sound.png");
    EXPECT_EQ(menu->node(M::TopPart)->getPictureName(), "Main_up_part.png");
    EXPECT_FALSE(menu->sparkle()->isActive());
    EXPECT_EQ(menu->sparkle()->getGlobalZOrder(), 100.f);

    auto* audio = zv::AudioEngine::getInstance();
    EXPECT_EQ(audio->getMusic().file, "bg_sound.mp3");
    EXPECT_TRUE(audio->getMusic().playing);
    EXPECT_TRUE(audio->getMusic().loop);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.1f);
    EXPECT_TRUE(menu->isTouchLocked());
}

TEST_F(MainMenuTest, EntranceTimeline) {
    M* menu = openMenu();
    until(2.0);  // candy box: 0.5 s + 0.5 s wait + 1 s slide
    EXPECT_NEAR(menu->node(M::CandyBox)->getPositionX(), 322, 0.5);
    // The jingle is due at 0.5 s + 2 s = 2.5 s, so the checks sit 0.01 s either side of it.
    // until() only moves forward, which is why all checks here stay in time order.
    until(2.49);
    EXPECT_EQ(effectCount("tilte.mp3"), 0);
    until(2.51);  // title jingle 2 s into first_effect; the title has landed
    EXPECT_EQ(effectCount("tilte.mp3"), 1);
    EXPECT_NEAR(menu->node(M::Title)->getPositionY(), 975, 0.5);
    EXPECT_NEAR(menu->node(M::Glow)->getScale(), 1.0, 1e-4);  // grown at 2.5 s
    EXPECT_NEAR(menu->node(M::Lolly)->getScale(), 1.0, 1e-4);  // spun up at 2.0 s
    until(2.75);  // Play spins up from 2.5 s to 3.0 s: half way round at 2.75 s
    EXPECT_NEAR(menu->node(M::Play)->getRotation(), 180, 1.0) << "one full turn";
    until(3.0);  // the side buttons spin from 3.0 s
    EXPECT_NEAR(menu->node(M::Play)->getScale(), 1.0, 1e-4);
    EXPECT_NEAR(menu->node(M::Play)->getRotation(), 0, 1e-3) << "upright again";
    EXPECT_EQ(menu->node(M::Sound)->getScale(), 0.f);
    until(3.5);
    // The pulse keeps changing the scale, so the range of 0.89 to 1.01 accepts any point of it but
    // still rejects a button that has not grown.
    EXPECT_NEAR(menu->node(M::Sound)->getScale(), 0.95, 0.06);  // spun up, the idle pulse under way
    EXPECT_NEAR(menu->node(M::MoreApps)->getRotation(), 0, 1e-3);
    // Brackets the end of the lock at 5.1 s from both sides, so a lock that is too short fails as
    // well as one that is too long.
    until(5.09);
    EXPECT_TRUE(menu->isTouchLocked());
    until(5.11);
    EXPECT_FALSE(menu->isTouchLocked());
}

// One turn in 5 s is 72 degrees a second: 180 at 2.5 s, 360 at 5 s and 450 at 6.25 s, which fmod
// brings back to 90.
TEST_F(MainMenuTest, GlowTurnsOnceEveryFiveSeconds) {
    M* menu = openMenu();
    until(2.5);
    EXPECT_NEAR(menu->node(M::Glow)->getRotation(), 180, 1.0);
    until(5.0);
    EXPECT_NEAR(std::fmod(menu->node(M::Glow)->getRotation(), 360.f), 0, 1.0);
    until(6.25);
    EXPECT_NEAR(std::fmod(menu->node(M::Glow)->getRotation(), 360.f), 90, 1.0);
}

TEST_F(MainMenuTest, EveryTapIsIgnoredDuringTheFirstFivePointOneSeconds) {
    M* menu = openMenu();
    until(4.0);  // every button is on screen by now
    // The title is tapped too, but its jingle is not counted below because the entrance has
    // already played it once.
    for (M::Item item : {M::Sound, M::Play, M::MoreApps, M::Title}) tap(centreOf(item));
    until(5.05);
    // A last try 0.05 s before the lock ends; had any tap been kept for later, the counts below
    // would show it.
    tap(centreOf(M::Sound));
    EXPECT_TRUE(isMusicOn);
    EXPECT_EQ(menu->pendingAction(), 0);
    EXPECT_EQ(effectCount("tap button.mp3"), 0);
    EXPECT_EQ(effectCount("particle_sparkle.mp3"), 0);
    EXPECT_EQ(hostCalls("isConnected"), 0) << "more apps was not asked";
}

TEST_F(MainMenuTest, SoundButtonSwitchesMusicAndEffectsTogether) {
    M* menu = openMenu();
    auto* audio = zv::AudioEngine::getInstance();
    until(5.2);
    tap(centreOf(M::Sound));
    EXPECT_FALSE(isMusicOn);
    EXPECT_FALSE(isSoundOn);
    // The default of true makes a key that was never written fail the check, so this proves that
    // the tap stored the value.
    EXPECT_FALSE(store().getBoolForKey("isMusicOn", true));
    EXPECT_FALSE(store().getBoolForKey("isSoundOn", true));
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.f);
    EXPECT_EQ(menu->node(M::Sound)->getPictureName(), "mainscreen_Sound_off.png");
    EXPECT_EQ(effectCount("tap button.mp3"), 1);

    tap(centreOf(M::Sound));  // within the 0.8 s lock: ignored
    EXPECT_FALSE(isMusicOn);

    // The ignored tap must not have switched anything, so the next accepted one turns the sound on
    // again.
    wait(0.8);
    tap(centreOf(M::Sound));
    EXPECT_TRUE(isMusicOn);
    EXPECT_TRUE(isSoundOn);
    EXPECT_TRUE(store().getBoolForKey("isMusicOn"));
    EXPECT_TRUE(store().getBoolForKey("isSoundOn"));
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f) << "the switch's volume, not the menu's 0.1";
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.6f);
    EXPECT_EQ(menu->node(M::Sound)->getPictureName(), "mainscreen_Sound.png");
}

TEST_F(MainMenuTest, OpensWithTheOffPictureAndSilentMusicWhenSoundIsOff) {
    launch();
    // launch() is called on its own here because the switches must be set after start-up but
    // before the scene is built, and openMenu() leaves no gap between the two.
    GameApplication::setMusicStatus(0);
    GameApplication::setSoundStatus(0);
    show(M::createScene());
    EXPECT_EQ(layer<M>()->node(M::Sound)->getPictureName(), "mainscreen_Sound_off.png");
    EXPECT_EQ(zv::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.f);
}

TEST_F(MainMenuTest, PlayTappedTwiceStartsOneTransitionToTheLoadingScreen) {
    M* menu = openMenu();
    until(5.2);
    // Taken once so that both taps land on the same point whatever the button does after the
    // first.
    const zv::Vec2 play = centreOf(M::Play);
    tap(play);
    wait(0.1);
    tap(play);
    EXPECT_EQ(effectCount("particle_sparkle.mp3"), 1);
    EXPECT_EQ(menu->pendingAction(), 1);
    EXPECT_TRUE(menu->sparkle()->isActive());
    EXPECT_EQ(menu->sparkle()->getPosition(), menu->node(M::Play)->getPosition());

    // The tap at 5.2 s plus 1 s gives 6.2 s; one more frame of 1/60 s lets the scene change take
    // effect.
    until(6.2 + 1.0 / 60);  // Go_Effect 1 s after the tap
    ASSERT_TRUE(inFade());
    Loading_Screen* loading = layer<Loading_Screen>();
    ASSERT_NE(loading, nullptr);
    // A transition from the second tap would be due 0.1 s after the first one. This wait covers
    // that moment as well as the fade, and a second loading screen would show as a different
    // pointer.
    wait(0.6);
    EXPECT_FALSE(inFade());
    EXPECT_EQ(layer<Loading_Screen>(), loading) << "no second transition followed";
    EXPECT_TRUE(inputEnabled());
}

TEST_F(MainMenuTest, TheSoundButtonWinsWhereItOverlapsAnotherTarget) {
    M* menu = openMenu();
    until(5.2);
    // Puts Play exactly under the sound button, so a single tap hits both targets and only the
    // order in which the menu asks them decides.
    menu->node(M::Play)->setPosition(menu->node(M::Sound)->getPosition());
    tap(centreOf(M::Sound));
    EXPECT_FALSE(isMusicOn);
    EXPECT_EQ(menu->pendingAction(), 0);
    EXPECT_EQ(effectCount("particle_sparkle.mp3"), 0);
}

TEST_F(MainMenuTest, MoreAppsOpensTheDeveloperPageOnlineAndTellsOffline) {
    openMenu();
    until(5.2);
    tap(centreOf(M::MoreApps));
    EXPECT_EQ(effectCount("tap button.mp3"), 1);
    EXPECT_TRUE(zv::System::getOpenedURLs().empty()) << "a grown-up answers first";
    ASSERT_TRUE(answerGate());
    ASSERT_EQ(zv::System::getOpenedURLs().size(), 1u);
    EXPECT_EQ(zv::System::getOpenedURLs()[0].url, host_settings::kDeveloperPage);
    EXPECT_EQ(hostCalls("showNetworkErrorMessage"), 0);

    // Tap, 0.1 s, close, 0.3 s: the third tap comes about 0.4 s after the second and falls within
    // the lock. The 0.8 s wait further down brings it to about 1.2 s, past the lock.
    wait(0.5);
    tap(centreOf(M::MoreApps));
    wait(0.1);
    ParentalGate::close();
    wait(0.3);
    tap(centreOf(M::MoreApps));  // locked for 1 s after that tap
    EXPECT_FALSE(ParentalGate::isOpen());

    wait(0.8);
    // Offline the message comes at once, with no gate to answer, and the count of opened pages
    // stays at the one from before.
    hostActivity().online = false;
    tap(centreOf(M::MoreApps));
    EXPECT_EQ(zv::System::getOpenedURLs().size(), 1u);
    EXPECT_EQ(hostCalls("showNetworkErrorMessage"), 1);
}

TEST_F(MainMenuTest, TitlePlaysItsJingleAndLocksForTwoPointSixSeconds) {
    M* menu = openMenu();
    until(5.2);
    // The entrance played the same jingle at 2.5 s; without this the count would be 2.
    clearEffects();
    tap(centreOf(M::Title));
    EXPECT_EQ(effectCount("tilte.mp3"), 1);
    EXPECT_TRUE(menu->isTouchLocked());
    until(5.2 + 2.55);
    EXPECT_TRUE(menu->isTouchLocked());
    until(5.2 + 2.65);
    EXPECT_FALSE(menu->isTouchLocked());
}

TEST_F(MainMenuTest, BackKeyAsksTheHostForItsExitDialogAtAnyTime) {
    openMenu();
    // Pressed while touches are still locked: the lock holds back taps but not the back key.
    back();
    EXPECT_EQ(hostCalls("showExitPop"), 1);
    until(6.0);
    back();
    EXPECT_EQ(hostCalls("showExitPop"), 2);
    EXPECT_NE(layer<M>(), nullptr);
}

TEST_F(MainMenuTest, TabletsUseTheWideTopPartAndProportionalPlaces) {
    M* menu = openMenu({1536, 2048});
    EXPECT_EQ(menu->node(M::TopPart)->getPictureName(), "Main_up_part_IPD.png");
    // The height stays 1136 design units, so a 1536 x 2048 screen is 1136 x 1536 / 2048 = 852
    // wide. Only x is stretched by 852 / 640; y keeps its value.
    EXPECT_NEAR(menu->node(M::Play)->getPositionX(), 317 * 852.0 / 640, 0.01);
    EXPECT_NEAR(menu->node(M::Play)->getPositionY(), 252, 0.01);
}

TEST_F(MainMenuTest, TapsFindTheirButtonsInASceneSquashedForABanner) {
    launch();
    // Has to be stored before createScene(), and after launch(), which sets up the store.
    store().setFloatForKey("AdScaleRatio", 0.9f);
    store().flush();
    show(M::createScene());
    ASSERT_FLOAT_EQ(runningScene()->getScaleY(), 0.9f);
    until(5.2);
    M* menu = layer<M>();
    // Where the finger goes on the squashed screen: above the unsquashed
    // place of a button near the bottom.
    const zv::Vec2 play = centreOf(M::Play);
    // Shrinking towards a point higher up lifts a button near the bottom; a tap at the unscaled
    // position would test the wrong place.
    EXPECT_GT(play.y, menu->node(M::Play)->getPositionY());
    tap(play);
    EXPECT_EQ(menu->pendingAction(), 1);
}

TEST_F(MainMenuTest, TheGalleryButtonSpinsUpWithTheOthersAndOpensTheGallery) {
    M* menu = openMenu();
    EXPECT_EQ(menu->node(M::GalleryButton)->getScale(), 0.f);
    tap(centreOf(M::GalleryButton));  // locked until 5.1 s
    until(5.2);
    EXPECT_NEAR(menu->node(M::GalleryButton)->getScale(), 1.0, 1e-3);
    tap(centreOf(M::GalleryButton));
    EXPECT_EQ(effectCount("tap button.mp3"), 1);
    // Play is well past the entrance lock here, so only the gallery tap just before can be what
    // holds it back.
    tap(centreOf(M::Play));
    EXPECT_EQ(effectCount("particle_sparkle.mp3"), 0) << "the menu is being left";
    wait(1.6);
    EXPECT_NE(layer<Gallery>(), nullptr);
}
