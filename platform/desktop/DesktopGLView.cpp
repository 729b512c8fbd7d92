#include "platform/desktop/DesktopGLView.h"

#include "platform/desktop/SdlWindow.h"

namespace zv {

DesktopGLView* DesktopGLView::create(const std::string& name, SdlWindow* window) {
    return createAutoreleased<DesktopGLView>(name, window);
}

bool DesktopGLView::init(const std::string& name, SdlWindow* window) {
    if (!window || !window->isOpen()) return false;
    window_ = window;
    setViewName(name);
    setFrameSize(static_cast<float>(window->deviceWidth()), static_cast<float>(window->deviceHeight()));
    return true;
}

bool DesktopGLView::isOpenGLReady() { return window_ && window_->isOpen(); }

// The desktop host presents the frame itself (it scales the device-sized
// picture into the window first), so the view's swap is a no-op.
void DesktopGLView::swapBuffers() {}

}  // namespace zv
