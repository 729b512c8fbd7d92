#pragma once
// Fixtures of the start-up, ad and host-bridge tests.
//
// GameRun plays the real start-up in the headless host on its virtual clock
// (nothing drawn) with the simulated host of the game binary, a fresh writable
// folder per test and a fixed date; relaunch() is the next start of the process
// on the same folder. EngineOnly gives a store in memory, a running empty scene
// and the director's clock for tests of one piece at a time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Store.h"
#include "engine/services/System.h"
#include "game/ads/AdNetwork.h"
#include "game/app/GameApplication.h"
#include "game/app/GameEntry.h"
#include "game/app/GameWiring.h"
#include "game/core/Globals.h"
#include "game/host/HostActivity.h"
#include "game/host/SimulatedHost.h"
#include "platform/common/HostServices.h"
#include "platform/common/LaunchOptions.h"
#include "platform/headless/HeadlessHost.h"

namespace coretest {

inline std::filesystem::path freshDir(const char* what) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("zv_core_") + what + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Every log line while it lives.
class LogCapture {
public:
    LogCapture() {
        zv::setLogSink([this](zv::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { zv::setLogSink({}); }
    bool contains(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

struct Date {
    int year, month, day;  // month 1-12
};

class GameRun : public ::testing::Test {
protected:
    void SetUp() override { dataDir_ = freshDir("run"); }

    void TearDown() override {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    // One start of the game as the binary does it, on `device` pixels and `date`.
    void launch(Date date = {2024, 3, 5}, int width = 640, int height = 1136,
                const std::map<std::string, zv::AdFill>& ads = {}, bool offline = false) {
        stop();
        resetGlobalsToInitialValues();
        zv::LaunchOptions options;
        options.headless = true;
        options.deviceWidth = width;
        options.deviceHeight = height;
        options.dataDir = dataDir_.string();
        options.assetsDir = ZV_ASSET_DIR;
        options.date = zv::CalendarDate{date.year, date.month, date.day};
        for (auto& [network, fill] : ads) options.ads[network] = fill;
        options.offline = offline;
        zv::LaunchOptions::setCurrent(options);
        std::string error;
        ASSERT_TRUE(zv::setUpServices(options, ZV_ASSET_DIR, error)) << error;
        zv::System::reset();
        Host::clearRecords();
        for (auto& fn : beforeLaunch_) fn(store());
        app_ = createGameApplication(options);
        zv::HeadlessHost::Config config;
        config.width = width;
        config.height = height;
        config.draw = false;
        host_ = std::make_unique<zv::HeadlessHost>();
        ASSERT_TRUE(host_->start(*app_, config, error)) << error;
        started_ = true;
    }
    void relaunch(Date date) { launch(date); }

    void stop() {
        if (!started_) return;
        host_->stop();
        host_.reset();
        app_.reset();
        TestAdOverlay::reset();
        Host::install(nullptr);
        AdNetwork::destroyInstance();
        zv::shutDownServices();
        zv::installHostClock(nullptr);
        zv::Clock::clearFixedDate();
        started_ = false;
    }

    // Store writes made before the next launch (as a previous run left them).
    void beforeLaunch(std::function<void(zv::Store&)> fn) { beforeLaunch_.push_back(std::move(fn)); }

    void wait(double seconds) { host_->wait(seconds); }
    zv::Store& store() { return *zv::Store::getInstance(); }
    zv::AudioEngine& audio() { return *zv::AudioEngine::getInstance(); }
    GameApplication& app() { return static_cast<GameApplication&>(*app_); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    int hostCalls(const std::string& call) const {
        int n = 0;
        for (const auto& r : Host::records()) n += r.call == call;
        return n;
    }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<zv::Application> app_;
    std::unique_ptr<zv::HeadlessHost> host_;
    std::vector<std::function<void(zv::Store&)>> beforeLaunch_;
    bool started_ = false;
};

class EngineOnly : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobalsToInitialValues();
        CurscreenSize = zv::Size(640, 1136);
        auto* director = zv::Director::getInstance();
        director->reset();
        zv::Store::destroyInstance();
        zv::Store::getInstance()->openInMemory();
        zv::System::reset();
        zv::Clock::setFixedDate(2024, 3, 5);
        Host::clearRecords();
        std::string error;
        EXPECT_TRUE(wireGame(error)) << error;
        scene_ = zv::Scene::create();
        director->runWithScene(scene_);
    }
    void TearDown() override {
        TestAdOverlay::reset();
        AdNetwork::destroyInstance();
        Host::install(nullptr);
        AdPlugins::install({});
        zv::Director::getInstance()->reset();
        zv::Store::destroyInstance();
        zv::System::reset();
        zv::Clock::clearFixedDate();
    }

    // n frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) zv::Director::getInstance()->mainLoop(1.f / 60.f);
    }
    void wait(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    zv::Store& store() { return *zv::Store::getInstance(); }
    zv::Scene* scene() const { return zv::Director::getInstance()->getRunningScene(); }

    zv::Scene* scene_ = nullptr;
};

}  // namespace coretest
