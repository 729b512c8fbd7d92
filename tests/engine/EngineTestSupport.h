#pragma once
// A clean engine for each test: no running scene, nothing scheduled, a 640 x 1136
// view (one design unit per pixel), and helpers that advance the virtual clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace zvtest {

class TestView : public zv::GLView {
public:
    static TestView* create(float w, float h) {
        auto* v = new TestView();
        v->setFrameSize(w, h);
        v->autorelease();
        return v;
    }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { ++swaps; }
    int swaps = 0;

    // One finger, in window pixels.
    void down(int id, float x, float y) { handleTouchesBegin(1, &id, &x, &y); }
    void move(int id, float x, float y) { handleTouchesMove(1, &id, &x, &y); }
    void up(int id, float x, float y) { handleTouchesEnd(1, &id, &x, &y); }
};

// Objects a test makes outside the director's frames (a view checked on its own)
// are released when the test ends, as the next frame would release them.
inline const bool drainPoolAfterEachTest = [] {
    struct Drain : testing::EmptyTestEventListener {
        void OnTestEnd(const testing::TestInfo&) override {
            zv::AutoreleasePool::instance().drain();
        }
    };
    testing::UnitTest::GetInstance()->listeners().Append(new Drain);
    return true;
}();

// Records what the scene graph submits.
class RecordingRenderer : public zv::Renderer {
public:
    void drawScene(zv::Scene& scene) override {
        ++frames;
        quads.clear();
        scene.visit(*this, zv::AffineTransform::identity(), 255);
    }
    void drawColorQuad(const zv::AffineTransform& nodeToWorld, const zv::Size& size,
                       const zv::Color4B& color, float) override {
        quads.push_back({nodeToWorld.apply({0, 0}), size, color});
    }
    // The rest of the interface draws nothing here.
    void drawQuads(zv::Texture2D*, const zv::Vertex2D*, size_t, zv::BlendMode, float) override {}
    void drawTriangles(zv::Texture2D*, const zv::Vertex2D*, size_t, zv::BlendMode, float) override {}
    void beginClip(float, bool, float) override {}
    void beginClipContent() override {}
    void endClip() override {}
    void beginScissor(float, const zv::Rect&) override {}
    void endScissor() override {}
    zv::RenderTarget* createRenderTarget(int, int) override { return nullptr; }
    void beginTarget(zv::RenderTarget*, bool, const zv::Color4F&) override {}
    void endTarget() override {}
    void requestCapture(const std::string&, zv::CaptureCallback done) override {
        if (done) done(false, {});
    }
    unsigned getDrawCallsLastFrame() const override { return 0; }
    struct Quad {
        zv::Vec2 origin;
        zv::Size size;
        zv::Color4B color;
    };
    int frames = 0;
    std::vector<Quad> quads;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        view = TestView::create(640, 1136);
        view->setDesignResolutionSize(640, 1136, zv::ResolutionPolicy::FIXED_WIDTH);
        director()->setOpenGLView(view);
    }
    void TearDown() override { director()->reset(); }

    static zv::Director* director() { return zv::Director::getInstance(); }

    // Advances the virtual clock by `seconds` in frames of 1/60 s.
    static void advance(float seconds) {
        const int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) director()->mainLoop(1.f / 60.f);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(1.f / 60.f);
    }
    // A scene made running at once (the frame that switches it is played).
    zv::Scene* runScene() {
        zv::Scene* s = zv::Scene::create();
        if (!director()->getRunningScene()) {
            director()->runWithScene(s);
        } else {
            director()->replaceScene(s);
            frames(1);
        }
        return s;
    }

    TestView* view = nullptr;
};

}  // namespace zvtest
