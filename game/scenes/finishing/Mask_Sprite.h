#pragma once
// The cover-with-a-hole of the finishing scenes: a picture (`cover`) shown
// everywhere except through a hole shaped like another picture (`shape`), so
// what lies below it shows only inside that shape (the painting board, the
// decorated treat). Built from two clipping masks: the outer one keeps the
// cover's own outline, the inner (inverted) one cuts the hole.
//
// `coverScale` lets the cover match a background that is scaled to fill a tall
// or wide screen; the hole keeps its place relative to the cover's centre, so
// it stays over what it frames. With coverScale 1 the hole stands at
// `shapePos` of the mask exactly.

#include <string>

#include "engine/base/Geometry.h"

namespace zv {
class ClippingNode;
class Node;
class Sprite;
}  // namespace zv

struct MaskSpriteNodes {
    zv::ClippingNode* outer = nullptr;  // the node added to the layer
    zv::ClippingNode* inner = nullptr;  // inverted: its stencil holds the hole
    zv::Sprite* cover = nullptr;
    zv::Sprite* hole = nullptr;
};

// Adds the mask to `layer` at z-order `z` (the scenes use 2) and returns its nodes.
MaskSpriteNodes Mask_Sprite(zv::Node* layer, const std::string& shape, const std::string& cover,
                            const zv::Vec2& shapePos, const zv::Vec2& maskPos, bool inverted,
                            float coverScale = 1.f, int z = 2);
