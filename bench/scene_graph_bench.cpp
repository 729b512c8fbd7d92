// The scene graph's costs that grow with the number of nodes: tearing a tree
// down (each node with an action, some with listeners), walking it for the
// renderer on a steady frame, and writing it into the automation dump; and
// premultiplying a screen-sized picture at load. Each should be linear in the
// nodes (compare the per-node figures of the two sizes).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/services/Image.h"
#include "platform/common/JsonWriter.h"
#include "platform/common/NodeDump.h"

using namespace zv;

namespace {

// A tree of `count` nodes ten to a parent; every node runs an action, every
// tenth listens for touches.
Node* tree(int count) {
    Node* root = Node::create();
    std::vector<Node*> parents{root};
    for (int i = 0; i < count; ++i) {
        Node* n = LayerColor::create(Color4B{uint8_t(i), 100, 200, 255}, 10.f, 10.f);
        n->setPosition(float(i % 600), float(i % 1100));
        n->runAction(RepeatForever::create(RotateBy::create(1.f, 30.f)));
        if (i % 10 == 0) {
            auto* l = EventListenerTouchAllAtOnce::create();
            l->onTouchesBegan = [](const std::vector<Touch*>&, Event*) {};
            Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        }
        parents[size_t(i / 10) % parents.size()]->addChild(n);
        parents.push_back(n);
    }
    return root;
}

void BM_Teardown(benchmark::State& state) {
    Director::getInstance()->reset();
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<Node> root(tree(int(state.range(0))));
        AutoreleasePool::instance().drain();
        state.ResumeTiming();
        root->cleanup();
        root.reset();
        AutoreleasePool::instance().drain();
    }
    state.counters["ns per node"] = benchmark::Counter(double(state.iterations() * state.range(0)),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Teardown)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Only the walk: a renderer that takes the commands and drops them.
class DroppingRenderer : public Renderer {
public:
    void drawScene(Scene&) override {}
    void drawColorQuad(const AffineTransform&, const Size&, const Color4B&, float) override { ++quads; }
    void drawQuads(Texture2D*, const Vertex2D*, size_t n, BlendMode, float) override { quads += n; }
    void drawTriangles(Texture2D*, const Vertex2D*, size_t, BlendMode, float) override {}
    void beginClip(float, bool, float) override {}
    void beginClipContent() override {}
    void endClip() override {}
    void beginScissor(float, const Rect&) override {}
    void endScissor() override {}
    RenderTarget* createRenderTarget(int, int) override { return nullptr; }
    void beginTarget(RenderTarget*, bool, const Color4F&) override {}
    void endTarget() override {}
    void requestCapture(const std::string&, CaptureCallback) override {}
    unsigned getDrawCallsLastFrame() const override { return 0; }
    size_t quads = 0;
};

void BM_SteadyVisit(benchmark::State& state) {
    RefPtr<Node> root(tree(int(state.range(0))));
    AutoreleasePool::instance().drain();
    DroppingRenderer r;
    for (auto _ : state) root->visit(r, AffineTransform::identity(), 255);
    benchmark::DoNotOptimize(r.quads);
    state.counters["ns per node"] = benchmark::Counter(double(state.iterations() * state.range(0)),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    root->cleanup();
}
BENCHMARK(BM_SteadyVisit)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_Dump(benchmark::State& state) {
    RefPtr<Node> root(tree(int(state.range(0))));
    AutoreleasePool::instance().drain();
    for (auto _ : state) {
        JsonWriter out;
        writeNodeJson(out, *root);
        benchmark::DoNotOptimize(&out);
    }
    state.counters["ns per node"] = benchmark::Counter(double(state.iterations() * state.range(0)),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    root->cleanup();
}
BENCHMARK(BM_Dump)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_Premultiply(benchmark::State& state) {
    Image img(640, 1136);
    for (int y = 0; y < 1136; ++y)
        for (int x = 0; x < 640; ++x) img.pixel(x, y)[3] = uint8_t(x ^ y);
    for (auto _ : state) benchmark::DoNotOptimize(img.premultipliedData().data());
    state.SetBytesProcessed(state.iterations() * 640 * 1136 * 4);
}
BENCHMARK(BM_Premultiply)->Unit(benchmark::kMicrosecond);

}  // namespace
