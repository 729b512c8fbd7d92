#pragma once
// The desktop host draws each frame at the device's size into an offscreen
// framebuffer (so the game, its captures and its stencil masks see exactly
// what the headless host gives them) and then presents it into the window
// with one textured quad, its shape kept: what the window has beyond that
// shape is filled with the game's bar colour, never stretched over.

#include <string>

#include "engine/base/Color.h"
#include "engine/render/GLOffscreen.h"

namespace zv {

class FramePresenter {
public:
    FramePresenter() = default;
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // Needs a current GLES2 context.
    bool init(int deviceWidth, int deviceHeight, std::string& error);
    // Makes the device-sized framebuffer the target of the next frame.
    void bindFrame();
    // Draws the frame into the window's default framebuffer of the given size,
    // at `x, y, w, h` (drawable pixels from the top-left corner), the rest in `bars`.
    void present(int windowWidth, int windowHeight, double x, double y, double w, double h,
                 const Color4F& bars);
    unsigned framebuffer() const { return frame_.framebuffer(); }
    // Frees the GL objects (the context must still be current).
    void release();

private:

    int width_ = 0, height_ = 0;
    GLOffscreen frame_;
    unsigned program_ = 0, buffer_ = 0;
    int positionLoc_ = -1, uvLoc_ = -1, samplerLoc_ = -1;
};

}  // namespace zv
