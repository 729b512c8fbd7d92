// Building and tearing down a running scene of 1k, 10k and 30k nodes, each
// with two timed calls and an action, every tenth with a touch listener: the
// cost per node must stay flat as the tree grows (indexed removal, not scans).
// Counters: ns per node. For instruction counts run one size under callgrind:
//   valgrind --tool=callgrind --collect-atstart=no build/bench/bench_teardown_bench --teardown 30000
// which collects only the teardown (and, with --build, only the building).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "bench/BenchScene.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

using namespace zv;

namespace {

using zvbench::freshScene;

// A tree ten wide at the top, the rest in chains of ten under each.
Node* buildTree(Scene* scene, int count) {
    Node* root = Node::create();
    scene->addChild(root);
    Node* parent = root;
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        if (i % 10 == 0) parent = root;
        parent->addChild(n);
        parent = n;
        n->schedule([](float) {}, 0.5f, "tick");
        n->scheduleOnce([](float) {}, 100.f, "later");
        n->runAction(RepeatForever::create(MoveBy::create(1.f, Vec2(1, 0))));
        if (i % 10 == 0) {
            auto* l = EventListenerTouchAllAtOnce::create();
            l->onTouchesBegan = [](const std::vector<Touch*>&, Event*) {};
            Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        }
    }
    return root;
}

void tearDown(Node* root) {
    root->removeFromParent();
    AutoreleasePool::instance().drain();
}

void BM_Teardown(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Scene* s = freshScene();
        Node* root = buildTree(s, count);
        Director::getInstance()->mainLoop(1.f / 60.f);
        root->retain();
        state.ResumeTiming();
        root->removeFromParent();
        root->release();
        AutoreleasePool::instance().drain();
    }
    state.counters["ns_per_node"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Director::getInstance()->reset();
}
BENCHMARK(BM_Teardown)->Name("teardown")->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_Build(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Scene* s = freshScene();
        state.ResumeTiming();
        Node* root = buildTree(s, count);
        state.PauseTiming();
        tearDown(root);
        state.ResumeTiming();
    }
    state.counters["ns_per_node"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Director::getInstance()->reset();
}
BENCHMARK(BM_Build)->Name("build")->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

void toggleCollect() {
#ifdef CALLGRIND_TOGGLE_COLLECT
    CALLGRIND_TOGGLE_COLLECT;
#endif
}

// One build and teardown of `count` nodes, collecting one of the two.
int underCallgrind(int count, bool build) {
    Scene* s = freshScene();
    if (build) toggleCollect();
    Node* root = buildTree(s, count);
    if (build) toggleCollect();
    Director::getInstance()->mainLoop(1.f / 60.f);
    if (!build) toggleCollect();
    tearDown(root);
    if (!build) toggleCollect();
    Director::getInstance()->reset();
    std::printf("%s of %d nodes\n", build ? "build" : "teardown", count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && (std::string(argv[1]) == "--teardown" || std::string(argv[1]) == "--build"))
        return underCallgrind(std::atoi(argv[2]), std::string(argv[1]) == "--build");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
