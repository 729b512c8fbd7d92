#pragma once
// A cover picture with a hole shaped like another picture: what shows through
// the hole is whatever was drawn below the mask, everywhere else the cover
// hides it. The decoration scene lays the background over its treat this way,
// so stickers show on the treat only.
//
// Two clipping masks: the outer one clips to the cover itself (nothing is
// drawn outside the cover picture); the inner one, inverted, draws the cover
// except where the shape is opaque (alpha above 0.05). The same cover sprite
// is the outer stencil and the inner content.

#include <string>

#include "engine/base/Geometry.h"

namespace zv {
class ClippingNode;
class Node;
class Sprite;
}  // namespace zv

struct MaskSpriteNodes {
    zv::ClippingNode* outer = nullptr;  // at the mask position, the cover's size, anchor (0.5, 0.5)
    zv::ClippingNode* inner = nullptr;  // child of the outer one
    zv::Sprite* cover = nullptr;
    zv::Sprite* shape = nullptr;        // in the inner stencil, at the shape position
    bool isBuilt() const { return outer != nullptr; }
};

struct MaskSpriteSetup {
    std::string shape;          // picture whose opaque part is the hole
    std::string cover;          // picture laid over the scene
    zv::Vec2 shapePos;          // centre of the hole, in the mask's own space (cover's lower-left origin)
    zv::Vec2 maskPos;           // centre of the mask in the parent
    bool inverted = true;       // true: the cover shows except through the hole
    zv::Vec2 coverScale{1, 1};  // the cover's scale; the hole keeps its own size
    int z = 2;
};

// Adds the mask to `parent` at setup.z. Missing pictures draw as the engine's
// placeholders, as everywhere else; an unbuilt result means no parent.
MaskSpriteNodes Mask_Sprite(zv::Node* parent, const MaskSpriteSetup& setup);
