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
#include "tests/support/GameHarness.h"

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

// Whole start-ups on the one game harness (tests/support/GameHarness.h), on
// one writable folder per test that relaunches keep.
class GameRun : public ::testing::Test {
protected:
    // One start of the game as the binary does it, on `device` pixels and `date`.
    void launch(Date date = {2024, 3, 5}, int width = 640, int height = 1136,
                const std::map<std::string, zv::AdFill>& ads = {}, bool offline = false) {
        zvtest::GameOptions options;
        options.width = width;
        options.height = height;
        options.date = zv::CalendarDate{date.year, date.month, date.day};
        options.seed.reset();
        options.offline = offline;
        for (auto& [network, fill] : ads) {
            if (!options.ads.empty()) options.ads += ",";
            options.ads += network + "=" +
                           (fill == zv::AdFill::Fill ? "fill" : fill == zv::AdFill::None ? "none" : "fail");
        }
        std::string error;
        ASSERT_TRUE(game_.launch(options, error)) << error;
    }
    void relaunch(Date date) { launch(date); }
    void stop() { game_.stop(); }

    // Store writes made before the next launch (as a previous run left them).
    void beforeLaunch(std::function<void(zv::Store&)> fn) { game_.beforeLaunch(std::move(fn)); }

    void wait(double seconds) { game_.wait(seconds); }
    zv::Store& store() { return game_.store(); }
    zv::AudioEngine& audio() { return *zv::AudioEngine::getInstance(); }
    GameApplication& app() { return game_.app(); }
    const std::filesystem::path& dataDir() const { return game_.dataDir(); }
    int hostCalls(const std::string& call) const { return game_.hostCalls(call); }

private:
    zvtest::GameHarness game_;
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
