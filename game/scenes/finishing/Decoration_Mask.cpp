#include "game/scenes/finishing/Decoration_Mask.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kHoleAlphaThreshold = 0.05f;
}

MaskSpriteNodes Mask_Sprite(zv::Node* parent, const MaskSpriteSpec& spec) {
    MaskSpriteNodes m;
    if (!parent) return m;

    zv::Sprite* cover = zv::Sprite::create(spec.cover);
    cover->setAnchorPoint(zv::Vec2(0, 0));
    cover->setScale(spec.coverScale.x, spec.coverScale.y);

    zv::ClippingNode* outer = zv::ClippingNode::create(cover);
    const zv::Size size = cover->getContentSize();
    outer->setContentSize(zv::Size(size.width * spec.coverScale.x, size.height * spec.coverScale.y));
    outer->setAnchorPoint(zv::Vec2(0.5f, 0.5f));
    outer->setPosition(spec.maskPos);

    zv::Node* holeStencil = zv::Node::create();
    zv::Sprite* shape = zv::Sprite::create(spec.shape);
    shape->setPosition(spec.shapePos);
    holeStencil->addChild(shape);

    zv::ClippingNode* inner = zv::ClippingNode::create(holeStencil);
    inner->setInverted(spec.inverted);
    inner->setAlphaThreshold(kHoleAlphaThreshold);
    inner->addChild(cover);
    inner->addChild(zv::Node::create());
    outer->addChild(inner);
    parent->addChild(outer, spec.z);

    m.outer = outer;
    m.inner = inner;
    m.cover = cover;
    m.shape = shape;
    return m;
}
