#pragma once
// The eaten treat: a picture that shows everywhere except where bites were
// cut into it. Two clipping masks: the outer one has the picture as stencil
// (nothing shows outside the treat's outline), the inner, inverted one holds
// the picture and the bite-content node and cuts every sprite of the
// bite-stencil node out of them.
//
// Bites pile up without end, so finished ones are baked: every few bites the
// loose hole sprites are drawn into one picture for the stencil and one for
// the content, and removed. The screen shows the same pixels; a frame costs
// the same after a thousand bites as after ten. Without a GL context nothing
// is baked and the sprites stay.

#include <string>

#include "engine/base/Geometry.h"

namespace zv {
class ClippingNode;
class Node;
class RenderTexture;
class Sprite;
}  // namespace zv

class BiteMask {
public:
    // Loose bites kept before they are baked.
    static constexpr int kBakeEvery = 8;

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
    // The mask's own rectangle (0, 0, width, height) holds p (outer mask coordinates).
    bool contains(const zv::Vec2& p) const;

    // Adds one bite: `shape` at p with the turn and scale, first into the
    // content, then into the stencil (which cuts the hole).
    void addBite(const std::string& shape, const zv::Vec2& p, float rotation, float scale);
    int biteCount() const { return bites_; }
    // Hole sprites not baked yet (each bite has two).
    int looseBites() const { return loose_; }
    int bakedBites() const { return baked_; }
    // Bakes the loose holes now (nothing without GL).
    void bake();
    // How many loose bites are kept before baking; 0 never bakes (to compare
    // baked and unbaked pictures).
    void setBakeEvery(int bites) { bakeEvery_ = bites; }

private:
    zv::RenderTexture* bakedLayer(zv::RenderTexture*& target, zv::Node* holder);

    zv::ClippingNode* outer_ = nullptr;
    zv::ClippingNode* inner_ = nullptr;
    zv::Sprite* picture_ = nullptr;
    zv::Node* biteContent_ = nullptr;
    zv::Node* biteStencil_ = nullptr;
    zv::RenderTexture* bakedContent_ = nullptr;
    zv::RenderTexture* bakedStencil_ = nullptr;
    int bakeEvery_ = kBakeEvery;
    int bites_ = 0;
    int loose_ = 0;
    int baked_ = 0;
};
