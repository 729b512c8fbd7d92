// Frame cost of the engine core: stepping actions, timed calls and touch delivery
// on scenes of a few hundred to a few thousand nodes.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "bench/BenchScene.h"

using namespace zv;

namespace {

using zvbench::freshScene;

// Each node loops a one-second sequence: half a second moving right while scaling, then half a
// second easing back, then an instant callback. Items are node-frames, so 1000 nodes count 1000
// items per iteration.
void BM_ActionsPerFrame(benchmark::State& state) {
    Scene* s = freshScene();
    for (int i = 0; i < state.range(0); ++i) {
        Node* n = Node::create();
        s->addChild(n);
        n->runAction(RepeatForever::create(Sequence::create(
            Spawn::create(MoveBy::create(0.5f, Vec2(10, 0)), ScaleTo::create(0.5f, 1.2f)),
            EaseElasticOut::create(MoveBy::create(0.5f, Vec2(-10, 0))), CallFunc::create([] {}))));
    }
    // The fixed step keeps simulated time independent of how fast the machine runs the loop.
    for (auto _ : state) Director::getInstance()->mainLoop(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Director::getInstance()->reset();
}
BENCHMARK(BM_ActionsPerFrame)->Arg(100)->Arg(1000)->Arg(5000);

void BM_TimersPerFrame(benchmark::State& state) {
    Scene* s = freshScene();
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        Node* n = Node::create();
        s->addChild(n);
        // At 1/60 s a frame, a 0.1 s interval comes due about every sixth frame; the frames
        // between only add up time.
        n->schedule([&calls](float) { ++calls; }, 0.1f, "tick");
        // 1e9 s is about 6e10 frames away, so this call stays pending for the whole run.
        n->scheduleOnce([&calls](float) { ++calls; }, 1e9f, "later");
    }
    for (auto _ : state) Director::getInstance()->mainLoop(1.f / 60.f);
    benchmark::DoNotOptimize(calls);
    // Two timers per node: 100 nodes count as 200 items a frame.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    // The callbacks hold `calls` by reference, so none may run after this function returns.
    Director::getInstance()->reset();
}
BENCHMARK(BM_TimersPerFrame)->Arg(100)->Arg(1000);

void BM_TouchDelivery(benchmark::State& state) {
    Scene* s = freshScene();
    int heard = 0;
    for (int i = 0; i < state.range(0); ++i) {
        Layer* l = Layer::create();
        // Z orders cycle through 0 to 6; with 10 layers, orders 0, 1 and 2 are each shared by two.
        s->addChild(l, i % 7);
        // The children have no listeners but enlarge the scene graph: 50 layers bring 1000 of
        // them.
        for (int k = 0; k < 20; ++k) l->addChild(Node::create());
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesMoved = [&heard](const std::vector<Touch*>&, Event*) { ++heard; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, l);
    }
    GLView* v = Director::getInstance()->getOpenGLView();
    int id = 0;
    float x = 100, y = 100;
    // The touch begins and ends outside the loop, under the same id, so only moves are timed.
    v->handleTouchesBegin(1, &id, &x, &y);
    for (auto _ : state) {
        // A small shift gives each move a new position.
        x += 0.01f;
        v->handleTouchesMove(1, &id, &x, &y);
    }
    v->handleTouchesEnd(1, &id, &x, &y);
    benchmark::DoNotOptimize(heard);
    Director::getInstance()->reset();
}
BENCHMARK(BM_TouchDelivery)->Arg(10)->Arg(50);

}  // namespace
