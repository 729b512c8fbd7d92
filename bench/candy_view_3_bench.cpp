// The layered mold's busiest frames, drawn through the GL renderer on the
// headless host at 640 x 1136: a frame of the third pour (every topping of the
// candy in the mold, three layers, the stream's frame animation, the tilted
// bottle) and a frame of the third freeze (the door, both frost frames
// fading, the mold turning in the fridge). Counters: draw calls of the frame.
// The scene is played up to there as a child plays it, so the fruit scene's
// pictures must be built.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Store.h"
#include "game/app/GameEntry.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/fruit/Candy_View_3.h"
#include "platform/common/HostServices.h"
#include "platform/common/LaunchOptions.h"
#include "platform/headless/HeadlessHost.h"

#include "bench/BenchGame.h"

namespace {

// The program's one game, drawing every frame so a frame's cost includes its drawing.
zvbench::Game& game() {
    static const zv::HeadlessHost::Config config = [] {
        zv::HeadlessHost::Config c;
        c.drawEveryFrame = true;
        return c;
    }();
    zvbench::Game& g = zvbench::startedGame("zv-candy3-bench", config);
    if (g.ready && !std::filesystem::exists(std::filesystem::path(ZV_ASSET_DIR) / "Frute_Penal.png")) {
        g.ready = false;
        g.error = "the fruit scene's pictures are not built yet";
    }
    return g;
}

zv::Vec2 centreOf(const zv::Node* node) {
    const zv::Size s = node->getContentSize();
    return node->convertToWorldSpace(zv::Vec2(s.width * 0.5f, s.height * 0.5f));
}

// Plays the scene as the scenario tests do, up to the stage a benchmark measures.
class Player {
public:
    Candy_View_3* open() {
        zv::Director::getInstance()->replaceScene(makeRecipeScene("Candy_View_3"));
        // The last run left the gate closed mid-pour; a fade would open it.
        zv::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        h().advance(1);
        for (zv::Node* child : zv::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* layer = dynamic_cast<Candy_View_3*>(child)) scene_ = layer;
        return scene_;
    }
    void wait(double s) { h().wait(s); }
    void tap(const zv::Node* n) {
        const zv::Vec2 p = centreOf(n);
        h().tap(p.x, p.y);
    }
    void next(double then) {
        tap(scene_->nextButton());
        wait(then);
    }
    void dragTo(const zv::Node* n, const zv::Vec2& boardPoint) {
        const zv::Vec2 from = centreOf(n), to = scene_->board()->convertToWorldSpace(boardPoint);
        h().touchDown(from.x, from.y);
        h().advance(1);
        h().touchMove(to.x, to.y);
        h().advance(1);
        h().touchUp(to.x, to.y);
    }
    void swipeKnife() {
        const zv::Vec2 k = centreOf(scene_->knife());
        h().touchDown(k.x, k.y);
        h().advance(1);
        h().touchMove(k.x, k.y - 30);
        h().advance(1);
        h().touchUp(k.x, k.y - 30);
    }
    void pour(int bottle) {
        next(2.2);
        tap(scene_->bottlePanel().item(bottle));
    }
    void freeze() {
        next(2.2);
        dragTo(scene_->moldBack(), zv::Vec2(326, 700));
    }
    // Up to the tap on the third bottle (the candy's layer).
    void toThirdPour() {
        open();
        wait(1.2);
        tap(scene_->moldPanel().item(1));
        wait(1.2);
        next(2.6);
        tap(scene_->itemPanel(1).item(3));  // an apple: one cut a fruit
        for (int cut = 0; cut < 2; ++cut) {
            wait(2.6);
            swipeKnife();
            wait(1.8);
        }
        wait(2.5);
        next(2.2);
        dragTo(scene_->pouringBowl(), zv::Vec2(330, 608));
        wait(2.6);
        pour(1);
        wait(6.8);
        freeze();
        wait(9.5);
        next(2.6);
        tap(scene_->itemPanel(2).item(1));  // seven flowers
        wait(1.2);
        for (int k = 1; k <= candy3::Flower_Count(1); ++k) tap(scene_->flowerPart(k));
        wait(1.2);
        pour(3);
        wait(6.8);
        freeze();
        wait(9.5);
        next(2.6);
        tap(scene_->itemPanel(3).item(1));
        wait(1.3);
        pour(1);
    }
    Candy_View_3* scene() const { return scene_; }

private:
    static zv::HeadlessHost& h() { return game().host; }
    Candy_View_3* scene_ = nullptr;
};

void measureFrames(benchmark::State& state) {
    unsigned calls = 0;
    for (auto _ : state) {
        game().host.advance(1);
        glFinish();  // the GPU's work inside the frame, not left to stall a later one
        calls = std::max(calls, zv::Director::getInstance()->getRenderer()->getDrawCallsLastFrame());
    }
    state.counters["draw_calls"] = double(calls);
}

void BM_ThirdPourFrame(benchmark::State& state) {
    if (!game().ready) {
        state.SkipWithError(game().error.c_str());
        return;
    }
    Player p;
    p.toThirdPour();
    p.wait(3.0);  // mid-pour: stream running, the top layer rising
    measureFrames(state);
}
BENCHMARK(BM_ThirdPourFrame)->Name("frame/Candy_View_3 third pour")->Unit(benchmark::kMicrosecond);

void BM_ThirdFreezeFrame(benchmark::State& state) {
    if (!game().ready) {
        state.SkipWithError(game().error.c_str());
        return;
    }
    Player p;
    p.toThirdPour();
    p.wait(6.8);
    p.next(2.2);  // the sticks
    p.tap(p.scene()->stickPanel().item(1));
    p.wait(1.7);
    p.freeze();
    p.wait(5.0);  // door shut, second frost frame fading in
    measureFrames(state);
}
BENCHMARK(BM_ThirdFreezeFrame)->Name("frame/Candy_View_3 third freeze")->Unit(benchmark::kMicrosecond);

}  // namespace
