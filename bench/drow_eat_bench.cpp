// The busiest frames of the painting and eating scenes, headless at 640 x 1136
// with every frame drawn through GL: a painting frame (the treat moved 24
// units, so 24 trail dabs go into the board), and an eating frame after 1,000
// bites (holes and crumb bursts piled up as the scene makes them), baked and,
// for comparison, with every hole left as loose sprites. CPU time of update,
// recording and submission; llvmpipe's rasterising (glFinish) is left out.
// The scene walk with recording alone, and the logic alone, are measured too.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "engine/director/Director.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "game/app/GameEntry.h"
#include "game/core/Globals.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/finishing/Drow_View.h"
#include "game/scenes/finishing/Eating_View.h"
#include "platform/common/HostServices.h"
#include "platform/common/LaunchOptions.h"
#include "platform/headless/HeadlessHost.h"

#include "bench/BenchGame.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

// Our operator delete frees what our operator new took from malloc; GCC
// cannot see that the two belong together once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every operator new of this program is counted, so a benchmark can say what
// a step allocates (the C allocations of the GL driver are not seen here).
namespace {
std::atomic<size_t> gNewCalls{0}, gNewBytes{0};
}  // namespace
void* operator new(size_t n) {
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    gNewBytes.fetch_add(n, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// The program's one game, drawing every frame so a frame's cost includes its drawing.
zvbench::Game& game() {
    static const zv::HeadlessHost::Config config = [] {
        zv::HeadlessHost::Config c;
        c.drawEveryFrame = true;
        return c;
    }();
    zvbench::Game& g = zvbench::startedGame("zv-drow-eat-bench", config);
    return g;
}

template <class T>
T* open(zv::Scene* scene) {
    zv::Director::getInstance()->replaceScene(scene);
    game().host.advance(1);
    for (zv::Node* child : zv::Director::getInstance()->getRunningScene()->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

// One frame, with the GPU's share finished outside the measurement.
void frame(benchmark::State& state) {
    game().host.advance(1);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
}

void drawCalls(benchmark::State& state) {
    if (zv::Renderer* r = zv::Renderer::current())
        state.counters["draw_calls"] = static_cast<double>(r->getDrawCallsLastFrame());
}

bool ready(benchmark::State& state) {
    if (!game().ready) state.SkipWithError(game().error.c_str());
    else if (!game().host.isDrawing()) state.SkipWithError("no headless GL context");
    return game().ready && game().host.isDrawing();
}

void BM_PaintingFrame(benchmark::State& state) {
    if (!ready(state)) return;
    Which_Level = 1;
    Drow_View* scene = open<Drow_View>(makeRecipeScene("Drow_View"));
    game().host.wait(3.1);
    const zv::Vec2 treat = scene->treat()->getPosition();
    game().host.touchDown(treat.x, treat.y);
    game().host.advance(1);
    // Back and forth across the board, 24 units a frame.
    float x = 200;
    float step = 24;
    for (auto _ : state) {
        x += step;
        if (x > 440 || x < 200) step = -step;
        game().host.touchMove(x, 450);
        frame(state);
    }
    game().host.touchUp(x, 450);
    drawCalls(state);
    state.counters["dabs"] = static_cast<double>(scene->dabsDrawn());
}
BENCHMARK(BM_PaintingFrame)->Name("frame/Drow_View painting")->Unit(benchmark::kMicrosecond);

// Instructions per frame of the painting scene, idle and painting, for
// callgrind: collection is on only around the 60 frames (GPU work included),
//   valgrind --tool=callgrind --collect-atstart=no build/bench/bench_drow_eat_bench
//     --benchmark_filter='callgrind/Drow_View idle'
// then the total Ir / 60 (LP_NUM_THREADS=0 keeps llvmpipe's rasterising on
// the main thread, so it is counted whatever callgrind does with threads).
void collectedFrame() {
#ifdef CALLGRIND_TOGGLE_COLLECT
    CALLGRIND_TOGGLE_COLLECT;
#endif
    game().host.advance(1);
    glFinish();
#ifdef CALLGRIND_TOGGLE_COLLECT
    CALLGRIND_TOGGLE_COLLECT;
#endif
}

void BM_DrowFramesForCallgrind(benchmark::State& state, bool painting) {
    if (!ready(state)) return;
    Which_Level = 1;
    Drow_View* scene = open<Drow_View>(makeRecipeScene("Drow_View"));
    game().host.wait(3.1);
    const zv::Vec2 treat = scene->treat()->getPosition();
    if (painting) {
        game().host.touchDown(treat.x, treat.y);
        game().host.advance(1);
    }
    float x = 200, step = 24;
    for (auto _ : state) {
        if (painting) {
            x += step;
            if (x > 440 || x < 200) step = -step;
            game().host.touchMove(x, 450);
        }
        collectedFrame();
    }
    if (painting) game().host.touchUp(x, 450);
    drawCalls(state);
}
BENCHMARK_CAPTURE(BM_DrowFramesForCallgrind, idle, false)->Name("callgrind/Drow_View idle")->Iterations(60)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrowFramesForCallgrind, painting, true)->Name("callgrind/Drow_View painting")->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

void writeTreatPicture() {
    zv::Image image(640, 1136);
    for (int y = 300; y < 900; ++y)
        for (int x = 200; x < 440; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = 200, p[1] = 90, p[2] = 60, p[3] = 255;
        }
    image.saveToFile(zv::FileUtils::getInstance()->getWritablePath() + "Eting_ToSave_2.png");
}

Eating_View* eatingAfter(int bites) {
    writeTreatPicture();
    Which_Level = 1;
    Eating_View* scene = open<Eating_View>(makeRecipeScene("Eating_View"));
    game().host.wait(1.6);
    for (int i = 0; i < bites; ++i) {
        game().host.tap(220 + (i * 37) % 200, 320 + (i * 53) % 560);
        game().host.advance(5);
    }
    game().host.wait(1.0);  // the last crumbs have settled
    return scene;
}

void BM_EatingFrameAfterBites(benchmark::State& state) {
    if (!ready(state)) return;
    Eating_View* scene = eatingAfter(static_cast<int>(state.range(0)));
    for (auto _ : state) frame(state);
    drawCalls(state);
    state.counters["bites"] = static_cast<double>(scene->Bite_Count);
}
BENCHMARK(BM_EatingFrameAfterBites)->Name("frame/Eating_View idle after bites")->Arg(10)->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

// Only the scene walk and command recording of that frame (no GL): what the
// piled-up holes and bursts cost the engine's CPU by themselves.
void BM_EatingRecordAfterBites(benchmark::State& state) {
    if (!ready(state)) return;
    eatingAfter(static_cast<int>(state.range(0)));
    auto* renderer = dynamic_cast<zv::GLRenderer*>(zv::Renderer::current());
    zv::Scene* running = zv::Director::getInstance()->getRunningScene();
    if (!renderer || !running) {
        state.SkipWithError("no GL renderer");
        return;
    }
    for (auto _ : state) renderer->recordOnly(*running);
    state.counters["commands"] = static_cast<double>(renderer->getCommandsLastFrame());
}
BENCHMARK(BM_EatingRecordAfterBites)->Name("record/Eating_View after bites")->Arg(10)->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

// The frame without its drawing (actions, per-frame updates, timers, the
// autorelease pool): what the piled-up crumb bursts cost the logic.
void BM_EatingLogicAfterBites(benchmark::State& state) {
    if (!ready(state)) return;
    eatingAfter(static_cast<int>(state.range(0)));
    zv::Director* director = zv::Director::getInstance();
    zv::Renderer* renderer = director->getRenderer();
    director->setRenderer(nullptr);
    for (auto _ : state) director->mainLoop(1.f / 60.f);
    director->setRenderer(renderer);
}
BENCHMARK(BM_EatingLogicAfterBites)->Name("logic/Eating_View after bites")->Arg(10)->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

// A frame with a fresh bite in it: the hole, a crumb burst flying, the banner leaving.
void BM_EatingBiteFrame(benchmark::State& state) {
    if (!ready(state)) return;
    Eating_View* scene = eatingAfter(1000);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game().host.touchDown(220 + (i * 37) % 200, 320 + (i * 53) % 560);
        ++i;
        state.ResumeTiming();
        frame(state);
        state.PauseTiming();
        game().host.touchUp(220, 320);
        game().host.advance(1);
        state.ResumeTiming();
    }
    drawCalls(state);
    state.counters["bites"] = static_cast<double>(scene->Bite_Count);
}
BENCHMARK(BM_EatingBiteFrame)->Name("frame/Eating_View biting after 1000 bites")->Unit(benchmark::kMicrosecond);

// What one bite allocates: a tap on the treat and the frame that takes it,
// less an idle frame's share, after 50 bites (the crumb bursts all made).
void BM_EatingBiteAllocations(benchmark::State& state) {
    if (!ready(state)) return;
    Eating_View* scene = eatingAfter(50);
    size_t biteCalls = 0, biteBytes = 0, idleCalls = 0, idleBytes = 0;
    int i = 0;
    for (auto _ : state) {
        size_t c0 = gNewCalls, b0 = gNewBytes;
        game().host.advance(1);
        idleCalls += gNewCalls - c0, idleBytes += gNewBytes - b0;
        c0 = gNewCalls, b0 = gNewBytes;
        game().host.touchDown(220 + (i * 37) % 200, 320 + (i * 53) % 560);
        game().host.advance(1);
        game().host.touchUp(220, 320);
        biteCalls += gNewCalls - c0, biteBytes += gNewBytes - b0;
        ++i;
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["allocs_per_bite"] = (double(biteCalls) - double(idleCalls)) / n;
    state.counters["bytes_per_bite"] = (double(biteBytes) - double(idleBytes)) / n;
    state.counters["allocs_per_idle_frame"] = double(idleCalls) / n;
    state.counters["bites"] = static_cast<double>(scene->Bite_Count);
}
BENCHMARK(BM_EatingBiteAllocations)->Name("alloc/Eating_View one bite")->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
