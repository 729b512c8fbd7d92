#pragma once
// Scenario tests of the menus: the real game start-up runs in the headless
// host on its virtual clock (no GL unless a test asks for pictures), with a
// fresh writable folder and store per test and a recording stand-in for the
// host activity. Tests tap in design units of the scene layer and advance the
// clock; nothing sleeps.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Store.h"
#include "engine/services/System.h"
#include "engine/director/Transition.h"
#include "game/ads/AdNetwork.h"
#include "game/app/GameApplication.h"
#include "game/app/GameEntry.h"
#include "game/core/Globals.h"
#include "game/host/HostActivity.h"
#include "tests/support/FakeHostActivity.h"
#include "game/host/HostCallbacks.h"
#include "game/host/SimulatedHost.h"
#include "platform/common/HostServices.h"
#include "platform/common/LaunchOptions.h"
#include "platform/headless/HeadlessHost.h"

namespace menutest {

using FakeHostActivity = testsupport::FakeHostActivity;

struct Device {
    int width;
    int height;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("zv_menus_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        resetGlobals();
    }

    void TearDown() override {
        host_.stop();
        TestAdOverlay::reset();
        Host::install(nullptr);
        AdNetwork::destroyInstance();
        zv::shutDownServices();
        zv::installHostClock(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    // Start-up as in the game binary, on a screen of `device` pixels.
    void launch(Device device = {640, 1136}, bool draw = false) {
        // A second launch in one test starts the process over.
        host_.stop();
        app_.reset();
        resetMetrics();
        zv::LaunchOptions options;
        options.headless = true;
        options.deviceWidth = device.width;
        options.deviceHeight = device.height;
        options.dataDir = dataDir_.string();
        options.assetsDir = ZV_ASSET_DIR;
        // Unless a test asks for ads, no network has one: no banner squashes
        // the scenes, no interstitial covers them.
        for (const char* network : zv::LaunchOptions::kAdNetworks)
            options.ads[network] = withAds ? zv::AdFill::Fill : zv::AdFill::None;
        zv::LaunchOptions::setCurrent(options);
        std::string error;
        ASSERT_TRUE(zv::setUpServices(options, ZV_ASSET_DIR, error)) << error;
        zv::System::reset();
        for (auto& [key, value] : presetInts_) zv::Store::getInstance()->setIntegerForKey(key, value);
        zv::Store::getInstance()->flush();
        // The game as the binary makes it (simulated ad plug-ins, dump
        // sections), with the host activity answering as the test says.
        app_ = createGameApplication(options);
        auto fake = std::make_unique<FakeHostActivity>();
        hostActivity_ = fake.get();
        Host::install(std::move(fake));
        Host::clearRecords();
        zv::HeadlessHost::Config config;
        config.width = device.width;
        config.height = device.height;
        config.draw = draw;
        ASSERT_TRUE(host_.start(*app_, config, error)) << error;
        zv::AudioEngine::getInstance()->clearPlayedEffects();
        sceneStart_ = now();
    }

    // Replaces the running scene at once (as a scene change without a fade)
    // and lets one frame pass so it is the running scene.
    void show(zv::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        zv::Director::getInstance()->replaceScene(scene);
        host_.advance(1);
        sceneStart_ = now();
        zv::AudioEngine::getInstance()->clearPlayedEffects();
    }

    // Seconds the scene shown last (by launch() or show()) has been running;
    // its timers count from 0 here.
    double sceneTime() const { return now() - sceneStart_; }
    // Advances the clock to `t` seconds of that scene (nothing when past it).
    void until(double t) {
        const long long n = std::llround((sceneStart_ + t - now()) * 60.0);
        if (n > 0) host_.advance(n);
    }

    // The running scene's first child of type T (the arriving scene's during a fade).
    template <class T>
    T* layer() const {
        zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
        if (auto* fade = dynamic_cast<zv::TransitionScene*>(scene)) scene = fade->getInScene();
        if (!scene) return nullptr;
        for (zv::Node* child : scene->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
    bool inFade() const {
        return dynamic_cast<zv::TransitionScene*>(zv::Director::getInstance()->getRunningScene()) != nullptr;
    }
    zv::Scene* runningScene() const { return zv::Director::getInstance()->getRunningScene(); }

    void wait(double seconds) { host_.wait(seconds); }
    void frames(long long n) { host_.advance(n); }
    void tap(double x, double y) { host_.tap(x, y); }
    void tap(const zv::Vec2& p) { host_.tap(p.x, p.y); }
    void back() { host_.pressBack(); }
    double now() const { return host_.now(); }

    // Effects played since launch (or the last show()), by file.
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& e : zv::AudioEngine::getInstance()->getPlayedEffects()) out.push_back(e.file);
        return out;
    }
    int effectCount(const std::string& file) const {
        const auto list = effects();
        return static_cast<int>(std::count(list.begin(), list.end(), file));
    }
    void clearEffects() { zv::AudioEngine::getInstance()->clearPlayedEffects(); }

    // Host calls by name.
    int hostCalls(const std::string& call) const {
        int n = 0;
        for (const HostRecord& r : Host::records()) n += r.call == call ? 1 : 0;
        return n;
    }
    std::vector<HostRecord> hostRecords(const std::string& call) const {
        std::vector<HostRecord> out;
        for (const HostRecord& r : Host::records())
            if (r.call == call) out.push_back(r);
        return out;
    }

    // Every simulated network has ads (set before launch()).
    bool withAds = false;

    // Persisted int written before start-up runs (for keys start-up keeps).
    void presetInt(const std::string& key, int value) { presetInts_.push_back({key, value}); }

    zv::Store& store() const { return *zv::Store::getInstance(); }
    bool inputEnabled() const { return zv::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    FakeHostActivity& hostActivity() { return *hostActivity_; }
    zv::HeadlessHost& host() { return host_; }

private:
    // The globals hold what the library had when it loaded; a test process
    // runs many start-ups, so each begins from those values again.
    static void resetGlobals() {
        resetMetrics();
        Which_Level = 1;
        isPoppupOpen = false;
        isReviewRunning = false;
        isShareRunning = false;
        isMusicOn = true;
        isSoundOn = true;
    }
    static void resetMetrics() {
        screenSize = zv::Size(0, 0);
        deviceResolutionSize = zv::Size(640, 1136);
        designResolutionSize = zv::Size(640, 1136);
        ViewResolutionSize = zv::Size(640, 1136);
        CurscreenSize = zv::Size(0, 0);
        isiPhoneX = false;
        isPad = false;
        GameLayerPositionX = 0;
        GameLayerPositionY = 0;
        BackgroundScale = 1.f;
        LongdeviceScaleXDiff = 0;
        LongdeviceScaleYDiff = 0;
    }

    std::filesystem::path dataDir_;
    double sceneStart_ = 0;
    std::unique_ptr<zv::Application> app_;
    zv::HeadlessHost host_;
    FakeHostActivity* hostActivity_ = nullptr;
    std::vector<std::pair<std::string, int>> presetInts_;
};

// A node's box centre in the scene layer (world) coordinates.
inline zv::Vec2 worldCentre(const zv::Node* node) {
    const zv::Rect box = node->getBoundingBox();
    const zv::Vec2 local(box.getMidX(), box.getMidY());
    return node->getParent() ? node->getParent()->convertToWorldSpace(local) : local;
}

}  // namespace menutest
