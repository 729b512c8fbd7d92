/*
 * Shows a picture with bites cut out of it, using two nested clipping nodes. build() sets up the
 * nodes and, when there is a renderer, one render texture; addBite() then stamps each bite into
 * that texture, or adds a sprite per bite without it. Both ways feed the same stencil node, so the
 * clipping does not care which was used.
 */
#include "game/scenes/finishing/BiteMask.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace {

// Soft bite edges at or below this alpha do not cut.
constexpr float kAlphaThreshold = 0.05f;

// Screen pixels per design unit, so the bitten picture is as sharp as the screen.
float pixelsPerUnit() {
    const zv::GLView* view = zv::Director::getInstance()->getOpenGLView();
    // The larger axis wins, and a view scaled below 1 still gets one pixel per unit.
    const float k = view ? std::max(view->getScaleX(), view->getScaleY()) : 1.f;
    return k > 1.f ? k : 1.f;
}

}  // namespace

BiteMask BiteMask::build(zv::Node* parent, zv::Sprite* picture, const zv::Vec2& position, int z) {
    BiteMask m;
    // The caller gets an unbuilt mask, on which contains() is false and addBite() does nothing.
    if (!parent || !picture) return m;
    m.picture_ = picture;
    picture->setAnchorPoint(zv::Vec2(0, 0));
    picture->setScale(1.f);

    const zv::Size size(picture->getContentSize().width * picture->getScaleX(),
                        picture->getContentSize().height * picture->getScaleY());
    m.outer_ = zv::ClippingNode::create(picture);
    m.outer_->setContentSize(size);
    m.outer_->setAnchorPoint(zv::Vec2(0.5f, 0.5f));
    m.outer_->setPosition(position);

    m.biteStencil_ = zv::Node::create();
    m.inner_ = zv::ClippingNode::create(m.biteStencil_);
    // Inverted, so the picture shows where the stencil draws nothing: no bites, whole picture.
    m.inner_->setInverted(true);
    m.inner_->setAlphaThreshold(kAlphaThreshold);
    m.inner_->addChild(picture);
    m.biteContent_ = zv::Node::create();
    m.inner_->addChild(m.biteContent_);
    m.outer_->addChild(m.inner_);
    parent->addChild(m.outer_, z);

    // The one picture every bite is drawn into, made now so a bite makes nothing.
    if (zv::Renderer::current() && size.width >= 1.f && size.height >= 1.f) {
        m.pixelsPerUnit_ = pixelsPerUnit();
        const float k = m.pixelsPerUnit_;
        // Rounded up so no edge strip is lost: 300.5 units at k = 2 need 601 pixels.
        m.bitten_ = zv::RenderTexture::create(static_cast<int>(std::ceil(size.width * k)),
                                              static_cast<int>(std::ceil(size.height * k)));
        if (m.bitten_) {
            m.bitten_->clear(0, 0, 0, 0);
            m.bitten_->setAnchorPoint(zv::Vec2(0, 0));
            // Brings the pixels back to design units, undoing the factor k used in addBite().
            m.bitten_->setScale(1.f / k);
            m.biteStencil_->addChild(m.bitten_);
        }
    }
    return m;
}

bool BiteMask::contains(const zv::Vec2& p) const {
    if (!outer_) return false;
    const zv::Size s = outer_->getContentSize();
    // Tests the rectangle, not the outline, so transparent corners count as inside.
    return zv::Rect(0, 0, s.width, s.height).containsPoint(p);
}

void BiteMask::addBite(const std::string& shape, const zv::Vec2& p, float rotation, float scale) {
    if (!outer_) return;
    ++bites_;
    if (!bitten_ || !zv::Renderer::current()) {
        zv::Sprite* bite = zv::Sprite::create(shape);
        bite->setPosition(p);
        bite->setRotation(rotation);
        bite->setScale(scale);
        biteStencil_->addChild(bite);
        return;
    }
    // The brush is remade only when the shape changes.
    if (!brush_ || brush_->getPictureName() != shape) brush_ = zv::Sprite::create(shape);
    // Drawn in the picture's pixels: the bite's place and size times k.
    const float k = pixelsPerUnit_;
    // At k = 2 a bite at (100, 50) is drawn at (200, 100), twice as large.
    brush_->setPosition(p * k);
    brush_->setRotation(rotation);
    brush_->setScale(scale * k);
    // Begun without clearing, so earlier bites stay.
    bitten_->begin();
    bitten_->drawNode(brush_.get());
    bitten_->end();
}
