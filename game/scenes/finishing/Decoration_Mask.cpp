/*
 * Builds a cover picture with a hole in it from two nested clipping nodes and hands back the
 * nodes, so that a caller can still move the hole.
 */
#include "game/scenes/finishing/Decoration_Mask.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kHoleAlphaThreshold = 0.05f;
}

MaskSpriteNodes Mask_Sprite(zv::Node* parent, const MaskSpriteSetup& setup) {
    MaskSpriteNodes m;
    if (!parent) return m;

    zv::Sprite* cover = zv::Sprite::create(setup.cover);
    // With a lower-left anchor the cover's corner is the mask's origin, from which shapePos is
    // measured.
    cover->setAnchorPoint(zv::Vec2(0, 0));
    cover->setScale(setup.coverScale.x, setup.coverScale.y);

    zv::ClippingNode* outer = zv::ClippingNode::create(cover);
    const zv::Size size = cover->getContentSize();
    // The node needs the scaled size for its middle anchor to work: 900 x 1400 at 0.5 gives 450 x
    // 700.
    outer->setContentSize(zv::Size(size.width * setup.coverScale.x, size.height * setup.coverScale.y));
    outer->setAnchorPoint(zv::Vec2(0.5f, 0.5f));
    outer->setPosition(setup.maskPos);

    zv::Node* holeStencil = zv::Node::create();
    zv::Sprite* shape = zv::Sprite::create(setup.shape);
    shape->setPosition(setup.shapePos);
    holeStencil->addChild(shape);

    zv::ClippingNode* inner = zv::ClippingNode::create(holeStencil);
    inner->setInverted(setup.inverted);
    inner->setAlphaThreshold(kHoleAlphaThreshold);
    inner->addChild(cover);
    inner->addChild(zv::Node::create());
    outer->addChild(inner);
    parent->addChild(outer, setup.z);

    m.outer = outer;
    m.inner = inner;
    m.cover = cover;
    m.shape = shape;
    return m;
}
