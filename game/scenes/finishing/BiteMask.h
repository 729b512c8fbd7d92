#pragma once
// The eaten treat: a picture that shows everywhere except where bites were
// cut into it. Two clipping masks: the outer one has the picture as stencil
// (nothing shows outside the treat's outline), the inner, inverted one holds
// the picture and cuts whatever the bite-stencil node draws out of it.
//
// With a GL context the bite stencil is one picture the size of the mask, in
// screen pixels, and a bite draws one reused bite-shaped brush into it: a bite
// makes no node and no texture, and a frame costs the same after a thousand
// bites as after one. Without GL (tests of the logic alone) every bite stays a
// sprite in the bite-stencil node.
//
// The bite-content node is kept for what the scene may lay over the picture;
// a bite puts nothing there: a bite takes the treat away and leaves no rim.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace zv {
class ClippingNode;
class Node;
class RenderTexture;
}  // namespace zv

class BiteMask {
public:
    BiteMask() = default;

    // Builds the mask around `picture` (anchor (0, 0), scale 1; an empty sprite
    // gives an empty place) into `parent` at `position`, z-order `z`.
    static BiteMask build(zv::Node* parent, zv::Sprite* picture, const zv::Vec2& position, int z);

    bool isBuilt() const { return outer_ != nullptr; }
    zv::ClippingNode* outer() const { return outer_; }
    zv::ClippingNode* inner() const { return inner_; }
    zv::Sprite* picture() const { return picture_; }
    zv::Node* biteContent() const { return biteContent_; }
    zv::Node* biteStencil() const { return biteStencil_; }
    // The picture the bites are drawn into; nullptr without GL.
    zv::RenderTexture* bitten() const { return bitten_; }
    // The mask's own rectangle (0, 0, width, height) holds p (outer mask coordinates).
    bool contains(const zv::Vec2& p) const;

    // Cuts one bite: `shape` at p (outer mask coordinates) with the turn and scale.
    void addBite(const std::string& shape, const zv::Vec2& p, float rotation, float scale);
    int biteCount() const { return bites_; }

private:
    zv::ClippingNode* outer_ = nullptr;
    zv::ClippingNode* inner_ = nullptr;
    zv::Sprite* picture_ = nullptr;
    zv::Node* biteContent_ = nullptr;
    zv::Node* biteStencil_ = nullptr;
    zv::RenderTexture* bitten_ = nullptr;  // child of the bite-stencil node
    zv::RefPtr<zv::Sprite> brush_;          // drawn into `bitten_`, never in the tree
    float pixelsPerUnit_ = 1.f;
    int bites_ = 0;
};
