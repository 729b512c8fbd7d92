#pragma once
// The renderer the scene graph draws through. Nodes submit commands during
// Node::visit/draw; the renderer sorts them by global z-order (stable, so the
// tree order holds among equal values) and turns them into as few GL draw calls
// as it can. This header carries no GL types: scene code includes it freely.

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace zv {

class Node;
class Scene;

class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws one frame of `scene` (and anything the director overlays) into the
    // current target. Called by the director once per frame.
    virtual void drawScene(Scene& scene) = 0;

    // A solid rectangle of `size` at the node's origin (colour layers, fades).
    virtual void drawColorQuad(const AffineTransform& nodeToWorld, const Size& size,
                               const Color4B& color, float globalZOrder) = 0;
};

}  // namespace zv
