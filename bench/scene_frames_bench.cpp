// Every recipe scene drawn on the headless host at 640 x 1136, two ways:
// opened directly on a fresh
// game with an empty picture cache, and opened after the other nine. A
// steady frame 2.5 s after the scene opened is measured: wall time with the
// GPU finished, the main thread's CPU before the finish (what the engine and
// the driver's submission cost us), and the frame's draw calls.
// Counters: draw_calls, cpu_us (main thread, per frame), atlas_pages.
//
// Instructions per frame: the callgrind/ runs draw 30 frames with collection
// on only around them (advance and glFinish),
//   valgrind --tool=callgrind --collect-atstart=no build/bench/bench_scene_frames_bench
//     --benchmark_filter='callgrind/Drow_View/direct'
// then the total Ir / 30 (they exist only under valgrind). ZV_BENCH_LONG_WAY=1 draws without the renderer's
// mask shortcuts and batch reordering, for a before/after from one binary.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include "bench/BenchGame.h"
#include "engine/director/Director.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/services/TextureCache.h"
#include "game/scenes/SceneTable.h"

namespace {

constexpr const char* kData = "zv-scene-frames-bench";

double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void open(zvbench::FreshGame& game, const char* scene, double seconds) {
    zv::Director::getInstance()->replaceScene(makeRecipeScene(scene));
    game.host().wait(seconds);
}

bool underValgrind() {
#ifdef RUNNING_ON_VALGRIND
    return RUNNING_ON_VALGRIND;
#else
    return false;
#endif
}

void toggleCollect() {
#ifdef CALLGRIND_TOGGLE_COLLECT
    CALLGRIND_TOGGLE_COLLECT;
#endif
}

void BM_Scene(benchmark::State& state, size_t index, bool afterOthers, bool collect = false) {
    zv::TextureCache::getInstance().removeAllTextures();
    zvbench::FreshGame game(state, kData);
    if (!game.ready()) return;
    if (std::getenv("ZV_BENCH_LONG_WAY")) {
        if (auto* gl = dynamic_cast<zv::GLRenderer*>(zv::Director::getInstance()->getRenderer())) {
            gl->setClipShortcuts(false);
            gl->setReordering(false);
        }
    }
    const auto table = recipeSceneTable();
    if (afterOthers)
        for (size_t k = 0; k < table.size(); ++k)
            if (k != index) open(game, table[k].frame.scene, 0.5);
    open(game, table[index].frame.scene, 2.5);
    double cpu = 0;
    long long frames = 0;
    unsigned calls = 0;
    for (auto _ : state) {
        if (collect) toggleCollect();
        const double t0 = threadCpuMicros();
        game.host().advance(1);
        cpu += threadCpuMicros() - t0;
        glFinish();
        if (collect) toggleCollect();
        ++frames;
        if (zv::Renderer* r = zv::Director::getInstance()->getRenderer())
            calls = std::max(calls, r->getDrawCallsLastFrame());
    }
    state.counters["draw_calls"] = double(calls);
    state.counters["cpu_us"] = frames ? cpu / double(frames) : 0.0;
    state.counters["atlas_pages"] = double(zv::TextureCache::getInstance().getAtlasPageCount());
}

const bool registered = [] {
    const auto table = recipeSceneTable();
    for (size_t k = 0; k < table.size(); ++k) {
        const std::string name = table[k].frame.scene;
        benchmark::RegisterBenchmark(("scene/" + name + "/direct").c_str(),
                                     [k](benchmark::State& s) { BM_Scene(s, k, false); })
            ->Unit(benchmark::kMicrosecond)->MinTime(0.2);
        benchmark::RegisterBenchmark(("scene/" + name + "/after the others").c_str(),
                                     [k](benchmark::State& s) { BM_Scene(s, k, true); })
            ->Unit(benchmark::kMicrosecond)->MinTime(0.2);
        // Only under valgrind: elsewhere they would double the run for nothing.
        if (!underValgrind()) continue;
        for (bool after : {false, true})
            benchmark::RegisterBenchmark(("callgrind/" + name + (after ? "/after the others" : "/direct")).c_str(),
                                         [k, after](benchmark::State& s) { BM_Scene(s, k, after, true); })
                ->Unit(benchmark::kMicrosecond)->Iterations(30);
    }
    return true;
}();

}  // namespace
