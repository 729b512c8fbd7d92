/*
 * Takes the game from process start to its first scene, and quiets and revives it around a stay in
 * the background. The constructor wires the game; applicationDidFinishLaunching then fits the
 * screen, brings the store up to date, copies its values into globals and runs the first scene.
 * The order matters, because the restore steps read keys that the first-launch defaults and the
 * daily check may just have written. Values that must agree after a kill are written together and
 * flushed once.
 */
#include "game/app/GameApplication.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Store.h"
#include "engine/services/TextureCache.h"
#include "game/app/GameWiring.h"
#include "game/app/ScreenFit.h"
#include "game/core/Globals.h"
#include "game/core/SoundSwitches.h"
#include "game/core/StoreKeys.h"
#include "game/gallery/TreatGallery.h"

#if __has_include("game/menus/SplashScreen.h")
#include "game/menus/SplashScreen.h"
// Defined only when the splash header exists; it switches both the picture prefetch in the
// constructor and the scene that createFirstScene returns.
#define ZV_HAVE_SPLASH 1
#endif

namespace {

GameApplication* g_app = nullptr;

constexpr int kLevels = 8;
constexpr int kStarsPerLevel = 10;
constexpr int kLockNumbersTo = 20;    // single-number lock keys: 0..20
constexpr int kLockGroups = 6;        // grouped lock keys: group 1..6
constexpr int kLockItemsPerGroup = 10;  // item 1..10

zv::Store* store() { return zv::Store::getInstance(); }

// This setter and the two below flush on each call. Values that must reach the file together are
// therefore set on the store directly and flushed once, as writeFirstLaunchDefaults and dailyCheck
// do.
void setBool(const char* key, bool v) {
    store()->setBoolForKey(key, v);
    store()->flush();
}
void setInt(const std::string& key, int v) {
    store()->setIntegerForKey(key, v);
    store()->flush();
}
void setString(const char* key, const std::string& v) {
    store()->setStringForKey(key, v);
    store()->flush();
}

// A timer stored as a decimal string; absent or not a number reads 0.
int64_t readTimer(const char* key) { return zv::Value(store()->getStringForKey(key)).asInt64(); }

// A view for a process whose host installed none: it has a size and nothing to show.
class DetachedView : public zv::GLView {
public:
    static DetachedView* create(const zv::Size& frame) {
        auto* v = new DetachedView();
        v->setViewName("zuvirazov");
        v->setFrameSize(frame.width, frame.height);
        v->autorelease();
        return v;
    }
    bool isOpenGLReady() override { return false; }
    void swapBuffers() override {}
};

// Until the menus bring the splash screen: an empty scene that says what it stands for.
class FirstSceneStandIn : public zv::Layer {
public:
    const char* getTypeName() const override { return "FirstSceneStandIn"; }
};

}  // namespace

GameApplication::GameApplication() {
    // One instance per process: a new one replaces the old.
    g_app = this;
    std::string error;
    // A wiring failure is logged and start-up carries on; the constructor has no other way of
    // reporting it to the host.
    if (!wireGame(error)) zv::logAt(zv::LogLevel::Error, "start-up: %s", error.c_str());
#ifdef ZV_HAVE_SPLASH
    // The first picture decodes while the host makes its window and GL context.
    zv::TextureCache::getInstance().prefetch(SplashScreen::Layout::kPicture);
#endif
}

GameApplication::~GameApplication() {
    // Only the current instance clears the pointer, so destroying a replaced one leaves its
    // successor reachable.
    if (g_app == this) g_app = nullptr;
}

GameApplication* GameApplication::getInstance() { return g_app; }

// Turns the frame size into the layout globals and the view's settings. It has to run before a
// scene is created, and it leaves the director with a view even when the host installed none.
void GameApplication::fitScreen() {
    auto* director = zv::Director::getInstance();
    zv::GLView* view = director->getOpenGLView();
    // Without a view the size is zero and takes the same path as an unusable one: a warning, then
    // the fallback fit.
    zv::Size frame = view ? view->getFrameSize() : zv::Size::ZERO;
    if (!isUsableScreenSize(frame.width, frame.height)) {
        zv::logAt(zv::LogLevel::Warn, "start-up: screen size %gx%g cannot be fitted; using 640x1136",
                  static_cast<double>(frame.width), static_cast<double>(frame.height));
    }
    ScreenFit fit = computeScreenFit(frame.width, frame.height);

    // Measure. The formulas see the play area as the device; the rest of
    // the screen is bars.
    CurscreenSize = fit.device;
    deviceResolutionSize = fit.device;
    deviceResolutionScale = fit.deviceResolutionScale;
    designResolutionScale = fit.designResolutionScale;
    // Visible size (one component now, the other at the fit).
    if (fit.tall)
        ViewResolutionSize.height = fit.view.height;
    else
        ViewResolutionSize.width = fit.view.width;

    // Both repairs use fit.screen, not the measured frame, so view and fit agree on the size. A
    // view whose size was usable keeps its own frame.
    if (!view) {
        view = DetachedView::create(fit.screen);
        director->setOpenGLView(view);
    } else if (!isUsableScreenSize(frame.width, frame.height)) {
        view->setFrameSize(fit.screen.width, fit.screen.height);
    }
    view->setPlayArea(fit.playArea);
    view->setBarColor(kBarColour);
    director->setAnimationInterval(1.0f / 60.0f);
    screenSize = zv::Size(640.f, 1136.f);

    // A tall screen keeps the design width and lets the height follow; any other keeps the height
    // and lets the width follow. So isiPhoneX stands for every tall screen and isPad for every
    // other, whatever the device. Each branch sets its own offset and difference globals and
    // leaves those of the other branch as they were.
    if (fit.tall) {
        isiPhoneX = true;
        GameLayerPositionY = fit.gameLayerY;
        view->setDesignResolutionSize(designResolutionSize.width, designResolutionSize.height,
                                      zv::ResolutionPolicy::FIXED_WIDTH);
        // The second half of ViewResolutionSize: for a tall screen the height was set above,
        // before the view was configured, and the width follows here. The other branch does it the
        // other way round.
        ViewResolutionSize.width = fit.view.width;
        BackgroundScale = fit.backgroundScale;
        LongdeviceScaleYDiff = fit.longYDiff;
    } else {
        isPad = true;
        GameLayerPositionX = fit.gameLayerX;
        view->setDesignResolutionSize(designResolutionSize.width, designResolutionSize.height,
                                      zv::ResolutionPolicy::FIXED_HEIGHT);
        ViewResolutionSize.height = fit.view.height;
        BackgroundScale = fit.backgroundScale;
        LongdeviceScaleXDiff = fit.longXDiff;
    }
    view->setContentScaleFactor(1.0f);
}

// The defaults go into the file as one commit with the "launched before" flag
// set last: a launch killed halfway leaves either no trace or all of them.
void GameApplication::writeFirstLaunchDefaults() {
    // Read this flag against its name: true means that an earlier launch has already stored the
    // defaults, so nothing is overwritten.
    if (store()->getBoolForKey(Keys::isGameLaunchFirstTime)) return;
    zv::Store* s = store();
    s->setBoolForKey(Keys::isMusicOn, true);
    s->setBoolForKey(Keys::isSoundOn, true);
    s->setIntegerForKey(Keys::isReviewCancle, 0);
    s->setIntegerForKey(Keys::Prv_Day, 0);
    s->setIntegerForKey(Keys::Start_Day, 0);
    s->setIntegerForKey(Keys::Total_spin, 0);
    s->setIntegerForKey(Keys::Level_Number, 1);
    s->setIntegerForKey(Keys::Total_Score, 0);
    s->setIntegerForKey(Keys::Coin_Total, 0);
    s->setIntegerForKey(Keys::avalableNoOfChanceToViewVideo, firstTimeAvalableNoOfChanceToViewVideo);
    s->setIntegerForKey(Keys::avalableNoOfChanceToViewVideoForSpin, firstTimeAvalableNoOfChanceToViewVideoForSpin);
    isSpinEnable = true;
    s->setBoolForKey(Keys::isSpinEnable, isSpinEnable);
    // Levels 1 to 8 each get one completion value of 1 and ten star values of 0, which makes 8 x
    // 11 = 88 writes under the single flush below.
    for (int level = 1; level <= kLevels; ++level) {
        s->setIntegerForKey(keyFor(Keys::level_complate_fmt, level), 1);
        for (int star = 1; star <= kStarsPerLevel; ++star)
            s->setIntegerForKey(keyFor(Keys::level_Star_fmt, level, star), 0);
    }
    s->setBoolForKey(Keys::isGameLaunchFirstTime, true);
    s->flush();
}

void GameApplication::resetDeclinedReview() {
    // Only the value 2 is cleared, so it lasts until the next launch at most; other values carry
    // over from launch to launch.
    if (store()->getIntegerForKey(Keys::isReviewCancle) == 2) setInt(Keys::isReviewCancle, 0);
}

void GameApplication::copyLevelTable() {
    auto* files = zv::FileUtils::getInstance();
    std::string target = files->writablePathFor(kLevelTable);
    if (target.empty()) return;  // no writable folder; FileUtils said why
    std::error_code ec;
    // An existing copy is never overwritten, so a changed table in the assets does not reach an
    // install that already has one. The error_code form does not throw: a check that fails reads
    // as "not there" and the copy is attempted.
    if (std::filesystem::exists(target, ec)) return;
    std::string source = files->fullPathForFilename(kLevelTable);
    if (source.empty()) {
        zv::logAt(zv::LogLevel::Warn, "start-up: asset %s is missing; no copy written", kLevelTable);
        return;
    }
    zv::ValueMap table = files->getValueMapFromFile(source);
    if (table.empty()) {
        // An empty copy would stand in the way of a good one on a later start.
        zv::logAt(zv::LogLevel::Warn, "start-up: asset %s is empty or unreadable; no copy written",
                  kLevelTable);
        return;
    }
    if (!files->writeValueMapToFile(table, kLevelTable))
        zv::logAt(zv::LogLevel::Warn, "start-up: %s could not be written", kLevelTable);
}

// Like the defaults: the day's marker and the relock are one commit, marker last,
// so a kill never leaves the marker without the relock.
bool GameApplication::dailyCheck(const zv::LocalDate& today) {
    // Each date has four keys of its own: suffix 0 is the marker, 1 to 3 hold day, month and year.
    // With yearsSince1900 124, month 2 and day 5, the keys are built from 124, 2 and 5, and the
    // stored values are 5, 3 and 124; only the stored month is raised by one.
    auto dateKey = [&](int suffix) {
        return keyFor(Keys::Last_Date_fmt, today.yearsSince1900, today.month, today.day, suffix);
    };
    zv::Store* s = store();
    // A later start on the same date stops here, so items unlocked since the first one stay
    // unlocked. A date without a marker goes on to the relock.
    if (s->getIntegerForKey(dateKey(0)) != 0) return false;
    s->setIntegerForKey(dateKey(1), today.day);
    s->setIntegerForKey(dateKey(2), today.month + 1);
    s->setIntegerForKey(dateKey(3), today.yearsSince1900);
    s->setIntegerForKey(Keys::Prv_Day, 0);
    s->setIntegerForKey(Keys::Start_Day, 1);
    // Calling relockItems here would flush before the marker is set and split the commit in two.
    writeRelock();
    s->setIntegerForKey(dateKey(0), 1);
    s->flush();
    return true;
}

void GameApplication::relockItems() {
    writeRelock();
    store()->flush();
}

// Leaves the flush to the caller, so that dailyCheck can join the locks with its marker.
void GameApplication::writeRelock() {
    static constexpr const char* single[] = {Keys::Candy_Spray_Ad_fmt, Keys::Frute_Ad_fmt, Keys::Choco_Ad_fmt,
                                             Keys::Stick_Ad_fmt};
    // Even numbers are locked and odd ones opened: 0, 2, up to 20 get true, and 1, 3, up to 19 get
    // false, for each of the four formats. The odd values are written too, so this sets the whole
    // pattern whatever was stored before.
    for (int n = 0; n <= kLockNumbersTo; ++n) {
        bool locked = n % 2 == 0;
        for (const char* format : single) store()->setBoolForKey(keyFor(format, n), locked);
    }
    // The same rule by item within each group: 2, 4, 6, 8 and 10 are locked in all six groups, for
    // decorations and flowers alike.
    for (int group = 1; group <= kLockGroups; ++group) {
        for (int item = 1; item <= kLockItemsPerGroup; ++item) {
            bool locked = item % 2 == 0;
            store()->setBoolForKey(keyFor(Keys::Decoration_fmt, group, item), locked);
            store()->setBoolForKey(keyFor(Keys::Flower_fmt, group, item), locked);
        }
    }
}

// Loads the spin and video state, then settles any wait that ran out while the game was closed.
// nextRewardAdTime and nextSpinTime are deadlines on the same millisecond clock as nowMillis, and
// 0 means that no wait is set.
void GameApplication::restoreTimers(int64_t nowMillis) {
    isSpinEnable = store()->getBoolForKey(Keys::isSpinEnable);
    avalableNoOfChanceToViewVideo = store()->getIntegerForKey(Keys::avalableNoOfChanceToViewVideo);
    avalableNoOfChanceToViewVideoForSpin = store()->getIntegerForKey(Keys::avalableNoOfChanceToViewVideoForSpin);

    nextRewardAdSeconds = readTimer(Keys::nextRewardAdSeconds);
    nextRewardAdTime = readTimer(Keys::nextRewardAdTime);
    // Compared, not subtracted: a damaged timer must not overflow.
    if (nextRewardAdSeconds != 0 && nextRewardAdTime != 0 && avalableNoOfChanceToViewVideo <= 0 &&
        nextRewardAdTime <= nowMillis) {
        // Reached only when a wait was set, no chances are left and the deadline has come. A
        // deadline equal to nowMillis already counts as over. Globals and store are cleared
        // together, or the next launch would find the old deadline again.
        nextRewardAdSeconds = 0;
        nextRewardAdTime = 0;
        setString(Keys::nextRewardAdSeconds, "0");
        setString(Keys::nextRewardAdTime, "0");
        setInt(Keys::avalableNoOfChanceToViewVideo, firstTimeAvalableNoOfChanceToViewVideo);
        avalableNoOfChanceToViewVideo = store()->getIntegerForKey(Keys::avalableNoOfChanceToViewVideo);
        zv::log("Video Chance : %d", avalableNoOfChanceToViewVideo);
    }

    nextSpinSeconds = readTimer(Keys::nextSpinSeconds);
    nextSpinTime = readTimer(Keys::nextSpinTime);
    // With nextSpinTime at 9000, a launch at 8000 leaves isSpinTimerStart true and the spin
    // disabled, while one at 9000 or later clears the timer and enables the spin. An enabled spin
    // skips the block, whatever the timers hold.
    if (nextSpinSeconds != 0 && nextSpinTime != 0 && !isSpinEnable) {
        isSpinTimerStart = true;
        if (nextSpinTime <= nowMillis) {
            isSpinTimerStart = false;
            nextSpinSeconds = 0;
            nextSpinTime = 0;
            setString(Keys::nextSpinSeconds, "0");
            setString(Keys::nextSpinTime, "0");
            isSpinEnable = true;
            setBool(Keys::isSpinEnable, isSpinEnable);
        }
    }
}

// Follows writeFirstLaunchDefaults in the launch order, which stores true for both switches, so a
// first launch starts with music and sound on.
void GameApplication::restoreSoundSwitches() {
    isMusicOn = store()->getBoolForKey(Keys::isMusicOn);
    setMusicStatus(isMusicOn ? 1.f : 0.f);
    isSoundOn = store()->getBoolForKey(Keys::isSoundOn);
    setSoundStatus(isSoundOn ? 1.f : 0.f);
}

zv::Scene* GameApplication::createFirstScene() {
#ifdef ZV_HAVE_SPLASH
    return SplashScreen::createScene();
#else
    auto* scene = zv::Scene::create();
    auto* layer = new FirstSceneStandIn();
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    return scene;
#endif
}

bool GameApplication::applicationDidFinishLaunching() {
    fitScreen();
    auto* director = zv::Director::getInstance();
    // Scenes arrive squashed to the banner room the ad layer last stored.
    director->setArrivingSceneScaleProvider(
        [] { return zv::Store::getInstance()->getFloatForKey(Keys::AdScaleRatio, 1.0f); });
    // Banners sit along the bottom edge: squash towards the top so the banner
    // gets the freed strip and covers none of the game.
    director->setSceneScaleAnchor(zv::Vec2(0.5f, 1.0f));
    // An earlier run may have left the ratio of a banner that is gone. Resetting it before
    // runWithScene lets the provider above answer 1.0 for the first scene.
    store()->setFloatForKey(Keys::AdScaleRatio, 1.0f);  // no banner shows yet
    store()->flush();
    writeFirstLaunchDefaults();
    resetDeclinedReview();
    copyLevelTable();
    TreatGallery::instance().reconcile();
    // Has to come after writeFirstLaunchDefaults: that one stores Start_Day as 0 and this one as
    // 1, so the reverse order would undo the daily value on a first launch.
    dailyCheck(zv::Clock::today());
    restoreTimers(zv::Clock::nowMillis());
    restoreSoundSwitches();
    // Comes last, so that screen fit, timers and sound switches are in place before the first
    // scene is built.
    director->runWithScene(createFirstScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    zv::Director::getInstance()->stopAnimation();
    auto* audio = zv::AudioEngine::getInstance();
    // Only the engine volumes drop to 0; isMusicOn and the stored switches keep the player's
    // choice, which applicationWillEnterForeground reads on the way back.
    audio->setBackgroundMusicVolume(0.f);
    audio->setEffectsVolume(0.f);
}

void GameApplication::applicationWillEnterForeground() {
    zv::Director::getInstance()->startAnimation();
    if (!isMusicOn) return;
    auto* audio = zv::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(kForegroundVolume);
    audio->setEffectsVolume(kForegroundVolume);
}

void GameApplication::setMusicStatus(float on) { sound_switches::setMusicStatus(on); }

void GameApplication::setSoundStatus(float on) { sound_switches::setSoundStatus(on); }
