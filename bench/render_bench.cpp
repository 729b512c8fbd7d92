// Renderer cost per frame: 200 sprites of 10 pictures drawn in alternating
// order, headless at 640 x 1136. Reports draw calls per frame and the engine's
// CPU time per frame (node updates + command recording + batching and GL
// submission, without waiting for the GPU to finish).

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/TextureCache.h"
#include "platform/headless/EglContext.h"

using namespace zv;

namespace {

// Three benchmarks share one lazily built World, which holds a headless GL context, a renderer and
// a scene of generated pictures. Each asks world() for it first and skips with the stored error
// when there is no renderer. Two of them shift the shared sprites before every frame, one drawing
// the frame in full and the other only recording it. The third builds its own static scene from
// the same picture files and advances it by a fixed time step. Scenes outlive a single run, so a
// rerun continues from the state the last one left.
constexpr int kWidth = 640, kHeight = 1136;
constexpr int kPictures = 10, kSprites = 200;

// Members are destroyed in reverse order, so the nodes go first, then the renderer, and the
// context last. Keep context above renderer, or GL objects would be released without a context.
struct World {
    std::unique_ptr<EglContext> context;
    std::unique_ptr<GLRenderer> renderer;
    RefPtr<Node> root;
    // Bare pointers that own nothing: root must keep these children for as long as moveSprites()
    // uses them.
    std::vector<Sprite*> sprites;
    std::string error;
};

// Built on the first call and kept until exit. Both failure paths return a World with a null
// renderer and the reason in error, so callers need to test only the renderer.
World& world() {
    static World w = [] {
        World s;
        s.context = EglContext::create(kWidth, kHeight, &s.error);
        if (!s.context) return s;
        s.renderer = std::make_unique<GLRenderer>();
        s.renderer->setFramebuffer(s.context->getFramebuffer(), kWidth, kHeight);
        s.renderer->setProjection(Rect(0, 0, kWidth, kHeight), Rect(0, 0, kWidth, kHeight));
        if (!s.renderer->init(&s.error)) {
            // Dropping the half-initialised renderer makes this failure look the same to callers
            // as a missing context.
            s.renderer.reset();
            return s;
        }
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zv-render-bench";
        std::filesystem::create_directories(dir);
        // Lets Sprite::create() find the pictures by bare file name, here and in
        // BM_FrameSceneLike, which writes its background to the same directory.
        FileUtils::getInstance()->addSearchPath(dir.string(), true);
        for (int i = 0; i < kPictures; ++i) {
            // Every picture has its own size, from 48 x 40 for i = 0 to 84 x 67 for i = 9.
            Image img(48 + 4 * i, 40 + 3 * i);
            for (int y = 0; y < img.getHeight(); ++y)
                for (int x = 0; x < img.getWidth(); ++x) {
                    uint8_t* p = img.pixel(x, y);
                    p[0] = uint8_t(25 * i);
                    // The cast wraps in the wider pictures: x = 83 gives 332, stored as 76.
                    p[1] = uint8_t(x * 4);
                    p[2] = uint8_t(y * 4);
                    p[3] = 255;
                }
            img.saveToFile((dir / ("bench_" + std::to_string(i) + ".png")).string());
        }
        s.root = Node::create();
        for (int i = 0; i < kSprites; ++i) {
            // Alternating pictures: neighbours in draw order never share a picture.
            Sprite* sp = Sprite::create("bench_" + std::to_string(i % kPictures) + ".png");
            // The remainders scatter the sprites but keep x in 20..619 and y in 20..1119, inside
            // the frame. For i = 17, 629 % 600 = 29 gives x = 49.
            sp->setPosition(20.f + float((i * 37) % 600), 20.f + float((i * 53) % 1100));
            sp->setRotation(float(i * 7 % 360));
            s.root->addChild(sp);
            s.sprites.push_back(sp);
        }
        AutoreleasePool::instance().drain();
        return s;
    }();
    return w;
}

// Gives every sprite a new transform. Rotation accumulates across runs, while x is recomputed from
// frame with the formula world() used, so it restarts with the caller's counter. For i = 17 and
// frame = 1, 630 wraps to 30 and x becomes 50.
void moveSprites(World& w, int frame) {
    for (size_t i = 0; i < w.sprites.size(); ++i) {
        Sprite* sp = w.sprites[i];
        sp->setRotation(sp->getRotation() + 1.f);
        sp->setPositionX(20.f + std::fmod(float(i * 37 + frame), 600.f));
    }
}

// Update + recording + batching + GL submission; the flush and finish are not timed.
void BM_Frame200Sprites10Pictures(benchmark::State& state) {
    World& w = world();
    if (!w.renderer) {
        state.SkipWithError(("no headless GL context: " + w.error).c_str());
        return;
    }
    w.renderer->drawFrame(*w.root);  // first upload out of the measurement
    // Completes the warm-up frame's GPU work so that it cannot spill into the first timed
    // iteration.
    glFinish();
    int frame = 0;
    for (auto _ : state) {
        moveSprites(w, ++frame);
        w.renderer->drawFrame(*w.root);
        state.PauseTiming();
        // llvmpipe rasterises at flush time on the calling thread's behalf: the
        // GPU's share stays out of the figure.
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = double(w.renderer->getDrawCallsLastFrame());
    state.counters["atlas_pages"] = double(TextureCache::getInstance().getAtlasPageCount());
}
BENCHMARK(BM_Frame200Sprites10Pictures)->Unit(benchmark::kMicrosecond);

// Only the scene walk and command recording.
void BM_Record200Sprites(benchmark::State& state) {
    World& w = world();
    if (!w.renderer) {
        state.SkipWithError(("no headless GL context: " + w.error).c_str());
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        // Moving the sprites is inside the timed region, so the figure includes 200 rotation and
        // position writes.
        moveSprites(w, ++frame);
        w.renderer->recordOnly(*w.root);
    }
    state.counters["commands"] = double(w.renderer->getCommandsLastFrame());
}
BENCHMARK(BM_Record200Sprites)->Unit(benchmark::kMicrosecond);

// A frame shaped like a recipe scene: a full-screen background picture, a
// row of item sprites, a nested mask (cover with two holes), a running
// particle effect and a progress fill.
void BM_FrameSceneLike(benchmark::State& state) {
    World& w = world();
    if (!w.renderer) {
        state.SkipWithError(("no headless GL context: " + w.error).c_str());
        return;
    }
    // Must come after world(), which writes the bench_N pictures and sets the search path. Being
    // constructed later, this root is also destroyed before the renderer and context at exit.
    static RefPtr<Node> root = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zv-render-bench";
        Image bg(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = bg.pixel(x, y);
                // Dividing keeps both gradients within a byte: 639 / 3 = 213 and 1135 / 5 = 227.
                p[0] = uint8_t(x / 3);
                p[1] = uint8_t(y / 5);
                p[2] = 180;
                p[3] = 255;
            }
        bg.saveToFile((dir / "bench_bg.png").string());
        RefPtr<Node> r = Node::create();
        Sprite* back = Sprite::create("bench_bg.png");
        back->setPosition(kWidth / 2.f, kHeight / 2.f);
        r->addChild(back);
        for (int i = 0; i < 60; ++i) {
            Sprite* s = Sprite::create("bench_" + std::to_string(i % kPictures) + ".png");
            s->setPosition(40.f + float((i * 71) % 560), 100.f + float((i * 31) % 900));
            r->addChild(s);
        }
        auto* outer = ClippingNode::create(Sprite::create("bench_3.png"));
        // The 60 x 49 picture grows to 360 x 294, slightly larger than the 340 x 275 cover inside
        // it.
        outer->getStencil()->setScale(6.f);
        outer->setPosition(320, 600);
        // The stencil is a plain node whose two children, 120 apart, form the mask. Inverting it
        // keeps the cover everywhere except under them.
        auto* inner = ClippingNode::create(Node::create());
        inner->setInverted(true);
        inner->setAlphaThreshold(0.05f);
        for (int i = 0; i < 2; ++i) {
            Sprite* hole = Sprite::create("bench_1.png");
            hole->setPosition(-60.f + 120.f * i, 0.f);
            inner->getStencil()->addChild(hole);
        }
        Sprite* cover = Sprite::create("bench_5.png");
        cover->setScale(5.f);
        inner->addChild(cover);
        outer->addChild(inner);
        r->addChild(outer);
        ParticleDefinition d;
        d.maxParticles = 100;
        d.life = 1.f;
        d.angleVariance = 180.f;
        ParticleSystem* ps = ParticleSystem::createWithDefinition(d);
        ps->setPosition(320, 300);
        ps->setGlobalZOrder(2000);
        r->addChild(ps);
        // Runs 1.5 simulated seconds, longer than the 1 second particle life, so measuring starts
        // after the initial build-up.
        for (int i = 0; i < 90; ++i) ps->update(1.f / 60.f);
        auto* fill = ProgressTimer::create(Sprite::create("bench_7.png"));
        fill->setType(ProgressTimer::Type::BAR);
        fill->setMidpoint(Vec2(0.f, 0.f));
        fill->setBarChangeRate(Vec2(0.f, 1.f));
        fill->setPercentage(60.f);
        fill->setPosition(500, 900);
        r->addChild(fill);
        // Drain only once everything is attached: r holds the root, and the other nodes hang from
        // it.
        AutoreleasePool::instance().drain();
        return r;
    }();
    w.renderer->drawFrame(*root);
    glFinish();
    for (auto _ : state) {
        // No scheduler runs here, so the nodes are updated by hand. The loop calls only direct
        // children of root, which is why the particle system is attached there. The fixed step
        // advances the effect equally per iteration, however long a frame takes.
        for (Node* child : root->getChildren()) child->update(1.f / 60.f);
        w.renderer->drawFrame(*root);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = double(w.renderer->getDrawCallsLastFrame());
}
BENCHMARK(BM_FrameSceneLike)->Unit(benchmark::kMicrosecond);

}  // namespace
