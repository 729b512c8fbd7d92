// The fruit scene's busiest frames, drawn every frame through the GL renderer
// at 640 x 1136: the bowl pour (tilted bowl, four pieces spinning into the
// mold, the sparkle) and the freeze (door, frost fading, sparkle particles,
// the candy turning out). Each reports the draw calls of its last frame; the
// aim is under 0.5 ms of engine CPU and under 20 draw calls a frame.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchGame.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Store.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Layout.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/fruit/Frute_View.h"

namespace {

using K = Frute_View_Layout;

zvbench::Game& game() {
    zv::HeadlessHost::Config config;
    config.drawEveryFrame = true;
    return zvbench::startedGame("zv-frute-bench", config);
}

zv::Vec2 centreOf(const zv::Node* node) {
    const zv::Size s = node->getContentSize();
    return node->convertToWorldSpace(zv::Vec2(s.width * 0.5f, s.height * 0.5f));
}

// Plays the scene on: fruit 1 (both strawberries cut) and fruit 3, Next; it
// returns with the first bowl resting and touch on.
Frute_View* sceneWithBowlsReady() {
    Candy_1_flv = 3;
    for (int i = 1; i <= 10; ++i) zv::Store::getInstance()->setBoolForKey("Frute_Ad_" + std::to_string(i), false);
    zv::Director::getInstance()->replaceScene(makeRecipeScene("Frute_View"));
    zv::HeadlessHost& host = game().host;
    host.advance(1);
    Frute_View* scene = nullptr;
    for (zv::Node* child : zv::Director::getInstance()->getRunningScene()->getChildren())
        if (auto* layer = dynamic_cast<Frute_View*>(child)) scene = layer;
    if (!scene) return nullptr;
    host.wait(2.4);
    auto until = [&](auto ready) {
        for (int n = 0; n < 900 && !ready(); ++n) host.advance(1);
    };
    for (int fruit : {1, 3}) {
        const zv::Vec2 icon = centreOf(scene->fruitPanel().item(fruit));
        host.tap(icon.x, icon.y);
        const int count = scene->Frute_Count;
        for (int guard = 0; guard < 10; ++guard) {
            until([&] {
                return (scene->sprite("knife")->getPositionX() < 2000.f &&
                        zv::Director::getInstance()->getEventDispatcher()->isEnabled()) ||
                       scene->sprite("bowl slot", count)->isVisible();
            });
            if (scene->sprite("bowl slot", count)->isVisible()) break;
            const zv::Vec2 k = centreOf(scene->sprite("knife"));
            host.drag(k.x, k.y, k.x, k.y - 30, 0.1);
        }
        until([&] { return scene->nextButton()->isVisible() &&
                           zv::Director::getInstance()->getEventDispatcher()->isEnabled(); });
    }
    const zv::Vec2 next = centreOf(scene->nextButton());
    host.tap(next.x, next.y);
    host.wait(2.2);
    return scene;
}

void report(benchmark::State& state) {
    zv::Renderer* r = zv::Director::getInstance()->getRenderer();
    state.counters["draw calls"] = r ? double(r->getDrawCallsLastFrame()) : -1.0;
    if (!r) state.SetLabel("no GL: logic only");
}

void BM_PourFrame(benchmark::State& state) {
    if (!game().ready) {
        state.SkipWithError(game().error.c_str());
        return;
    }
    Frute_View* scene = sceneWithBowlsReady();
    if (!scene || !scene->pouringBowl()) {
        state.SkipWithError("the bowl did not come");
        return;
    }
    zv::HeadlessHost& host = game().host;
    const zv::Vec2 bowl = centreOf(scene->pouringBowl());
    const zv::Vec2 drop = layout::L(K::kBowlDropX + 20, K::kBowlDropY + 20).point();
    host.drag(bowl.x, bowl.y, drop.x, drop.y, 0.2);
    host.wait(0.9);  // tilted, the pieces spinning into the mold
    unsigned frames = 0;
    for (auto _ : state) {
        host.advance(1);
        if (++frames == 40) {  // stay inside the pour: go back to its middle
            state.PauseTiming();
            scene = sceneWithBowlsReady();
            const zv::Vec2 b = centreOf(scene->pouringBowl());
            host.drag(b.x, b.y, drop.x, drop.y, 0.2);
            host.wait(0.9);
            frames = 0;
            state.ResumeTiming();
        }
    }
    report(state);
}
BENCHMARK(BM_PourFrame)->Name("frame/Frute_View pouring a bowl")->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_FreezeFrame(benchmark::State& state) {
    if (!game().ready) {
        state.SkipWithError(game().error.c_str());
        return;
    }
    zv::HeadlessHost& host = game().host;
    auto freezeScene = [&]() -> Frute_View* {
        Frute_View* scene = sceneWithBowlsReady();
        if (!scene || !scene->pouringBowl()) return nullptr;
        const zv::Vec2 drop = layout::L(K::kBowlDropX + 20, K::kBowlDropY + 20).point();
        for (int b = 0; b < 2; ++b) {
            for (int n = 0; n < 600 && !(scene->pouringBowl() && scene->pouringBowl()->getOpacity() == 255 &&
                                         zv::Director::getInstance()->getEventDispatcher()->isEnabled());
                 ++n)
                host.advance(1);
            const zv::Vec2 bowl = centreOf(scene->pouringBowl());
            host.drag(bowl.x, bowl.y, drop.x, drop.y, 0.2);
        }
        for (int n = 0; n < 600 && !scene->nextButton()->isVisible(); ++n) host.advance(1);
        host.wait(0.2);
        const zv::Vec2 next = centreOf(scene->nextButton());
        host.tap(next.x, next.y);
        host.wait(2.5);  // the fridge is in and its door open
        const zv::Vec2 mold = centreOf(scene->sprite("mold"));
        const zv::Vec2 into = layout::L(K::kCandyX + 20, K::kCandyY + 20).point();
        host.drag(mold.x, mold.y, into.x, into.y, 0.2);
        host.wait(6.6);  // frost 2 fading in, then the sparkle bursts at 7 s
        return scene;
    };
    if (!freezeScene()) {
        state.SkipWithError("the freeze did not start");
        return;
    }
    unsigned frames = 0;
    for (auto _ : state) {
        host.advance(1);
        if (++frames == 120) {  // 6.6–8.6 s: sparkle particles, frost gone, door opening, candy out
            state.PauseTiming();
            freezeScene();
            frames = 0;
            state.ResumeTiming();
        }
    }
    report(state);
}
BENCHMARK(BM_FreezeFrame)->Name("frame/Frute_View freezing")->Unit(benchmark::kMicrosecond)->Iterations(480);

}  // namespace
