/*
 * Draws nodes into an off-screen target, shows the result through a child sprite and can save it
 * as a picture. begin() or beginWithClear() opens a pass, drawNode() and drawNodeAsOnScreen()
 * visit nodes inside it, and end() closes it. begun_ tracks the pairing, while beganOn_ holds the
 * renderer in use and is null when there is nothing to draw into.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/AssetAccess.h"
#include "engine/services/Image.h"
#include "engine/services/TextureCache.h"

namespace zv {

RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleasedWith<RenderTexture>([&](RenderTexture& o) { return o.initWithSize(width, height); });
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        ZV_LOG_WARN("RenderTexture: refusing a target of %d x %d", width, height);
        return false;
    }
    if (!Node::init()) return false;
    width_ = width;
    height_ = height;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size(float(width), float(height)));
    // Without a current renderer target_ stays null and init still succeeds: the node keeps its
    // size and passes can be opened and closed, but nothing is drawn.
    if (Renderer* r = Renderer::current()) target_ = r->createRenderTarget(width, height);
    sprite_ = target_ ? Sprite::createWithTexture(target_->getTexture()) : Sprite::create();
    if (!target_) sprite_->setContentSize(getContentSize());
    sprite_->setPosition(Vec2(width * 0.5f, height * 0.5f));
    addChild(sprite_.get());
    return true;
}

RenderTexture::~RenderTexture() {
    // Ends a pass left open, so the renderer does not stay directed at a target that is going
    // away. The comparison avoids a call on a renderer that has been replaced.
    if (begun_ && beganOn_ && beganOn_ == Renderer::current()) beganOn_->endTarget();
}

void RenderTexture::begin() {
    if (begun_) {
        ZV_LOG_WARN("RenderTexture: begin() while already begun");
        return;
    }
    begun_ = true;
    beganOn_ = target_ ? Renderer::current() : nullptr;
    if (beganOn_) beganOn_->beginTarget(target_.get(), false, Color4F{});
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    if (begun_) {
        ZV_LOG_WARN("RenderTexture: begin() while already begun");
        return;
    }
    begun_ = true;
    beganOn_ = target_ ? Renderer::current() : nullptr;
    if (beganOn_) beganOn_->beginTarget(target_.get(), true, Color4F{r, g, b, a});
}

void RenderTexture::end() {
    if (!begun_) {
        ZV_LOG_WARN("RenderTexture: end() without begin()");
        return;
    }
    begun_ = false;
    if (beganOn_ && beganOn_ == Renderer::current()) beganOn_->endTarget();
    beganOn_ = nullptr;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Inside an open pass the call does nothing, since its end() would close the caller's pass.
    if (begun_) return;
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    if (!begun_) {
        ZV_LOG_WARN("RenderTexture: drawNode outside begin()/end()");
        return;
    }
    // Identity and full opacity leave the node's parents out, so its own position counts from the
    // target's origin.
    if (beganOn_) node->visit(*beganOn_, AffineTransform::identity(), 255);
}

void RenderTexture::drawNodeAsOnScreen(Node* node) {
    if (!node) return;
    if (!begun_) {
        ZV_LOG_WARN("RenderTexture: drawNodeAsOnScreen outside begin()/end()");
        return;
    }
    if (!beganOn_) return;
    Node* parent = node->getParent();
    // Starting from the parent's world transform and opacity carries over what the node inherits
    // in its tree.
    const AffineTransform parentToWorld =
        parent ? parent->getNodeToWorldTransform() : AffineTransform::identity();
    const uint8_t opacity = parent ? parent->getDisplayedOpacity() : 255;
    node->visit(*beganOn_, parentToWorld, opacity);
}

bool RenderTexture::newImage(Image& out) {
    if (!target_) return false;
    return target_->readPixels(out);
}

bool RenderTexture::saveToFile(const std::string& fileName, bool withAlpha) {
    const std::string path = assets::writablePathFor(fileName);
    if (path.empty()) {
        ZV_LOG_WARN("RenderTexture: cannot save to \"%s\"", fileName.c_str());
        return false;
    }
    Image image;
    if (!newImage(image)) {
        ZV_LOG_WARN("RenderTexture: nothing to save to \"%s\" (no GL target)", fileName.c_str());
        return false;
    }
    // A failed write returns before the cache is touched.
    if (!image.saveToFile(path, withAlpha)) return false;
    // A picture of that name read earlier is stale now.
    TextureCache::getInstance().removeTextureForKey(path);
    // The picture may be cached under its resolved path or the name given, so both keys are
    // dropped.
    TextureCache::getInstance().removeTextureForKey(fileName);
    assets::recordWritten(fileName);
    return true;
}

}  // namespace zv
