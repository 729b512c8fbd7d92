// The watermelon scene's busiest frames, headless at 640 x 1136: the juicer
// shaking with its juice fading in, and a freeze (door, frost frames, the
// glass spinning into the fridge), each one frame of the engine: actions,
// scheduler and drawing through the GL renderer. Reports the draw calls of
// the frame beside its time.

#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/watermelon/Candy_View_4.h"

namespace {

using namespace candy_view_4;

// Drawn on every frame, so a frame's time includes its drawing and its draw
// calls can be counted.
zvbench::Game& game() {
    zv::HeadlessHost::Config config;
    config.drawEveryFrame = true;
    return zvbench::startedGame("zv-candy-view-4-bench", config);
}
zv::HeadlessHost& host() { return game().host; }

zv::Vec2 centreOf(const zv::Node* node) {
    const zv::Size s = node->getContentSize();
    return node->convertToWorldSpace(zv::Vec2(s.width * 0.5f, s.height * 0.5f));
}

Candy_View_4* openScene() {
    zv::Director::getInstance()->replaceScene(makeRecipeScene("Candy_View_4"));
    host().advance(1);
    for (zv::Node* child : zv::Director::getInstance()->getRunningScene()->getChildren())
        if (auto* layer = dynamic_cast<Candy_View_4*>(child)) return layer;
    return nullptr;
}

void tap(const zv::Vec2& p) { host().tap(p.x, p.y); }

void drag(Candy_View_4* s, const zv::Node* from, const zv::Vec2& gameTo) {
    const zv::Vec2 a = centreOf(from), b = s->gameLayer()->convertToWorldSpace(gameTo);
    host().touchDown(a.x, a.y, 0);
    host().advance(1);
    host().touchMove(b.x, b.y, 0);
    host().advance(1);
    host().touchUp(b.x, b.y, 0);
    host().advance(1);
}

// Plays the scene up to the juicer's button pressed.
Candy_View_4* startJuicer() {
    Candy_View_4* s = openScene();
    if (!s) return nullptr;
    host().wait(2.2);
    for (int i = 1; i <= 4; ++i) {
        drag(s, s->spoon(), Scoop::kHintCircles[i - 1] + Scoop::kProbeOffset);
        host().wait(3.6);
    }
    host().wait(0.6);
    tap(centreOf(s->nextButton()));
    host().wait(1.6);
    tap(centreOf(s->juicer(1)));
    host().wait(1.6);
    tap(centreOf(s->juicerButton(1)));
    return s;
}

void reportDrawCalls(benchmark::State& state) {
    if (zv::Renderer* r = zv::Director::getInstance()->getRenderer())
        state.counters["draw_calls"] = double(r->getDrawCallsLastFrame());
    if (!host().isDrawing()) state.SetLabel("no GL: logic only");
}

void BM_JuicerFrame(benchmark::State& state) {
    if (!game().ready) {
        state.SkipWithError(game().error.c_str());
        return;
    }
    Candy_View_4* s = startJuicer();
    if (!s) {
        state.SkipWithError("Candy_View_4 did not open");
        return;
    }
    host().wait(0.3);  // shaking, the juice fading in and the balls out, for 6 s
    for (auto _ : state) host().advance(1);
    reportDrawCalls(state);
}
// 5 s of frames, all inside the juicer's run.
BENCHMARK(BM_JuicerFrame)->Name("frame/Candy_View_4 juicer running")->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_FreezeFrame(benchmark::State& state) {
    if (!game().ready) {
        state.SkipWithError(game().error.c_str());
        return;
    }
    Candy_View_4* s = startJuicer();
    if (!s) {
        state.SkipWithError("Candy_View_4 did not open");
        return;
    }
    host().wait(6.6);
    tap(centreOf(s->nextButton()));
    host().wait(2.7);
    tap(centreOf(s->glassPanel().item(1)));
    host().wait(1.1);
    tap(centreOf(s->nextButton()));
    host().wait(6.1);
    tap(centreOf(s->nextButton()));
    host().wait(1.9);
    drag(s, s->glassBack(), Fridge::kTarget);
    host().wait(0.6);  // the door shutting, then both frost frames fading in
    for (auto _ : state) host().advance(1);
    reportDrawCalls(state);
}
// 7 s of frames, from the door shutting to the frost vanishing.
BENCHMARK(BM_FreezeFrame)->Name("frame/Candy_View_4 freezing")->Iterations(420)->Unit(benchmark::kMicrosecond);

}  // namespace
