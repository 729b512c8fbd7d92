#pragma once
// Plays recipe scenes in-process through the headless host on the virtual
// clock: the real GameApplication launches (screen fit, first-launch
// defaults, the daily relock for a fixed date), then a test opens the scene it
// plays and drives touches at times. Nothing sleeps; the clock is frames.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/System.h"
#include "game/ads/AdNetwork.h"
#include "game/app/GameEntry.h"
#include "game/host/HostActivity.h"
#include "game/host/SimulatedHost.h"
#include "game/core/Globals.h"
#include "platform/common/HostServices.h"
#include "platform/common/LaunchOptions.h"
#include "platform/headless/HeadlessHost.h"

namespace scenetest {

struct HarnessOptions {
    int width = 640;
    int height = 1136;
    std::string ads;  // --ads list; empty: every network fills
    bool draw = false;
};

class SceneHarness {
public:
    SceneHarness() = default;
    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;
    ~SceneHarness() { stop(); }

    // Launches the game on a fresh data folder (first launch, 5 March 2024).
    bool start(const HarnessOptions& options, std::string& error) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("zv_scenes_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);

        zv::LaunchOptions launch;
        launch.headless = true;
        launch.deviceWidth = options.width;
        launch.deviceHeight = options.height;
        launch.dataDir = dir_.string();
        launch.seed = 1;
        launch.date = zv::CalendarDate{2024, 3, 5};
        if (!options.ads.empty() && !zv::parseAdList(options.ads, launch.ads, error)) return false;
        zv::LaunchOptions::setCurrent(launch);
        if (!zv::setUpServices(launch, ZV_ASSET_DIR, error)) return false;
        zv::System::reset();
        zv::AudioEngine::getInstance()->clearPlayedEffects();
        AdNetwork::destroyInstance();
        isPoppupOpen = false;

        // The simulated host activity and ad plug-ins, as the game binary sets them up.
        app_ = createGameApplication(launch);
        Host::clearRecords();
        TestAdOverlay::reset();

        zv::HeadlessHost::Config config;
        config.width = options.width;
        config.height = options.height;
        config.draw = options.draw;
        if (!host_.start(*app_, config, error)) return false;
        started_ = true;
        // What the splash does before any recipe scene: the ad plug-ins start,
        // AdNetwork listens to them and the banner walk begins.
        AdNetwork::getInstance()->initAdPlugins();
        AdNetwork::getInstance()->loadAdPlugins();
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
        zv::shutDownServices();
        zv::installHostClock(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Makes `scene` the running scene at once (no fade) and lets one frame pass.
    void open(zv::Scene* scene) {
        zv::Director::getInstance()->replaceScene(scene);
        host_.advance(1);
    }

    // The running scene's first layer of type T.
    template <class T>
    T* layer() const {
        zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (zv::Node* child : scene->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }

    zv::HeadlessHost& host() { return host_; }
    void wait(double seconds) { host_.wait(seconds); }
    void frames(long long n) { host_.advance(n); }
    double now() const { return host_.now(); }
    void tap(const zv::Vec2& p) { host_.tap(p.x, p.y); }
    void down(const zv::Vec2& p) { host_.touchDown(p.x, p.y); }
    void move(const zv::Vec2& p) { host_.touchMove(p.x, p.y); }
    void up(const zv::Vec2& p) { host_.touchUp(p.x, p.y); }
    void back() { host_.pressBack(); }
    bool inputOn() const { return zv::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    const std::filesystem::path& dataDir() const { return dir_; }

    // How often an effect was played; `since` counts only plays at or after that time.
    static int plays(const std::string& file, double since = -1.0) {
        int n = 0;
        for (const auto& e : zv::AudioEngine::getInstance()->getPlayedEffects())
            if (e.file == file && e.t >= since - 1e-9) ++n;
        return n;
    }
    // Time of the first play of an effect at or after `since`; -1 when none.
    static double firstPlay(const std::string& file, double since = -1.0) {
        for (const auto& e : zv::AudioEngine::getInstance()->getPlayedEffects())
            if (e.file == file && e.t >= since - 1e-9) return e.t;
        return -1.0;
    }

private:
    std::filesystem::path dir_;
    zv::HeadlessHost host_;
    std::unique_ptr<zv::Application> app_;
    bool started_ = false;
};

// The centre of a node's content, in world (script) coordinates.
inline zv::Vec2 centreOf(const zv::Node* node) {
    const zv::Size s = node->getContentSize();
    return node->convertToWorldSpace(zv::Vec2(s.width * 0.5f, s.height * 0.5f));
}

}  // namespace scenetest
