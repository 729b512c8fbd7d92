// A fresh running scene on a view that draws nothing: the engine-core
// benchmarks (frame stepping, teardown) measure the scene graph alone.
#pragma once

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/scene/Scene.h"

namespace zvbench {

class BenchView : public zv::GLView {
  public:
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
};

inline zv::Scene* freshScene() {
    zv::Director* d = zv::Director::getInstance();
    d->reset();
    if (!d->getOpenGLView()) {
        auto* v = new BenchView();
        v->setFrameSize(640, 1136);
        v->setDesignResolutionSize(640, 1136, zv::ResolutionPolicy::FIXED_WIDTH);
        d->setOpenGLView(v);
        v->release();
    }
    zv::Scene* s = zv::Scene::create();
    d->runWithScene(s);
    return s;
}

}  // namespace zvbench
