/*
 * Builds the holed cover by nesting two clipping nodes: the same cover sprite is the outer node's
 * stencil and the inner node's content, while the shape sprite is the inner node's stencil. A null
 * layer gives back a struct of null pointers.
 */
#include "game/scenes/finishing/Mask_Sprite.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "game/core/RecipeFrame.h"

namespace {
// Stencil pixels at or below this alpha do not cut (soft picture edges).
constexpr float kAlphaThreshold = 0.05f;
}  // namespace

MaskSpriteNodes Mask_Sprite(zv::Node* layer, const std::string& shape, const std::string& cover,
                            const zv::Vec2& shapePos, const zv::Vec2& maskPos, bool inverted, float coverScale,
                            int z) {
    using namespace recipe_layout;
    MaskSpriteNodes m;
    if (!layer) return m;

    m.cover = zv::Sprite::create(cover);
    // With its anchor at the lower left corner the cover fills the outer node exactly, and that
    // node's centre anchor then puts the cover's centre at maskPos.
    m.cover->setAnchorPoint(zv::Vec2(0, 0));
    m.cover->setScale(sx() * coverScale, sy() * coverScale);
    const zv::Size size(m.cover->getContentSize().width * m.cover->getScaleX(),
                        m.cover->getContentSize().height * m.cover->getScaleY());

    m.outer = zv::ClippingNode::create(m.cover);
    m.outer->setContentSize(size);
    m.outer->setAnchorPoint(zv::Vec2(0.5f, 0.5f));
    m.outer->setPosition(maskPos);

    zv::Node* holeStencil = zv::Node::create();
    m.hole = zv::Sprite::create(shape);
    m.hole->setScale(sx(), sy());
    m.hole->setRotation(0);
    // Keep the hole where it stands relative to the cover's centre when the cover grows.
    const zv::Size unscaled(m.cover->getContentSize().width * sx(), m.cover->getContentSize().height * sy());
    // Half the cover's growth is added. With sx and sy at 1, a 900 x 1400 cover at coverScale 1.2
    // measures 1080 x 1680, so a hole at (450, 700) moves by (90, 140) to (540, 840), again the
    // centre.
    m.hole->setPosition(shapePos + zv::Vec2(size.width - unscaled.width, size.height - unscaled.height) * 0.5f);
    holeStencil->addChild(m.hole);

    m.inner = zv::ClippingNode::create(holeStencil);
    m.inner->setInverted(inverted);
    m.inner->setAlphaThreshold(kAlphaThreshold);
    m.inner->addChild(m.cover);
    m.inner->addChild(zv::Node::create());
    m.outer->addChild(m.inner);

    layer->addChild(m.outer, z);
    return m;
}
