/*
 * Cuts bites out of a picture with two nested clipping nodes and keeps the number of sprites small
 * by drawing finished bites into textures. addBite puts twin sprites into the content and stencil
 * holders; when enough are loose, bake draws each holder's sprites into that holder's texture,
 * which bakedLayer makes on first use. The class keeps plain pointers into the node tree, so it
 * must not be used after those nodes are gone. Without a parent or picture, build returns an
 * unbuilt mask that ignores bites.
 */
#include "game/scenes/finishing/BiteMask.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace {

// Soft bite edges at or below this alpha do not cut.
constexpr float kAlphaThreshold = 0.05f;
// Baked pictures sit below the loose bites of their node.
constexpr int kBakedZ = -1;

// Screen pixels per design unit, so baked holes are as sharp as drawn ones.
float pixelsPerUnit() {
    const zv::GLView* view = zv::Director::getInstance()->getOpenGLView();
    // Takes the larger axis and never goes below 1: scales of 1.5 and 2 give 2, while 0.5 gives 1.
    const float k = view ? std::max(view->getScaleX(), view->getScaleY()) : 1.f;
    return k > 1.f ? k : 1.f;
}

}  // namespace

BiteMask BiteMask::build(zv::Node* parent, zv::Sprite* picture, const zv::Vec2& position, int z) {
    BiteMask m;
    if (!parent || !picture) return m;
    m.picture_ = picture;
    // With the anchor in the corner, the picture, the bites and the baked textures all measure
    // from the mask's own origin.
    picture->setAnchorPoint(zv::Vec2(0, 0));
    picture->setScale(1.f);

    m.outer_ = zv::ClippingNode::create(picture);
    m.outer_->setContentSize(zv::Size(picture->getContentSize().width * picture->getScaleX(),
                                      picture->getContentSize().height * picture->getScaleY()));
    m.outer_->setAnchorPoint(zv::Vec2(0.5f, 0.5f));
    m.outer_->setPosition(position);

    m.biteStencil_ = zv::Node::create();
    m.inner_ = zv::ClippingNode::create(m.biteStencil_);
    m.inner_->setInverted(true);
    m.inner_->setAlphaThreshold(kAlphaThreshold);
    m.inner_->addChild(picture);
    m.biteContent_ = zv::Node::create();
    m.inner_->addChild(m.biteContent_);
    m.outer_->addChild(m.inner_);
    parent->addChild(m.outer_, z);
    return m;
}

bool BiteMask::contains(const zv::Vec2& p) const {
    if (!outer_) return false;
    const zv::Size s = outer_->getContentSize();
    return zv::Rect(0, 0, s.width, s.height).containsPoint(p);
}

void BiteMask::addBite(const std::string& shape, const zv::Vec2& p, float rotation, float scale) {
    if (!outer_) return;
    for (zv::Node* holder : {biteContent_, biteStencil_}) {
        zv::Sprite* bite = zv::Sprite::create(shape);
        bite->setPosition(p);
        bite->setRotation(rotation);
        bite->setScale(scale);
        holder->addChild(bite);
    }
    ++bites_;
    // The count goes up even when baking is off. At the default of 8 the eighth bite triggers a
    // bake; if that cannot run, loose_ stays and the next bite tries again.
    if (++loose_ >= bakeEvery_ && bakeEvery_ > 0) bake();
}

// target is a reference to the member pointer, so a new texture is remembered and later bakes add
// to it. It is cleared only when made, which keeps the earlier bites.
zv::RenderTexture* BiteMask::bakedLayer(zv::RenderTexture*& target, zv::Node* holder) {
    if (target) return target;
    const zv::Size s = outer_->getContentSize();
    const float k = pixelsPerUnit();
    // Rounded up so the last partial pixel is not lost: 300.5 units at k 1.5 make 450.75, so 451
    // pixels.
    target = zv::RenderTexture::create(static_cast<int>(std::ceil(s.width * k)),
                                       static_cast<int>(std::ceil(s.height * k)));
    if (!target) return nullptr;
    target->clear(0, 0, 0, 0);
    target->setAnchorPoint(zv::Vec2(0, 0));
    target->setScale(1.f / k);
    holder->addChild(target, kBakedZ);
    return target;
}

void BiteMask::bake() {
    if (!outer_ || loose_ == 0 || !zv::Renderer::current()) return;
    const float k = pixelsPerUnit();
    for (zv::Node* holder : {biteContent_, biteStencil_}) {
        zv::RenderTexture*& target = holder == biteContent_ ? bakedContent_ : bakedStencil_;
        zv::RenderTexture* rt = bakedLayer(target, holder);
        if (!rt) return;
        // The texture is itself a child of the holder and must not be drawn into itself or
        // removed. The separate list also lets the removal below change the children without
        // upsetting the loop.
        std::vector<zv::Node*> loose;
        for (zv::Node* child : holder->getChildren())
            if (child != rt) loose.push_back(child);
        rt->begin();
        for (zv::Node* bite : loose) {
            // Drawn in the target's pixels: the bite's place and size times k.
            const zv::Vec2 at = bite->getPosition();
            const float sx = bite->getScaleX(), sy = bite->getScaleY();
            // At k 2, a bite at (100, 40) with scale 0.5 is drawn at (200, 80) with scale 1; the
            // texture's own scale of 1/k shrinks it back.
            bite->setPosition(at * k);
            bite->setScale(sx * k, sy * k);
            rt->drawNode(bite);
            bite->setPosition(at);
            bite->setScale(sx, sy);
        }
        rt->end();
        for (zv::Node* bite : loose) holder->removeChild(bite);
    }
    baked_ += loose_;
    loose_ = 0;
}
