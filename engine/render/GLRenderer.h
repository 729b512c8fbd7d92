#pragma once
// The OpenGL ES 2.0 renderer. During a frame the scene's visit records
// commands into lists (one per clip, scissor or target group); each list is
// sorted by global z-order (stable) and then played: consecutive quads that
// share texture page, blend mode and shader go into one vertex stream and one
// draw call. Textures are premultiplied; blending is ONE, ONE_MINUS_SRC_ALPHA.
//
// Construct and init() with a GL context current; the renderer then becomes
// Renderer::current() until it is destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"

namespace zv {

class Image;
class Node;

class GLRenderer : public Renderer {
public:
    GLRenderer();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // Compiles the shaders (or loads them from the program cache, when one was
    // given) and makes the buffers. False (with a message) on failure.
    bool init(std::string* error = nullptr);
    // Where init() finds and keeps its linked programs; set before it.
    void setProgramCache(ProgramCache cache) { programCache_ = std::move(cache); }
    const ProgramCache& getProgramCache() const { return programCache_; }

    // The framebuffer frames are drawn into (0 = the window's) and its size in pixels.
    void setFramebuffer(uint32_t fbo, int pixelsWide, int pixelsHigh);
    int getFramebufferWidth() const { return fbWidth_; }
    int getFramebufferHeight() const { return fbHeight_; }
    // Maps the world rectangle `worldVisible` (design units) onto the framebuffer
    // rectangle `pixelViewport`. Unless set, the director's view decides; without a
    // view, world units are framebuffer pixels.
    void setProjection(const Rect& worldVisible, const Rect& pixelViewport);
    void clearProjection() { projectionSet_ = false; }
    void setClearColor(const Color4F& color) { clearColor_ = color; }

    // --- Renderer -------------------------------------------------------------
    void drawScene(Scene& scene) override;
    void drawColorQuad(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color,
                       float globalZOrder) override;
    void drawQuads(Texture2D* texture, const Vertex2D* vertices, size_t quadCount, BlendMode blend,
                   float globalZOrder) override;
    void drawTriangles(Texture2D* texture, const Vertex2D* vertices, size_t vertexCount,
                       BlendMode blend, float globalZOrder) override;
    void beginClip(float globalZOrder, bool inverted, float alphaThreshold) override;
    void beginClipContent() override;
    void endClip() override;
    void beginScissor(float globalZOrder, const Rect& worldRect) override;
    void endScissor() override;
    RenderTarget* createRenderTarget(int pixelsWide, int pixelsHigh) override;
    void beginTarget(RenderTarget* target, bool clear, const Color4F& clearColor) override;
    void endTarget() override;
    void requestCapture(const std::string& path, CaptureCallback done) override;
    // A capture waits for the next frame drawn (hosts that skip idle frames ask).
    bool hasPendingCapture() const override;
    unsigned getDrawCallsLastFrame() const override { return drawCallsLastFrame_; }

    // Draws any node tree as a frame (visit from the identity transform, full
    // opacity): what drawScene does, for tests and tools.
    void drawFrame(Node& root);
    // Records the tree's commands without drawing them (benchmarks: CPU side only).
    void recordOnly(Node& root);
    size_t getCommandsLastFrame() const { return commandsLastFrame_; }
    // Geometry wholly outside the view is not drawn (on by default; tests
    // compare the pixels with it off). Counts what the last frame dropped.
    void setCulling(bool on);
    size_t getCulledLastFrame() const { return culledLastFrame_; }
    // Pictures of full alpha are drawn without blending and hide the quads
    // they wholly paint over; batches of untinted pictures skip the colour.
    // On by default; none of it changes a pixel (tests compare with it off).
    void setOpaqueShortcuts(bool on);
    // Quads the last frame left out because later opaque ones covered them.
    size_t getOccludedLastFrame() const { return occludedLastFrame_; }
    // Masks take shortcuts that draw the same pixels: a plain mask whose
    // stencil is one axis-aligned rectangle becomes a scissor box, and an
    // inverted mask clears only its stencil's box (on by default; tests
    // compare the pixels with them off).
    void setClipShortcuts(bool on);
    // Geometry goes back past commands it does not overlap (a pixel apart at
    // least, same z, no mask between) to join the batch of the latest command
    // of its state (on by default; tests compare the pixels with it off).
    void setReordering(bool on);
    // Reads the framebuffer back (rows top first, straight alpha).
    bool readFramebuffer(Image& out);
    // The framebuffer as PNG bytes (what a shot writes). It is read back strip
    // by strip into one buffer kept between shots, while the strips already
    // read are deflated; no other copy of the frame is made. Empty when it
    // cannot be read.
    std::vector<uint8_t> framebufferPng(bool withAlpha = true);

    struct Impl;

private:
    // The world rectangle the frame shows, the pixels it goes to, and the
    // play area (framebuffer pixels) with the colour of the bars around it.
    void frameProjection(Rect& world, Rect& pixels, Rect* playArea = nullptr, Color4F* barColor = nullptr) const;
    void startRecording();

    std::unique_ptr<Impl> impl_;
    ProgramCache programCache_;
    uint32_t fbo_ = 0;
    int fbWidth_ = 0;
    int fbHeight_ = 0;
    bool projectionSet_ = false;
    Rect worldVisible_;
    Rect pixelViewport_;
    Color4F clearColor_{0.f, 0.f, 0.f, 1.f};
    unsigned drawCallsLastFrame_ = 0;
    size_t commandsLastFrame_ = 0;
    size_t culledLastFrame_ = 0;
    size_t occludedLastFrame_ = 0;
};

}  // namespace zv
