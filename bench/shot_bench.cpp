// A `shot` of a real frame (the main menu at 640 x 1136): the whole command
// (read back, encode, write) and the PNG encoding alone. Scripts take a shot
// a second, so this is what bounds how much faster than real time they run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchGame.h"
#include "engine/render/GLRenderer.h"
#include "engine/services/Image.h"
#include "game/menus/Main_Scrren.h"

namespace {

constexpr const char* kData = "zv-shot-bench";

void BM_Shot(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData);
    if (!fresh.ready()) return;
    zv::Director::getInstance()->replaceScene(Main_Scrren::createScene());
    fresh.host().wait(3.0);
    const std::string path = (std::filesystem::temp_directory_path() / kData / "shot.png").string();
    std::string error;
    for (auto _ : state)
        if (!fresh.host().shot(path, error)) state.SkipWithError(error.c_str());
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_Shot)->Name("shot/Main_Scrren")->Unit(benchmark::kMillisecond);

void BM_EncodeFrame(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData);
    if (!fresh.ready()) return;
    zv::Director::getInstance()->replaceScene(Main_Scrren::createScene());
    fresh.host().wait(3.0);
    fresh.frame();
    zv::Image frame;
    auto* r = dynamic_cast<zv::GLRenderer*>(zv::Director::getInstance()->getRenderer());
    if (!r || !r->readFramebuffer(frame)) {
        state.SkipWithError("no frame to read back");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) bytes = frame.encodePng(true).size();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EncodeFrame)->Name("encode/Main_Scrren frame")->Unit(benchmark::kMillisecond);

}  // namespace
