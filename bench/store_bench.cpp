// How long the store takes for what the game does all the time: set one key,
// then flush. The game flushes after every write, so this is its real cost.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/Store.h"

namespace {

std::string scratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-store-bench-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    return made ? std::string(made) : std::string("/tmp");
}

// One iteration: 1,000 set+flush pairs on a real file.
void BM_ThousandSetFlushPairs(benchmark::State& state) {
    std::string folder = scratchFolder();
    zv::Store store;
    store.open(folder + "/store.sqlite");
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            store.setIntegerForKey("Choco_Ad_" + std::to_string(i % 50), ++n);
            store.flush();
        }
    }
    store.close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_ThousandSetFlushPairs)->Unit(benchmark::kMillisecond);

void BM_GetExistingKey(benchmark::State& state) {
    std::string folder = scratchFolder();
    zv::Store store;
    store.open(folder + "/store.sqlite");
    store.setBoolForKey("isMusicOn", true);
    store.flush();
    for (auto _ : state) benchmark::DoNotOptimize(store.getBoolForKey("isMusicOn"));
    store.close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_GetExistingKey);

void BM_AllEntriesOfAFullStore(benchmark::State& state) {
    std::string folder = scratchFolder();
    zv::Store store;
    store.open(folder + "/store.sqlite");
    for (int i = 0; i < 300; ++i) store.setBoolForKey("Decoration_" + std::to_string(i), i % 2 == 0);
    store.flush();
    for (auto _ : state) benchmark::DoNotOptimize(store.allEntries());
    store.close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_AllEntriesOfAFullStore)->Unit(benchmark::kMicrosecond);

}  // namespace
