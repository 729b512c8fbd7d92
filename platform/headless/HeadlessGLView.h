#pragma once
// The headless host's view: a frame of the device's size with nothing behind
// it but an offscreen framebuffer. Input arrives from scripts in the same
// window pixels a real screen would report.

#include <string>

#include "engine/director/GLView.h"

namespace zv {

class HeadlessGLView : public GLView {
public:
    static HeadlessGLView* create(const std::string& name, int width, int height);

    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { ++swaps_; }
    unsigned long long getSwapCount() const { return swaps_; }

    HeadlessGLView() = default;
    bool init(const std::string& name, int width, int height);

private:
    unsigned long long swaps_ = 0;
};

}  // namespace zv
