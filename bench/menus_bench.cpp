// The menus' cost: building each screen's scene, and one frame (actions,
// bubbles, particles, drawing through the GL renderer and the GPU's finish)
// of the main menu and of the level select while it is browsed, headless at
// 640 x 1136.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchGame.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/scenes/SceneTable.h"
#include "game/menus/Level_Screen.h"
#include "game/menus/Loading_Screen.h"
#include "game/menus/Main_Scrren.h"
#include "game/scenes/RecipeStandIn.h"
#include "game/menus/SettingPanel.h"

namespace {

constexpr const char* kData = "zv-menus-bench";

template <zv::Scene* (*Create)()>
void BM_BuildScene(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData);
    if (!fresh.ready()) return;
    for (auto _ : state) {
        zv::RefPtr<zv::Scene> scene(Create());
        benchmark::DoNotOptimize(scene.get());
        zv::AutoreleasePool::instance().drain();
    }
}
zv::Scene* standIn() { return RecipeStandIn::createScene("Candy_View_2"); }
BENCHMARK(BM_BuildScene<&Main_Scrren::createScene>)->Name("build/Main_Scrren");
BENCHMARK(BM_BuildScene<&Level_Screen::createScene>)->Name("build/Level_Screen");
BENCHMARK(BM_BuildScene<&Loading_Screen::createScene>)->Name("build/Loading_Screen");
BENCHMARK(BM_BuildScene<&standIn>)->Name("build/RecipeStandIn+SettingPanel");

// Frames of a screen after `settle` seconds, in a game of their own, each one
// drawn and finished on the GPU.
template <zv::Scene* (*Create)()>
void frames(benchmark::State& state, double settle) {
    zvbench::FreshGame fresh(state, kData);
    if (!fresh.ready()) return;
    zv::Director::getInstance()->replaceScene(Create());
    fresh.host().advance(1);
    fresh.host().wait(settle);
    for (auto _ : state) fresh.frame();
}

void BM_MainMenuFrame(benchmark::State& state) { frames<&Main_Scrren::createScene>(state, 3.0); }
BENCHMARK(BM_MainMenuFrame)->Name("frame/Main_Scrren entrance")->Unit(benchmark::kMicrosecond);

// Browsing: past the pan, eight bubbles rising.
void BM_LevelSelectFrame(benchmark::State& state) { frames<&Level_Screen::createScene>(state, 10.0); }
BENCHMARK(BM_LevelSelectFrame)->Name("frame/Level_Screen browsing")->Unit(benchmark::kMicrosecond);

}  // namespace
namespace {
void BM_BuildSettingPanel(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData);
    if (!fresh.ready()) return;
    for (auto _ : state) {
        zv::RefPtr<SettingPanel> panel(SettingPanel::create());
        benchmark::DoNotOptimize(panel.get());
        zv::AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_BuildSettingPanel)->Name("build/SettingPanel");
}  // namespace
