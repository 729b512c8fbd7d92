// The chocolate scene's busiest frames, headless at 640 x 1136 with every
// frame drawn through the GL renderer: the pieces falling after a tap on the
// bar, a stirring move with its hit tests, and the dip (the treat and its
// children moving and turning, the coat fading, the sparkle). Each reports
// the draw calls of its last frame.

#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Layout.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/finishing/Coco_Layer.h"

namespace {

zvbench::Game& game() {
    zv::HeadlessHost::Config config;
    config.drawEveryFrame = true;
    return zvbench::startedGame("zv-coco-bench", config);
}

zv::Vec2 centreOf(const zv::Node* node) {
    const zv::Size s = node->getContentSize();
    return node->convertToWorldSpace(zv::Vec2(s.width * 0.5f, s.height * 0.5f));
}

void tap(const zv::Vec2& p) { game().host.tap(p.x, p.y); }

// The scene of recipe 1 with two fruit rows, chocolate 1 chosen and the bar in.
Coco_Layer* openWithBar() {
    Which_Level = 1;
    Candy_1_selected_Frute = {0, 2, 5, 7, 0};
    zv::Director::getInstance()->replaceScene(makeRecipeScene("Coco_Layer"));
    game().host.advance(1);
    Coco_Layer* scene = nullptr;
    for (zv::Node* child : zv::Director::getInstance()->getRunningScene()->getChildren())
        if (auto* layer = dynamic_cast<Coco_Layer*>(child)) scene = layer;
    if (!scene) return nullptr;
    game().host.wait(2.3);
    const ItemPanel& panel = scene->chocolatePanel();
    panel.scrollView()->setContentOffset(
        zv::Vec2(panel.scrollView()->getViewSize().width * 0.5f - panel.item(1)->getPositionX(), 0));
    tap(centreOf(panel.item(1)));
    game().host.wait(1.1);
    return scene;
}

Coco_Layer* openStirring() {
    Coco_Layer* scene = openWithBar();
    if (!scene) return nullptr;
    for (int k = 0; k < 3; ++k) {
        tap(centreOf(scene->bar()));
        game().host.wait(1.3);
    }
    game().host.wait(1.0);
    const zv::Vec2 spoon = centreOf(scene->spoon());
    game().host.touchDown(spoon.x, spoon.y);
    return scene;
}

void report(benchmark::State& state) {
    if (zv::Renderer* r = zv::Director::getInstance()->getRenderer())
        state.counters["draw_calls"] = double(r->getDrawCallsLastFrame());
    if (!game().host.isDrawing()) state.SetLabel("no GL: logic only");
}

void BM_PiecesFalling(benchmark::State& state) {
    if (!game().ready) return state.SkipWithError(game().error.c_str());
    Coco_Layer* scene = openWithBar();
    if (!scene) return state.SkipWithError("no scene");
    tap(centreOf(scene->bar()));  // six pieces fall for 1.7 s
    for (auto _ : state) game().host.advance(1);
    report(state);
}
BENCHMARK(BM_PiecesFalling)->Name("frame/Coco_Layer pieces falling")->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_StirringMove(benchmark::State& state) {
    if (!game().ready) return state.SkipWithError(game().error.c_str());
    Coco_Layer* scene = openStirring();
    if (!scene) return state.SkipWithError("no scene");
    const zv::Vec2 over = layout::L(380, 460);
    int i = 0;
    for (auto _ : state) {  // a move over the pot, then the frame
        game().host.touchMove(over.x + float(i++ % 2), over.y);
        game().host.advance(1);
    }
    report(state);
    game().host.touchUp(over.x, over.y);
}
BENCHMARK(BM_StirringMove)->Name("frame/Coco_Layer stirring")->Iterations(700)->Unit(benchmark::kMicrosecond);

void BM_DipFrame(benchmark::State& state) {
    if (!game().ready) return state.SkipWithError(game().error.c_str());
    Coco_Layer* scene = openStirring();
    if (!scene) return state.SkipWithError("no scene");
    const zv::Vec2 over = layout::L(380, 460);
    for (int i = 0; i < 754; ++i) game().host.touchMove(over.x + float(i % 2), over.y);
    game().host.touchUp(over.x, over.y);
    game().host.wait(0.5);
    tap(centreOf(scene->nextButton()));
    game().host.wait(1.6);
    const zv::Vec2 treat = scene->treat()->getPosition();
    const zv::Vec2 drop = scene->bowl()->getPosition() + zv::Vec2(5, 200 * layout::ry() + 5);
    game().host.touchDown(treat.x, treat.y);
    game().host.touchMove(drop.x, drop.y);
    game().host.touchUp(drop.x, drop.y);
    for (auto _ : state) game().host.advance(1);  // 6 s of the 7 s dip
    report(state);
}
BENCHMARK(BM_DipFrame)->Name("frame/Coco_Layer dipping")->Iterations(360)->Unit(benchmark::kMicrosecond);

}  // namespace
