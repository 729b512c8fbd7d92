// The carrot kitchen's busiest frames, headless at 640 x 1136 through the GL
// renderer: the clock over the whole kitchen, a blender sweep (a move and a
// frame), the masher's presses with their drops, a stirring move over the bowl
// with the chocolate swirl running, and the ice-shape scene's freeze. Each
// reports the draw calls of its last frame; building the kitchen is measured too.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bench/BenchGame.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/core/Globals.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/kitchen/Candy_View_2.h"
#include "game/scenes/kitchen/Candy_View_2_1.h"

namespace {

// Every frame drawn, so a frame's time includes drawing it.
zvbench::Game& game() {
    zv::HeadlessHost::Config config;
    config.drawEveryFrame = true;
    return zvbench::startedGame("zv-kitchen-bench", config);
}
zv::HeadlessHost& host() {
    return game().host;
}

template <class T>
T* open(const char* name) {
    zv::Director::getInstance()->replaceScene(makeRecipeScene(name));
    host().advance(1);
    for (zv::Node* child : zv::Director::getInstance()->getRunningScene()->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

zv::Vec2 centreOf(const zv::Node* node) {
    const zv::Size s = node->getContentSize();
    return node->convertToWorldSpace(zv::Vec2(s.width * 0.5f, s.height * 0.5f));
}

// Plays the kitchen the way its scenario tests do, up to where a benchmark starts.
class Kitchen {
  public:
    explicit Kitchen(Candy_View_2* k) : k_(k) {}
    zv::Vec2 world(float x, float y) const {
        return k_->nodes().game->convertToWorldSpace(zv::Vec2(x, y));
    }
    void tap(const zv::Node* n) { host().tap(centreOf(n).x, centreOf(n).y); }
    void drag(const zv::Node* n, float x, float y) {
        const zv::Vec2 a = centreOf(n), b = world(x, y);
        host().drag(a.x, a.y, b.x, b.y, 0.3);
    }
    void cutTwoCarrots() {
        host().wait(2.4);
        for (int cut = 1; cut <= 4; ++cut) {
            const zv::Vec2 knife = centreOf(k_->nodes().knife);
            host().drag(knife.x, knife.y, knife.x, knife.y - 30, 0.2);
            host().wait(cut % 2 ? 1.8 : 4.5);
        }
    }
    void toClock() {
        cutTwoCarrots();
        tap(k_->nextButton());
        host().wait(1.1);
        const zv::Vec2 tub = world(375, 475);
        host().tap(tub.x, tub.y);
        host().wait(4.2);
        tap(k_->nextButton());
        host().wait(1.6);
        drag(k_->nodes().looseLid, 380, 470);
        tap(k_->nodes().burnerButton);
        host().wait(4.2);
        tap(k_->nextButton());
        host().wait(1.1);
        drag(k_->nodes().kettle, 330, 380);
        host().wait(8.0);  // the clock turns
    }
    void toBlending() {
        toClock();
        host().wait(4.2);
        tap(k_->nextButton());
        host().wait(1.1);
    }
    void sweep(int moves) {
        down(k_->nodes().blenderPanel);
        for (int i = 0; i < moves; ++i) move(i % 2 ? 300 : 320, 470);
        up(300, 470);
    }
    void toPressing() {
        toBlending();
        sweep(426);
        tap(k_->nextButton());
        host().wait(1.1);
        drag(k_->nodes().juiceBowl, 340, 430);
        host().wait(4.6);
        drag(k_->nodes().grill, 340, 530);
        host().wait(1.4);  // the first press lands: drops falling
    }
    void toStirring() {
        toPressing();
        host().wait(5.7);
        for (int pass = 2; pass <= 3; ++pass) {
            drag(k_->nodes().grill, 340, 530);
            host().wait(pass < 3 ? 7.1 : 8.6);
        }
        drag(k_->nodes().orangeJuice, 330, 370);
        host().wait(4.6);
        drag(k_->nodes().lemonPanel, 330, 370);
        host().wait(0.6);
        for (int i = 0; i < 3; ++i) {
            tap(k_->nodes().lemon);
            host().wait(1.6);
        }
        host().wait(1.0);
        drag(k_->nodes().sugar, 330, 370);
        host().wait(5.1);
        down(k_->nodes().spoon);
    }
    void down(const zv::Node* n) {
        const zv::Vec2 p = centreOf(n);
        host().touchDown(p.x, p.y);
    }
    void move(float x, float y) {
        host().advance(1);
        const zv::Vec2 p = world(x, y);
        host().touchMove(p.x, p.y);
    }
    void up(float x, float y) {
        host().advance(1);
        const zv::Vec2 p = world(x, y);
        host().touchUp(p.x, p.y);
        host().advance(1);
    }

  private:
    Candy_View_2* k_;
};

bool ready(benchmark::State& state) {
    if (!game().ready) {
        state.SkipWithError(game().error.c_str());
        return false;
    }
    if (!host().isDrawing()) state.SetLabel("no GL: logic only");
    return true;
}

void drawCalls(benchmark::State& state) {
    if (zv::Renderer* r = zv::Director::getInstance()->getRenderer())
        state.counters["draw_calls"] = double(r->getDrawCallsLastFrame());
}

void BM_BuildKitchen(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state) {
        zv::RefPtr<zv::Scene> scene(makeRecipeScene("Candy_View_2"));
        benchmark::DoNotOptimize(scene.get());
        zv::AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_BuildKitchen)->Name("build/Candy_View_2")->Unit(benchmark::kMicrosecond);

void BM_ClockFrame(benchmark::State& state) {
    if (!ready(state)) return;
    Kitchen(open<Candy_View_2>("Candy_View_2")).toClock();
    for (auto _ : state) host().advance(1);
    drawCalls(state);
}
// The clock runs 6.5 s: 300 frames stay inside it.
BENCHMARK(BM_ClockFrame)
    ->Name("frame/Candy_View_2 clock")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

void BM_BlendingFrame(benchmark::State& state) {
    if (!ready(state)) return;
    Candy_View_2* k = open<Candy_View_2>("Candy_View_2");
    Kitchen play(k);
    play.toBlending();
    play.down(k->nodes().blenderPanel);
    int i = 0;
    // Each frame is one sweep move with the blade in the juice; 400 moves stay short of the end.
    for (auto _ : state) play.move(++i % 2 ? 300 : 320, 470);
    drawCalls(state);
    play.up(300, 470);
}
BENCHMARK(BM_BlendingFrame)
    ->Name("frame/Candy_View_2 blending")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(400);

void BM_PressingFrame(benchmark::State& state) {
    if (!ready(state)) return;
    Kitchen(open<Candy_View_2>("Candy_View_2")).toPressing();
    for (auto _ : state) host().advance(1);
    drawCalls(state);
}
// A pass lasts 6.5 s: 240 frames see the drops of two presses.
BENCHMARK(BM_PressingFrame)
    ->Name("frame/Candy_View_2 pressing")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(240);

void BM_StirringFrame(benchmark::State& state) {
    if (!ready(state)) return;
    Kitchen play(open<Candy_View_2>("Candy_View_2"));
    play.toStirring();
    int i = 0;
    for (auto _ : state) {
        ++i;
        play.move(i % 2 ? 380 : 390, i % 2 ? 450 : 460);
    }
    drawCalls(state);
    play.up(380, 450);
}
// Stirring ends after 251 moves over the bowl.
BENCHMARK(BM_StirringFrame)
    ->Name("frame/Candy_View_2 stirring")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(240);

void BM_FreezingFrame(benchmark::State& state) {
    if (!ready(state)) return;
    Candy_2_Shape = 3;
    Candy_View_2_1* ice = open<Candy_View_2_1>("Candy_View_2_1");
    host().wait(10.5);
    const zv::Vec2 from = centreOf(ice->stick());
    const zv::Vec2 to = (ice->gameLayer() ? static_cast<zv::Node*>(ice->gameLayer()) : ice)
                            ->convertToWorldSpace(zv::Vec2(330, 700));
    host().drag(from.x, from.y, to.x, to.y, 0.3);
    host().wait(4.0);  // the frost fading in over the door
    for (auto _ : state) host().advance(1);
    drawCalls(state);
}
BENCHMARK(BM_FreezingFrame)
    ->Name("frame/Candy_View_2_1 freezing")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(180);

}  // namespace
