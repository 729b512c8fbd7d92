#pragma once
// The desktop host's view. The game sees the device's size as its frame; the
// window may be smaller or larger, and SdlWindow maps its pixels to device
// pixels before they reach the view.

#include <string>

#include "engine/director/GLView.h"

namespace zv {

class SdlWindow;

class DesktopGLView : public GLView {
public:
    static DesktopGLView* create(const std::string& name, SdlWindow* window);

    bool isOpenGLReady() override;
    void swapBuffers() override;
    void end() override { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    DesktopGLView() = default;
    bool init(const std::string& name, SdlWindow* window);

private:
    SdlWindow* window_ = nullptr;  // not owned; outlives the view's use
    bool endRequested_ = false;
};

}  // namespace zv
