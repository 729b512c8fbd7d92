// A `shot` of a real frame (the main menu at 640 x 1136 and at 1536 x 2048):
// the whole command (draw, read back, encode, write), the read-back alone
// (with the flip and un-premultiply) and the PNG encoding alone. Scripts take
// a shot a second, so this is what bounds how much faster than real time they run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/BenchGame.h"
#include "engine/render/GLRenderer.h"
#include "engine/services/Image.h"
#include "engine/services/SafeFile.h"
#include "game/menus/Main_Scrren.h"

namespace {

constexpr const char* kData = "zv-shot-bench";

zv::GLRenderer* renderer() { return dynamic_cast<zv::GLRenderer*>(zv::Director::getInstance()->getRenderer()); }

void BM_Shot(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData, int(state.range(0)), int(state.range(1)));
    if (!fresh.ready()) return;
    zv::Director::getInstance()->replaceScene(Main_Scrren::createScene());
    fresh.host().wait(3.0);
    const std::string path = (std::filesystem::temp_directory_path() / kData / "shot.png").string();
    std::string error;
    for (auto _ : state)
        if (!fresh.host().shot(path, error)) state.SkipWithError(error.c_str());
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_Shot)->Name("shot/Main_Scrren")->Args({640, 1136})->Args({1536, 2048})->Unit(benchmark::kMillisecond);

// The whole shot cut into its steps, each timed on the wall clock: recording
// and submitting the frame, the driver rasterising it (glFinish), the read-back
// and PNG encoding (which overlap: strips deflate while later ones are read)
// and the file write. The counters are milliseconds per shot.
void BM_ShotSteps(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData, int(state.range(0)), int(state.range(1)));
    if (!fresh.ready()) return;
    zv::Director::getInstance()->replaceScene(Main_Scrren::createScene());
    fresh.host().wait(3.0);
    fresh.frame();
    const std::string path = (std::filesystem::temp_directory_path() / kData / "steps.png").string();
    using Clock = std::chrono::steady_clock;
    constexpr int kSteps = 4;
    double sum[kSteps] = {};
    for (auto _ : state) {
        zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
        if (!scene || !renderer()) {
            state.SkipWithError("no scene or renderer");
            break;
        }
        Clock::time_point t[kSteps + 1];
        t[0] = Clock::now();
        renderer()->drawScene(*scene);
        t[1] = Clock::now();
        glFinish();
        t[2] = Clock::now();
        const std::vector<uint8_t> png = renderer()->framebufferPng(true);
        t[3] = Clock::now();
        if (png.empty() || !zv::writeFileSafely(path, png.data(), png.size())) state.SkipWithError("no shot written");
        t[4] = Clock::now();
        for (int i = 0; i < kSteps; ++i) sum[i] += std::chrono::duration<double, std::milli>(t[i + 1] - t[i]).count();
    }
    const double n = double(state.iterations());
    const char* names[kSteps] = {"submit_ms", "finish_ms", "readback_encode_ms", "write_ms"};
    for (int i = 0; i < kSteps; ++i) state.counters[names[i]] = n > 0 ? sum[i] / n : 0.0;
}
BENCHMARK(BM_ShotSteps)->Name("shot steps/Main_Scrren")->Args({640, 1136})->Args({1536, 2048})->Unit(benchmark::kMillisecond);

void BM_ReadBack(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData, int(state.range(0)), int(state.range(1)));
    if (!fresh.ready()) return;
    zv::Director::getInstance()->replaceScene(Main_Scrren::createScene());
    fresh.host().wait(3.0);
    fresh.frame();
    zv::Image frame;
    for (auto _ : state)
        if (!renderer() || !renderer()->readFramebuffer(frame)) state.SkipWithError("no frame to read back");
}
BENCHMARK(BM_ReadBack)->Name("read back/Main_Scrren")->Args({640, 1136})->Args({1536, 2048})->Unit(benchmark::kMillisecond);

void BM_EncodeFrame(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData, int(state.range(0)), int(state.range(1)));
    if (!fresh.ready()) return;
    zv::Director::getInstance()->replaceScene(Main_Scrren::createScene());
    fresh.host().wait(3.0);
    fresh.frame();
    zv::Image frame;
    if (!renderer() || !renderer()->readFramebuffer(frame)) {
        state.SkipWithError("no frame to read back");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) bytes = frame.encodePng(true).size();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EncodeFrame)->Name("encode/Main_Scrren frame")->Args({640, 1136})->Args({1536, 2048})->Unit(benchmark::kMillisecond);

}  // namespace
