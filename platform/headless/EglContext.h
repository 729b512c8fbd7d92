#pragma once
// An OpenGL ES 2.0 context with no window: EGL on Mesa's surfaceless platform
// (a pbuffer surface on the default display when that is not available), drawing
// into a framebuffer object of the device size with RGBA8 colour and a 24-bit
// depth / 8-bit stencil buffer. Works without an X server or a GPU (llvmpipe).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/ProgramCache.h"

namespace zv {

class EglContext {
public:
    // nullptr (and a message in `error`) when no context can be made.
    static std::unique_ptr<EglContext> create(int width, int height, std::string* error = nullptr);
    ~EglContext();
    // For a process about to end: the context is left for the exit to take
    // whole, its driver threads not joined nor its memory freed block by block.
    // Leak-checked builds take it apart as usual, so the check at exit sees
    // a clean end.
    static void leaveToExit(std::unique_ptr<EglContext> context);
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool makeCurrent();
    // The driver's program-binary entry points, for the renderer's program cache.
    ProgramCache::Driver programBinaryDriver() const;
    // The framebuffer object the renderer draws into (bound after makeCurrent).
    uint32_t getFramebuffer() const { return fbo_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // Which platform was used ("surfaceless" or "pbuffer") and the GL renderer string.
    const std::string& getPlatformName() const { return platform_; }
    const std::string& getRendererName() const { return rendererName_; }

private:
    EglContext() = default;
    bool initialise(int width, int height, std::string* error);
    bool createFramebuffer(std::string* error);

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    uint32_t fbo_ = 0;
    uint32_t colorRb_ = 0;
    uint32_t depthStencilRb_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string platform_;
    std::string rendererName_;
};

}  // namespace zv
