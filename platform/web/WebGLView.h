#pragma once
// The browser host's view: a frame of the device's size, drawn into the
// canvas's own buffer of that size; the page scales the canvas into the window.

#include <string>

#include "engine/director/GLView.h"

namespace zv {

class WebGLView : public GLView {
  public:
    static WebGLView* create(const std::string& name, int width, int height);

    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}  // the browser presents after each animation frame
    void end() override { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    WebGLView() = default;
    bool init(const std::string& name, int width, int height);

  private:
    bool endRequested_ = false;
};

}  // namespace zv
