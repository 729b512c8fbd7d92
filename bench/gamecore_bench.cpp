// Start-up's store work and the ad walks: the daily relock flushes once per
// item number (about 80 commits), which is the one costly step of a launch.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Store.h"
#include "engine/services/System.h"
#include "game/ads/AdNetwork.h"
#include "game/app/GameApplication.h"
#include "game/core/Globals.h"
#include "game/core/StoreKeys.h"

namespace {

std::filesystem::path benchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("zv_bench_core_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_DailyRelockOnDisk(benchmark::State& state) {
    auto dir = benchDir();
    zv::Store::destroyInstance();
    zv::Store::getInstance()->open((dir / "store.sqlite").string());
    for (auto _ : state) GameApplication::relockItems();
    zv::Store::destroyInstance();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DailyRelockOnDisk)->Unit(benchmark::kMillisecond);

void BM_FirstLaunchDefaultsOnDisk(benchmark::State& state) {
    auto dir = benchDir();
    zv::Store::destroyInstance();
    zv::Store::getInstance()->open((dir / "store.sqlite").string());
    for (auto _ : state) {
        zv::Store::getInstance()->setBoolForKey(Keys::isGameLaunchFirstTime, false);
        GameApplication::writeFirstLaunchDefaults();
    }
    zv::Store::destroyInstance();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FirstLaunchDefaultsOnDisk)->Unit(benchmark::kMillisecond);

// A rewarded walk where every network declines (the longest walk), in memory.
void BM_RewardWalkAllDecline(benchmark::State& state) {
    zv::setMinLogLevel(zv::LogLevel::Error);  // one message box a walk
    zv::Store::destroyInstance();
    zv::Store::getInstance()->openInMemory();
    zv::Director::getInstance()->reset();
    zv::Director::getInstance()->runWithScene(zv::Scene::create());
    for (auto _ : state) {
        AdNetwork::getInstance()->showRewardAd();
        benchmark::DoNotOptimize(AdNetwork::getInstance()->rewardResult);
        zv::System::reset();
    }
    AdNetwork::destroyInstance();
    zv::Director::getInstance()->reset();
    zv::Store::destroyInstance();
}
BENCHMARK(BM_RewardWalkAllDecline);

}  // namespace
