/*
 * Gives the headless view its name and frame size; init() refuses a non-positive width or height
 * before it changes anything.
 */
#include "platform/headless/HeadlessGLView.h"

namespace zv {

HeadlessGLView* HeadlessGLView::create(const std::string& name, int width, int height) {
    return createAutoreleased<HeadlessGLView>(name, width, height);
}

bool HeadlessGLView::init(const std::string& name, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    setViewName(name);
    setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return true;
}

}  // namespace zv
