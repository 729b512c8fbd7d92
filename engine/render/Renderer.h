#pragma once
// The renderer the scene graph draws through. Nodes submit commands during
// Node::visit/draw; the renderer sorts them by global z-order (stable, so the
// tree order holds among equal values) and turns them into as few GL draw calls
// as it can. This header carries no GL types: scene code includes it freely.
//
// Coordinates handed to the renderer are world coordinates in design units
// (the scene's space). Colours in vertices are premultiplied by their alpha.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace zv {

class Image;
class Node;
class Scene;
class Texture2D;

// One corner of a textured, tinted triangle.
struct Vertex2D {
    float x = 0.f, y = 0.f;  // world, design units
    float u = 0.f, v = 0.f;  // in the texture's page
    Color4B color;            // premultiplied
};

enum class BlendMode : uint8_t {
    Normal,    // ONE, ONE_MINUS_SRC_ALPHA (premultiplied "over")
    Additive,  // ONE, ONE
};

// An offscreen target the renderer can draw into (render textures).
class RenderTarget : public Ref {
public:
    // The target as a texture (pixels stored bottom row first).
    virtual Texture2D* getTexture() = 0;
    virtual int getPixelsWide() const = 0;
    virtual int getPixelsHigh() const = 0;
    // Reads the target back into `out` (rows top first, straight RGBA). False on failure.
    virtual bool readPixels(Image& out) = 0;
};

// Done when a capture has been written (or has failed): on the main thread.
using CaptureCallback = std::function<void(bool succeeded, const std::string& path)>;

class Renderer {
public:
    virtual ~Renderer();

    // The renderer of the running host, or nullptr when there is no GL context
    // (GL-free unit tests). Set by the GL renderer while it lives.
    static Renderer* current();

    // Draws one frame of `scene` (and anything the director overlays) into the
    // current target. Called by the director once per frame.
    virtual void drawScene(Scene& scene) = 0;

    // A solid rectangle of `size` at the node's origin (colour layers, fades).
    virtual void drawColorQuad(const AffineTransform& nodeToWorld, const Size& size,
                               const Color4B& color, float globalZOrder) = 0;

    // Textured quads, 4 vertices each: bottom-left, bottom-right, top-left, top-right.
    // `texture` may be nullptr for untextured (solid) quads. The data is copied.
    virtual void drawQuads(Texture2D* texture, const Vertex2D* vertices, size_t quadCount,
                           BlendMode blend, float globalZOrder) = 0;
    // A triangle list (3 vertices per triangle). The data is copied.
    virtual void drawTriangles(Texture2D* texture, const Vertex2D* vertices, size_t vertexCount,
                               BlendMode blend, float globalZOrder) = 0;

    // Clipping through the stencil buffer. Between beginClip and beginClipContent
    // the commands submitted form the mask; from beginClipContent to endClip the
    // content it clips. Masks nest; each level uses one stencil bit. A stencil
    // fragment whose alpha is <= alphaThreshold does not mark the mask (with a
    // threshold of 1 or more every drawn fragment marks it).
    virtual void beginClip(float globalZOrder, bool inverted, float alphaThreshold) = 0;
    virtual void beginClipContent() = 0;
    virtual void endClip() = 0;

    // Clipping to an axis-aligned rectangle in world coordinates (scroll views).
    // Nested rectangles intersect.
    virtual void beginScissor(float globalZOrder, const Rect& worldRect) = 0;
    virtual void endScissor() = 0;

    // --- render targets ------------------------------------------------------
    // nullptr when no target can be made (no GL, zero size).
    virtual RenderTarget* createRenderTarget(int pixelsWide, int pixelsHigh) = 0;
    // Commands submitted between begin and end go to `target`, whose projection maps
    // world (0,0)-(w,h) onto it. endTarget draws them at once. clear: fill with
    // `clearColor` (straight RGBA) first.
    virtual void beginTarget(RenderTarget* target, bool clear, const Color4F& clearColor) = 0;
    virtual void endTarget() = 0;

    // --- screen capture ------------------------------------------------------
    // Saves the next frame drawn as a PNG (with alpha) to `path`, then calls `done`.
    virtual void requestCapture(const std::string& path, CaptureCallback done) = 0;
    // True while the frame being drawn will be captured.
    virtual bool hasPendingCapture() const { return false; }

    // --- statistics of the last frame drawn ------------------------------------
    virtual unsigned getDrawCallsLastFrame() const = 0;

protected:
    Renderer();
};

// Captures the next frame into `filename` (relative names go into the writable
// folder) as a PNG with alpha and reports the outcome on the main thread.
// Without a renderer, or when the file cannot be written, reports false.
void captureScreen(const CaptureCallback& callback, const std::string& filename);

}  // namespace zv
