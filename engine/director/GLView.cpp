/*
 * Keeps the mapping between a host's window pixels and the game's design units, and turns host
 * touches and keys into events for the director's dispatcher. The setters for frame size, play
 * area and design size store what was asked and then run updateDesignResolution, which derives the
 * scales and viewport that both convert methods read. A new frame size resets the play area, so a
 * host that narrows it must do so again after each resize. Fingers are remembered by id between
 * calls, so a move or end reaches listeners through the same Touch object that began.
 */
#include "engine/director/GLView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"

namespace zv {
namespace {
// Accepted sizes become divisors in the scale arithmetic, so zero, negative, infinite and NaN
// values are all turned away here.
bool usable(float v) { return std::isfinite(v) && v > 0.f; }
}  // namespace

GLView::GLView() = default;
GLView::~GLView() = default;

void GLView::setFrameSize(float width, float height) {
    if (!usable(width) || !usable(height)) {
        ZV_LOG_WARN("GLView: frame size %gx%g refused", double(width), double(height));
        return;
    }
    frameSize_ = Size(width, height);
    playArea_ = Rect(0.f, 0.f, width, height);
    updateDesignResolution();
}

void GLView::setPlayArea(const Rect& pixels) {
    // The rectangle is clipped edge by edge: on an 800x600 frame, x from -50 to 350 and y from 0
    // to 700 becomes 350x600 at the origin.
    const float x0 = std::max(0.f, pixels.getMinX()), y0 = std::max(0.f, pixels.getMinY());
    const float x1 = std::min(frameSize_.width, pixels.getMaxX());
    const float y1 = std::min(frameSize_.height, pixels.getMaxY());
    // A rectangle wholly off the frame leaves the clipping with no extent: x from 900 to 1000 on a
    // width of 800 gives x0 = 900 and x1 = 800. The previous play area then stays in force.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) || !(x1 - x0 > 0.f) ||
        !(y1 - y0 > 0.f)) {
        ZV_LOG_WARN("GLView: play area %g,%g %gx%g refused", double(pixels.origin.x), double(pixels.origin.y),
                    double(pixels.size.width), double(pixels.size.height));
        return;
    }
    playArea_ = Rect(x0, y0, x1 - x0, y1 - y0);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!usable(width) || !usable(height)) {
        ZV_LOG_WARN("GLView: design size %gx%g refused", double(width), double(height));
        return;
    }
    requestedDesign_ = Size(width, height);
    policy_ = policy;
    hasDesign_ = true;
    updateDesignResolution();
}

// Each run starts again from requestedDesign_, which is never overwritten with an adjusted size,
// so repeated resizes don't compound. For a 480x320 design on 1920x1080, FIXED_WIDTH scales by 4
// and yields a height of 270.
void GLView::updateDesignResolution() {
    if (!usable(frameSize_.width) || !usable(frameSize_.height)) {
        // No surface yet: the design as asked, until the frame size is known.
        if (hasDesign_) designSize_ = requestedDesign_;
        return;
    }
    if (!hasDesign_) {
        // No design yet: one design unit per pixel.
        designSize_ = playArea_.size;
        scaleX_ = scaleY_ = 1.f;
        viewport_ = playArea_;
        return;
    }
    const float W = playArea_.size.width, H = playArea_.size.height;
    Size design = requestedDesign_;
    float sx = W / design.width;
    float sy = H / design.height;
    switch (policy_) {
        case ResolutionPolicy::EXACT_FIT: break;
        case ResolutionPolicy::SHOW_ALL: sx = sy = std::min(sx, sy); break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            design.height = H / sx;
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            sx = sy;
            design.width = W / sy;
            break;
    }
    designSize_ = design;
    scaleX_ = sx;
    scaleY_ = sy;
    const float vw = design.width * sx, vh = design.height * sy;
    // Centres the scaled design in the play area. SHOW_ALL with 480x320 on 1920x1080 scales by
    // 3.375, so the picture is 1620 wide with a 150 pixel bar on either side.
    viewport_ = Rect(playArea_.origin.x + (W - vw) / 2.f, playArea_.origin.y + (H - vh) / 2.f, vw, vh);
}

Size GLView::getVisibleSize() const { return designSize_; }

Vec2 GLView::getVisibleOrigin() const { return Vec2::ZERO; }

Vec2 GLView::convertScreenToDesign(float px, float py) const {
    // The viewport is measured from the bottom, so y must be flipped before its origin is
    // subtracted. With that SHOW_ALL viewport, pixel (960, 540) gives (810 / 3.375, 540 / 3.375) =
    // (240, 160), the design's centre.
    const float yUp = frameSize_.height - py;
    return {(px - viewport_.origin.x) / scaleX_, (yUp - viewport_.origin.y) / scaleY_};
}

Vec2 GLView::convertDesignToScreen(const Vec2& design) const {
    const float px = design.x * scaleX_ + viewport_.origin.x;
    const float yUp = design.y * scaleY_ + viewport_.origin.y;
    return {px, frameSize_.height - yUp};
}

void GLView::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::Began, count, ids, xs, ys);
}
void GLView::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::Moved, count, ids, xs, ys);
}
void GLView::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::Ended, count, ids, xs, ys);
}
void GLView::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::Cancelled, count, ids, xs, ys);
}

// All four phases share this path: each usable finger is filtered, converted and matched to its
// Touch, then the whole batch goes out as one event.
void GLView::handleTouches(Phase phase, int count, const int ids[], const float xs[], const float ys[]) {
    if (count <= 0 || !ids || !xs || !ys) return;
    if (count > kMaxTouches) count = kMaxTouches;
    std::vector<RefPtr<Touch>> hold;  // ended touches stay alive through delivery
    std::vector<Touch*> touches;
    // The play area in window pixels (y down), for the bar test and the clamp.
    const float left = playArea_.getMinX(), right = playArea_.getMaxX();
    const float top = frameSize_.height - playArea_.getMaxY(), bottom = frameSize_.height - playArea_.getMinY();
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) continue;
        float x = xs[i], y = ys[i];
        auto it = touches_.find(ids[i]);
        if (phase == Phase::Began) {
            // A finger that lands on a bar touches nothing of the game.
            if (x < left || x > right || y < top || y > bottom) continue;
        } else {
            // A finger that slides onto a bar stays at the game's edge, so
            // what it drags never leaves the picture.
            x = std::clamp(x, left, right);
            y = std::clamp(y, top, bottom);
        }
        const Vec2 p = convertScreenToDesign(x, y);
        if (phase == Phase::Began) {
            if (it == touches_.end()) {
                // Caps fingers held across calls, not just within one batch. It skips rather than
                // stops, because a later entry may be an id that is already tracked.
                if (static_cast<int>(touches_.size()) >= kMaxTouches) continue;
                RefPtr<Touch> t(new Touch());
                t->release();  // the RefPtr holds the only reference
                it = touches_.emplace(ids[i], t).first;
            }
            it->second->setTouchInfo(ids[i], p);
        } else {
            if (it == touches_.end()) continue;
            it->second->moveTo(p);
        }
        hold.push_back(it->second);
        touches.push_back(it->second.get());
        // The finger is forgotten before dispatch, so a listener asking for the active touch count
        // no longer sees it. The erase must come after the push into hold, since it invalidates
        // the iterator.
        if (phase == Phase::Ended || phase == Phase::Cancelled) touches_.erase(it);
    }
    if (touches.empty()) return;
    EventTouch event;
    switch (phase) {
        case Phase::Began: event.setEventCode(EventTouch::EventCode::BEGAN); break;
        case Phase::Moved: event.setEventCode(EventTouch::EventCode::MOVED); break;
        case Phase::Ended: event.setEventCode(EventTouch::EventCode::ENDED); break;
        case Phase::Cancelled: event.setEventCode(EventTouch::EventCode::CANCELLED); break;
    }
    event.setTouches(touches);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::cancelAllTouches() {
    if (touches_.empty()) return;
    std::vector<RefPtr<Touch>> hold;
    std::vector<Touch*> touches;
    for (auto& [id, t] : touches_) {
        hold.push_back(t);
        touches.push_back(t.get());
    }
    // Cleared before dispatch, so listeners already find no active fingers. Later moves or ends
    // for these ids are ignored until they begin again.
    touches_.clear();
    EventTouch event;
    event.setEventCode(EventTouch::EventCode::CANCELLED);
    event.setTouches(touches);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::handleKeyPressed(KeyCode key) {
    EventKeyboard event(key, true);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::handleKeyReleased(KeyCode key) {
    EventKeyboard event(key, false);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

}  // namespace zv
