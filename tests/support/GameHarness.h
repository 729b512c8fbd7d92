#pragma once
// The one in-process harness for scene and menu tests: the real game starts in
// the headless host on its virtual clock (screen fit, first-launch defaults,
// the daily relock for a fixed date), on a fresh writable folder, with every
// global back at its initial value; a test opens the scene it plays and
// drives touches at times. Nothing sleeps: the clock is frames of 1/60 s.
//
//   zvtest::GameHarness h;
//   ASSERT_TRUE(h.launch({}, error)) << error;
//   h.open(makeRecipeScene("Frute_View"));
//   h.at(2.2);                               // 2.2 s into the scene
//   h.drag({300, 600}, {300, 500}, 0.3);     // a swipe down
//   EXPECT_EQ(h.plays("cut.mp3"), 1);
//
// GameTest is the gtest fixture around one harness.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/SafeFile.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Store.h"
#include "engine/services/System.h"
#include "game/ads/AdNetwork.h"
#include "game/app/GameApplication.h"
#include "game/app/GameEntry.h"
#include "game/core/Globals.h"
#include "game/host/HostActivity.h"
#include "game/host/SimulatedHost.h"
#include "platform/common/HostServices.h"
#include "platform/common/LaunchOptions.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/FakeHostActivity.h"

namespace zvtest {

struct GameOptions {
    int width = 640;
    int height = 1136;
    // The simulated networks, as --ads takes them; empty: every network fills.
    std::string ads;
    bool offline = false;
    bool draw = false;  // draw frames (for shots and pixel checks)
    // The calendar date and rand() seed the game sees (nullopt: today, unseeded).
    std::optional<zv::CalendarDate> date = zv::CalendarDate{2024, 3, 5};
    std::optional<unsigned long long> seed = 1;
    // A recording host activity that answers as the test says, in place of the
    // simulated one the binary installs.
    bool fakeHostActivity = false;
    // What the splash does before any recipe scene: the ad plug-ins start and
    // the banner walk begins.
    bool startAdPlugins = false;
};

// No network has an ad: no banner squashes the scenes, no interstitial covers them.
inline constexpr const char* kNoAds = "admob=none,unity=none,applovin=none,startapp=none";

class GameHarness {
public:
    GameHarness() { freshDataDir(); }
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;
    ~GameHarness() {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Starts the game as the binary does; a second launch starts the process
    // over on the same writable folder (the store and files stay).
    bool launch(const GameOptions& options, std::string& error) {
        stop();
        resetGlobalsToInitialValues();
        zv::LaunchOptions launch;
        launch.headless = true;
        launch.deviceWidth = options.width;
        launch.deviceHeight = options.height;
        launch.dataDir = dir_.string();
        launch.assetsDir = ZV_ASSET_DIR;
        launch.seed = options.seed;
        launch.date = options.date;
        launch.offline = options.offline;
        if (!options.ads.empty() && !zv::parseAdList(options.ads, launch.ads, error)) return false;
        zv::LaunchOptions::setCurrent(launch);
        if (!zv::setUpServices(launch, ZV_ASSET_DIR, error)) return false;
        zv::System::reset();
        AdNetwork::destroyInstance();
        for (auto& fn : beforeLaunch_) fn(*zv::Store::getInstance());
        zv::Store::getInstance()->flush();

        app_ = createGameApplication(launch);
        fake_ = nullptr;
        if (options.fakeHostActivity) {
            auto fake = std::make_unique<testsupport::FakeHostActivity>();
            fake_ = fake.get();
            Host::install(std::move(fake));
        }
        Host::clearRecords();
        TestAdOverlay::reset();

        zv::HeadlessHost::Config config;
        config.width = options.width;
        config.height = options.height;
        config.draw = options.draw;
        if (!host_.start(*app_, config, error)) return false;
        started_ = true;
        if (options.startAdPlugins) {
            AdNetwork::getInstance()->initAdPlugins();
            AdNetwork::getInstance()->loadAdPlugins();
        }
        zv::AudioEngine::getInstance()->clearPlayedEffects();
        sceneStart_ = now();
        return true;
    }

    void stop() {
        if (!started_) return;
        started_ = false;
        host_.stop();
        TestAdOverlay::reset();
        Host::install(nullptr);
        AdNetwork::destroyInstance();
        app_.reset();
        fake_ = nullptr;
        zv::shutDownServices();
        zv::installHostClock(nullptr);
        zv::Clock::clearFixedDate();
        resetGlobalsToInitialValues();
    }

    // Forgets the writable folder (store, pictures): the next launch is a first launch.
    void freshDataDir() {
        stop();
        static int counter = 0;
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
        dir_ = std::filesystem::temp_directory_path() /
               ("zv_game_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(dir_, ignored);
        std::filesystem::create_directories(dir_, ignored);
    }

    // Store writes made before the next launch (as a previous run left them).
    void beforeLaunch(std::function<void(zv::Store&)> fn) { beforeLaunch_.push_back(std::move(fn)); }

    // --- scenes ------------------------------------------------------------------
    // Makes `scene` the running scene at once (no fade) and lets one frame
    // pass; the scene clock (at, sceneTime) starts there and the effects list
    // is cleared.
    void open(zv::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        zv::Director::getInstance()->replaceScene(scene);
        host_.advance(1);
        sceneStart_ = now();
        zv::AudioEngine::getInstance()->clearPlayedEffects();
    }

    // The running scene's first child of type T (the arriving scene's during a fade).
    template <class T>
    T* layer() const {
        zv::Scene* scene = runningScene();
        if (auto* fade = dynamic_cast<zv::TransitionScene*>(scene)) scene = fade->getInScene();
        if (!scene) return nullptr;
        for (zv::Node* child : scene->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    zv::Scene* runningScene() const { return zv::Director::getInstance()->getRunningScene(); }
    bool inFade() const { return dynamic_cast<zv::TransitionScene*>(runningScene()) != nullptr; }

    // --- the clock ---------------------------------------------------------------
    double now() const { return host_.now(); }
    // Seconds the scene opened last (or the launch) has been running.
    double sceneTime() const { return now() - sceneStart_; }
    // Advances the clock to `t` seconds of the scene (nothing when past it).
    void at(double t) { at(0.0, t); }
    // Advances to `t` seconds after the scene time `t0` (a step's start).
    void at(double t0, double t) {
        const long long n = std::llround((sceneStart_ + t0 + t - now()) * 60.0);
        if (n > 0) host_.advance(n);
    }
    void wait(double seconds) { host_.wait(seconds); }
    void frames(long long n) { host_.advance(n); }

    // --- input, in scene-layer design units (what a script uses) -----------------
    void tap(const zv::Vec2& p) { host_.tap(p.x, p.y); }
    void tap(double x, double y) { host_.tap(x, y); }
    void down(const zv::Vec2& p, int finger = 0) { host_.touchDown(p.x, p.y, finger); }
    void move(const zv::Vec2& p, int finger = 0) { host_.touchMove(p.x, p.y, finger); }
    void up(const zv::Vec2& p, int finger = 0) { host_.touchUp(p.x, p.y, finger); }
    // Down at `from`, a move every frame for `seconds`, up at `to`.
    void drag(const zv::Vec2& from, const zv::Vec2& to, double seconds) {
        host_.drag(from.x, from.y, to.x, to.y, seconds);
    }
    void back() { host_.pressBack(); }
    void background() { host_.enterBackground(); }
    void foreground() { host_.enterForeground(); }
    bool inputOn() const { return zv::Director::getInstance()->getEventDispatcher()->isEnabled(); }

    // --- what happened -------------------------------------------------------------
    // Effects played since launch or the last open(), by file.
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& e : zv::AudioEngine::getInstance()->getPlayedEffects()) out.push_back(e.file);
        return out;
    }
    // How often an effect was played; `since` counts only plays at or after that host time.
    static int plays(const std::string& file, double since = -1.0) {
        int n = 0;
        for (const auto& e : zv::AudioEngine::getInstance()->getPlayedEffects())
            if (e.file == file && e.t >= since - 1e-9) ++n;
        return n;
    }
    // Host time of the first play of an effect at or after `since`; -1 when none.
    static double firstPlay(const std::string& file, double since = -1.0) {
        for (const auto& e : zv::AudioEngine::getInstance()->getPlayedEffects())
            if (e.file == file && e.t >= since - 1e-9) return e.t;
        return -1.0;
    }
    void clearEffects() { zv::AudioEngine::getInstance()->clearPlayedEffects(); }
    static int hostCalls(const std::string& call) {
        int n = 0;
        for (const HostRecord& r : Host::records()) n += r.call == call ? 1 : 0;
        return n;
    }
    static std::vector<HostRecord> hostRecords(const std::string& call) {
        std::vector<HostRecord> out;
        for (const HostRecord& r : Host::records())
            if (r.call == call) out.push_back(r);
        return out;
    }

    zv::Store& store() const { return *zv::Store::getInstance(); }
    const std::filesystem::path& dataDir() const { return dir_; }
    zv::HeadlessHost& host() { return host_; }
    GameApplication& app() { return static_cast<GameApplication&>(*app_); }
    // The recording host activity (launched with fakeHostActivity).
    testsupport::FakeHostActivity& hostActivity() { return *fake_; }

private:
    std::filesystem::path dir_;
    zv::HeadlessHost host_;
    std::unique_ptr<zv::Application> app_;
    testsupport::FakeHostActivity* fake_ = nullptr;
    std::vector<std::function<void(zv::Store&)>> beforeLaunch_;
    double sceneStart_ = 0;
    bool started_ = false;
};

// The gtest fixture around one harness; `game` is launched by the test.
class GameTest : public ::testing::Test {
protected:
    void launchGame(const GameOptions& options = {}) {
        std::string error;
        ASSERT_TRUE(game.launch(options, error)) << error;
    }
    GameHarness game;
};

// The centre of a node's content, in world (script) coordinates.
// Makes every write of `target` fail and leave the target as it is: a folder
// stands at each temporary name the writer would try.
inline void blockWritesOf(const std::filesystem::path& target) {
    for (unsigned n = 0; n < 1000; ++n) std::filesystem::create_directories(zv::temporaryName(target.string(), n));
}

inline zv::Vec2 centreOf(const zv::Node* node) {
    const zv::Size s = node->getContentSize();
    return node->convertToWorldSpace(zv::Vec2(s.width * 0.5f, s.height * 0.5f));
}

}  // namespace zvtest
