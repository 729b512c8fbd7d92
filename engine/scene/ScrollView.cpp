/*
 * Turns finger drags into moves of a container node and draws that container clipped to the view
 * rectangle. The container's position is the only record of the scroll offset, so drags, jumps and
 * slides all change that one value. A touch goes through began, which picks one finger, then
 * moved, which clamps and applies its step, then ended, which frees the slot for the next finger.
 * The listener is made once at init, registered on enter and taken off on exit.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>

#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

namespace zv {

namespace {
// Marks the slide, so that it can be stopped without disturbing other actions on the container.
constexpr int kOffsetActionTag = 0x5C01;
constexpr float kAnimatedOffsetDuration = 0.15f;
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleasedWith<ScrollView>([&](ScrollView& o) { return o.initWithViewSize(viewSize, container); });
}

ScrollView* ScrollView::create() { return create(Size(200.f, 200.f), nullptr); }

bool ScrollView::init() { return initWithViewSize(Size(200.f, 200.f), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ZERO);
    setViewSize(viewSize);
    // A null container is replaced by an empty node, so container_ is set once this has run.
    setContainer(container ? container : Node::create());
    listener_ = EventListenerTouchAllAtOnce::create();
    listener_->onTouchesBegan = [this](const std::vector<Touch*>& t, Event*) { onTouchesBegan(t); };
    listener_->onTouchesMoved = [this](const std::vector<Touch*>& t, Event*) { onTouchesMoved(t); };
    listener_->onTouchesEnded = [this](const std::vector<Touch*>& t, Event*) { onTouchesEnded(t); };
    // A cancelled touch ends the drag just as a lift does; the content stays where it was dragged.
    listener_->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event*) {
        onTouchesEnded(t);
    };
    return true;
}

ScrollView::~ScrollView() = default;

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = Size(std::max(0.f, size.width), std::max(0.f, size.height));
    // The Node version is called because the override in this class would resize the container
    // instead of the view.
    Node::setContentSize(viewSize_);
}

void ScrollView::setContentSize(const Size& size) {
    if (container_) container_->setContentSize(size);
    else Node::setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return container_ ? container_->getContentSize() : Node::getContentSize();
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    // Holds the new container while the old one is removed, since the old one may be its only
    // owner.
    RefPtr<Node> keep(container);
    // Read before the old container goes. If it was 400 x 300 and the new one has size zero, the
    // new one takes over 400 x 300; a new container with a size of its own keeps it.
    Size size = container_ ? container_->getContentSize() : container->getContentSize();
    if (container_) Node::removeChild(container_, true);
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2::ZERO);
    if (container_->getContentSize() == Size::ZERO) container_->setContentSize(size);
    Node::addChild(container_, 0, container_->getName());
}

void ScrollView::addChild(Node* child) { Node::addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { Node::addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    Node::addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    // Everything but the container itself goes into the scrolled content.
    if (container_ && child != container_) container_->addChild(child, localZOrder, name);
    else Node::addChild(child, localZOrder, name);
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

// The offset at which the content's top right corner meets the view's. A view 200 wide over
// content 500 wide gives x = -300 at scale 1, and -800 at scale 2.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return Vec2();
    const Size& c = container_->getContentSize();
    return Vec2(viewSize_.width - c.width * container_->getScaleX(),
                viewSize_.height - c.height * container_->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(); }

// std::clamp needs its lower bound not to exceed the upper one, so the minimum is capped at the
// maximum. Content 120 wide in a view of 200 has a minimum of 80 and a maximum of 0; the bound
// becomes 0 and the content stays at 0.
Vec2 ScrollView::clamp(const Vec2& offset) const {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return Vec2(std::clamp(offset.x, std::min(lo.x, hi.x), hi.x),
                std::clamp(offset.y, std::min(lo.y, hi.y), hi.y));
}

void ScrollView::stopOffsetAnimation() {
    if (container_) container_->stopActionByTag(kOffsetActionTag);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (!container_) return;
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedOffsetDuration);
        return;
    }
    // A slide still running would overwrite the new position at its next step.
    stopOffsetAnimation();
    container_->setPosition(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    if (!container_) return;
    stopOffsetAnimation();
    // Written as a negated test so that a NaN duration also jumps at once.
    if (!(duration > 0.f)) {
        container_->setPosition(offset);
        return;
    }
    if (auto* move = MoveTo::create(duration, offset)) {
        move->setTag(kOffsetActionTag);
        container_->runAction(move);
    }
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) {
        // The finger is forgotten, so if it is still down when touch is enabled again it does not
        // go on scrolling.
        touchId_ = -1;
        dragging_ = false;
    }
}

Rect ScrollView::getViewRect() const {
    return getNodeToWorldTransform().applyToRect(Rect(0.f, 0.f, viewSize_.width, viewSize_.height));
}

void ScrollView::onTouchesBegan(const std::vector<Touch*>& touches) {
    // A touchId_ of -1 means that no finger is followed. While one is, further fingers are
    // ignored, and only the first touch of a batch is considered.
    if (!touchEnabled_ || touchId_ != -1 || touches.empty() || !touches[0]) return;
    if (!isShown()) return;
    Touch* touch = touches[0];
    if (!getViewRect().containsPoint(touch->getLocation())) return;
    touchId_ = touch->getId();
    touchStart_ = touch->getLocation();
    dragging_ = false;
}

void ScrollView::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touchId_ == -1 || !touchEnabled_ || !container_) return;
    for (Touch* touch : touches) {
        if (!touch || touch->getId() != touchId_) continue;
        // Measured from where the finger went down, and only until the drag starts. With steps of
        // 4 units, nothing happens at 4 and 8; at 12 the drag starts and the content moves by the
        // last step of 4, not by 12.
        if (!dragging_ && touch->getLocation().distance(touchStart_) < kScrollThreshold) return;
        // Both points go into the view's own space, where the container's position is measured. In
        // a view scaled by 2, a finger step of 20 moves the content by 10.
        Vec2 delta = convertToNodeSpace(touch->getLocation()) -
                     convertToNodeSpace(touch->getPreviousLocation());
        if (direction_ == Direction::HORIZONTAL) delta.y = 0.f;
        else if (direction_ == Direction::VERTICAL) delta.x = 0.f;
        else if (direction_ == Direction::NONE) delta = Vec2();
        // Movement along a locked axis alone ends here, before it can stop a slide or count as a
        // drag.
        if (delta == Vec2()) return;
        stopOffsetAnimation();
        dragging_ = true;
        // Only drags are clamped, so an offset that code has set beyond the limits is pulled back
        // by the first drag step.
        container_->setPosition(clamp(getContentOffset() + delta));
        return;
    }
}

void ScrollView::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touchId_ == -1) return;
    for (Touch* touch : touches) {
        // Lifting another finger does not end the drag.
        if (touch && touch->getId() == touchId_) {
            touchId_ = -1;
            dragging_ = false;
            return;
        }
    }
}

void ScrollView::onEnter() {
    Node::onEnter();
    if (listener_ && !listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener_.get(), this);
}

void ScrollView::onExit() {
    if (listener_ && listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    // No end event arrives once the listener is removed. A leftover id would make onTouchesBegan
    // refuse new fingers after the view is entered again.
    touchId_ = -1;
    dragging_ = false;
    Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                       uint8_t parentOpacity) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    // Own and inherited opacity multiply: 128 under a parent of 128 gives 16384 / 255, cut to 64.
    const uint8_t shown = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255u);
    // Keeps the view alive to the end of this call, even if drawing a child drops the last other
    // reference.
    RefPtr<ScrollView> self(this);
    if (clipping_)
        renderer.beginScissor(globalZ_,
                              toWorld.applyToRect(Rect(0.f, 0.f, viewSize_.width, viewSize_.height)));
    // A copy whose nodes are retained, so a child may be removed while the list is walked.
    const std::vector<Node*> sorted = getSortedChildren();
    for (Node* child : sorted) child->retain();
    size_t i = 0;
    // Children with a negative order lie behind the view's own drawing. The container is added
    // with order 0 and so comes after it.
    for (; i < sorted.size() && sorted[i]->getLocalZOrder() < 0; ++i)
        sorted[i]->visit(renderer, toWorld, shown);
    draw(renderer, toWorld, shown);
    for (; i < sorted.size(); ++i) sorted[i]->visit(renderer, toWorld, shown);
    for (Node* child : sorted) child->release();
    if (clipping_) renderer.endScissor();
}

}  // namespace zv
