/*
 * Makes the view; init refuses a zero or negative size before setting anything, so 0 by 1136
 * leaves name and frame untouched.
 */
#include "platform/web/WebGLView.h"

namespace zv {

WebGLView* WebGLView::create(const std::string& name, int width, int height) {
    return createAutoreleased<WebGLView>(name, width, height);
}

bool WebGLView::init(const std::string& name, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    setViewName(name);
    setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return true;
}

}  // namespace zv
