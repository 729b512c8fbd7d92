// The recipe frame's cost: building Candy_View_1 (frame, panel of twelve
// bottles with badges, mold), one frame of the pour (actions, the stream's
// frame animation, the fill, drawing through the GL renderer and the GPU's
// finish), and the
// panel's tap test, headless at 640 x 1136.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchGame.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/fruit/Candy_View_1.h"

namespace {

// Each benchmark makes its own FreshGame on this data name and returns early unless it is ready.
// The pour and tap benchmarks open the scene through openFlavourScene, wait 2.4 seconds of host
// time and then aim at panel items with centreOf. The build benchmark makes scenes without handing
// them to the director. Work placed before a state loop stays out of the measured time.
constexpr const char* kData = "zv-frame-bench";

// The running scene is looked up after one advance, and the layer is found by type among its
// direct children. The result is null when none matches, so callers test it first.
Candy_View_1* openFlavourScene(zv::HeadlessHost& host) {
    zv::Director::getInstance()->replaceScene(makeRecipeScene("Candy_View_1"));
    host.advance(1);
    zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
    for (zv::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<Candy_View_1*>(child)) return layer;
    return nullptr;
}

zv::Vec2 centreOf(const zv::Node* node) {
    const zv::Size s = node->getContentSize();
    return node->convertToWorldSpace(zv::Vec2(s.width * 0.5f, s.height * 0.5f));
}

void BM_BuildFlavourScene(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData);
    if (!fresh.ready()) return;
    for (auto _ : state) {
        zv::RefPtr<zv::Scene> scene(makeRecipeScene("Candy_View_1"));
        benchmark::DoNotOptimize(scene.get());
        // Draining inside the loop counts the release work in the build's time and keeps
        // autoreleased objects from piling up between iterations.
        zv::AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_BuildFlavourScene)->Name("build/Candy_View_1");

void BM_PourFrame(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData);
    if (!fresh.ready()) return;
    Candy_View_1* scene = openFlavourScene(fresh.host());
    if (!scene) {
        state.SkipWithError("the flavour scene did not come");
        return;
    }
    fresh.host().wait(2.4);
    const zv::Vec2 bottle = centreOf(scene->flavourPanel().item(1));
    fresh.host().tap(bottle.x, bottle.y);
    fresh.host().wait(3.0);  // mid-pour: stream animating, fill rising
    for (auto _ : state) fresh.frame();
}
BENCHMARK(BM_PourFrame)->Name("frame/Candy_View_1 pouring")->Unit(benchmark::kMicrosecond);

void BM_PanelTapTest(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData);
    if (!fresh.ready()) return;
    Candy_View_1* scene = openFlavourScene(fresh.host());
    if (!scene) {
        state.SkipWithError("the flavour scene did not come");
        return;
    }
    fresh.host().wait(2.4);
    const ItemPanel& panel = scene->flavourPanel();
    // The point is computed once: nothing advances the host inside the loop, so the panel does not
    // move under it.
    const zv::Vec2 p = centreOf(panel.item(3));
    for (auto _ : state) {
        bool inside = panel.windowContains(p);
        auto hits = panel.itemsAt(p);
        benchmark::DoNotOptimize(inside);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_PanelTapTest)->Name("tap test/flavour panel");

}  // namespace
