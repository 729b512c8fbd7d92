#pragma once
// GL building blocks shared by the renderer's render targets and the desktop
// host's device-sized frame. No GL types here; everything needs a current
// GLES2 context.

#include <initializer_list>
#include <string>

namespace zv {

// A framebuffer with an RGBA colour texture and a stencil buffer (packed with
// depth where the driver offers it; stencil alone otherwise, which is all the
// masks need). Cleared to transparent on creation.
class GLOffscreen {
public:
    GLOffscreen() = default;
    ~GLOffscreen() { release(); }
    GLOffscreen(const GLOffscreen&) = delete;
    GLOffscreen& operator=(const GLOffscreen&) = delete;

    // False, with a message, when the driver cannot complete such a framebuffer.
    // The bindings in force before the call are restored. Without `stencil`
    // it has colour only until addStencil().
    bool create(int width, int height, std::string& error, bool stencil = true);
    // Attaches the stencil (once); false, with a message, when it cannot.
    bool addStencil(std::string& error);
    bool hasStencil() const { return stencil_ != 0; }
    void release();

    unsigned framebuffer() const { return fbo_; }
    unsigned colourTexture() const { return colour_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0, height_ = 0;
    unsigned fbo_ = 0, colour_ = 0, stencil_ = 0;
};

// A new RGBA texture, bound, filtered linearly and clamped at its edges, as
// every picture, page and target of ours is. `pixels` may be null: storage only.
unsigned makeGLTexture(int width, int height, const void* pixels);

// Compiles and links a program from two sources, binding `attributes` to
// locations 0, 1, 2, ... in order. 0, with the driver's message, on failure.
unsigned linkGLProgram(const char* vertexSource, const char* fragmentSource,
                       std::initializer_list<const char*> attributes, std::string& error);

}  // namespace zv
