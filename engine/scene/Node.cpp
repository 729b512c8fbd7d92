/*
 * Implements the tree that scenes are built from: ownership of children, draw order, transforms,
 * lifecycle and drawing. Parents retain their children, while a child's pointer to its parent is
 * plain and is cleared on removal. Entering and leaving the running tree pass from parent to
 * children and resume or pause the node's timers, actions and listeners, which live in the
 * director's managers keyed by the node's address. Each visit carries the world transform and
 * opacity down the tree, drawing children by local z and then by arrival.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace zv {
namespace {

// Arrival order among siblings with equal z: a process-wide counter, so a node
// added (or re-ordered) later draws later.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

const char* const kUpdateKey = "__update";

}  // namespace

Node::Node() = default;

Node* Node::create() {
    return createAutoreleased<Node>();
}

bool Node::init() { return true; }

Node::~Node() {
    // The scheduler, dispatcher and action manager hold no reference to us: drop what they know.
    Director* d = Director::getInstance();
    if (!engineStateReleased_) {
        d->getActionManager()->forgetTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    // Forget our pauses: a later node at this address must not start paused.
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
    d->getEventDispatcher()->resumeEventListenersForTarget(this);
    // A child that someone else still retains outlives us, so its parent pointer must not be left
    // dangling.
    for (Node* child : children_) {
        child->setParent(nullptr);
        child->release();
    }
    children_.clear();
}

// --- hierarchy ---------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) addChild(child, child->localZ_, child->name_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->name_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->tag_ = tag;
    addChild(child, localZOrder, child->name_);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        ZV_LOG_WARN("addChild: null child ignored");
        return;
    }
    if (child == this) {
        ZV_LOG_WARN("addChild: a node cannot be its own child");
        return;
    }
    // A child is not moved from one parent to another: it must be removed from the old one first.
    if (child->parent_) {
        ZV_LOG_WARN("addChild: child already has a parent; ignored");
        return;
    }
    // Methods such as getScene and getNodeToWorldTransform follow the parent pointers until null,
    // so a loop would keep them from ending.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            ZV_LOG_WARN("addChild: adding an ancestor would make a loop; ignored");
            return;
        }
    }
    child->name_ = name;
    insertChild(child, localZOrder);
    // The child is linked in before it enters, so its onEnter can already reach its parent and
    // scene. A child that joins after our transition has finished gets that call at once, because
    // the one passed down the tree has already gone by.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

// Takes a reference that removeChild, removeAllChildren or the destructor gives back. The child
// goes at the end of the list whatever its z; sorting is left to drawOrder().
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->localZ_ = z;
    child->arrival_ = nextArrival();
    child->setParent(this);
    children_.push_back(child);
    drawOrderDirty_ = true;
}

// The child leaves in a fixed order: exit, cleanup, unlinking, release. It still has its parent
// during the callbacks, and the release comes last because it may destroy the child.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child's timers, actions and listeners stay registered but paused by
    // onExit, and they go on when the node enters a running tree again.
    if (cleanup) child->cleanup();
    // Find it again: onExit of the child may have changed our children.
    it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    drawOrderDirty_ = true;
    child->setParent(nullptr);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Detach first, so callbacks during onExit see a consistent list.
    std::vector<Node*> old;
    old.swap(children_);
    drawOrderDirty_ = true;
    for (Node* child : old) {
        if (running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Even with an unchanged z the child gets a new arrival number, so it moves in front of its
// siblings of equal z.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZ_ = localZOrder;
    child->arrival_ = nextArrival();
    drawOrderDirty_ = true;
}

// Returns the first match in insertion order, which need not be the draw order; only direct
// children are searched.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // Without this an empty name would match the first unnamed child.
    if (name.empty()) return nullptr;
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

namespace {
// Lower z comes first, then earlier arrival: z -1 with arrival 9 draws before z 0 with arrival 2,
// which draws before z 0 with arrival 5.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getArrivalOrder() < b->getArrivalOrder();
}
}  // namespace

std::vector<Node*> Node::getSortedChildren() const {
    std::vector<Node*> sorted = children_;
    std::sort(sorted.begin(), sorted.end(), drawsBefore);  // arrival orders are unique
    return sorted;
}

// Sorts only after a child was added, removed or reordered; otherwise it returns the list kept
// from the last call. Code that changes children_, a child's z or its arrival must set
// drawOrderDirty_, or drawing goes on with the old list.
const std::vector<Node*>& Node::drawOrder() {
    if (drawOrderDirty_) {
        drawOrderDirty_ = false;
        drawOrder_ = children_;  // reuses its buffer
        std::sort(drawOrder_.begin(), drawOrder_.end(), drawsBefore);
    }
    return drawOrder_;
}

// Climbs to the topmost node and returns it only if it is a Scene, so a node in a detached tree
// gets nullptr.
Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- properties ----------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }
// These setters only store values. Transforms are worked out from them at each request, so there
// is no cached matrix to mark as stale.
void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float scale) { scaleX_ = scaleY_ = scale; }
void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}
void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }
void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }
void Node::setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }
void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }

// Multiplies the opacities up to the root, dividing by 255 and rounding down at each step: 128
// under a parent shown at 128 gives 16384 / 255 = 64. visit() works out the same product on the
// way down.
uint8_t Node::getDisplayedOpacity() const {
    const unsigned own = opacity_;
    if (!parent_) return opacity_;
    return static_cast<uint8_t>(own * parent_->getDisplayedOpacity() / 255u);
}

void Node::setColor(const Color3B& color) { color_ = color; }
void Node::setVisible(bool visible) { visible_ = visible; }

// A single hidden ancestor hides the node. Opacity is not looked at, so a fully transparent node
// still counts as shown.
bool Node::isShown() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::setLocalZOrder(int z) {
    // The parent must do it, because its draw order has to be sorted again; without a parent there
    // is nothing to sort.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZ_ = z;
    }
}

// --- space conversion --------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // Scale and rotate about the anchor; place the anchor at the position (or,
    // ignoring the anchor, the lower-left corner at the position).
    const Vec2 ap = getAnchorPointInPoints();
    Vec2 origin = position_;
    if (ignoreAnchor_) origin += ap;
    // The step added last acts on a point first: shift by the anchor, scale, rotate, then move
    // into place. Example: size 100x50, anchor (0.5, 0.5), scale 2, position (200, 100). The
    // corner (0, 0) becomes (-50, -25), then (-100, -50), and ends at (100, 50).
    AffineTransform t = AffineTransform::translation(origin.x, origin.y);
    if (rotation_ != 0.f) t = t.concat(AffineTransform::rotationClockwise(rotation_));
    if (scaleX_ != 1.f || scaleY_ != 1.f) t = t.concat(AffineTransform::scale(scaleX_, scaleY_));
    if (ap.x != 0.f || ap.y != 0.f) t = t.concat(AffineTransform::translation(-ap.x, -ap.y));
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform goes on the left, so a point passes through the nearest parent
    // first and the root last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measures from the anchor instead of the lower-left corner: in a 100x50 node with its anchor in
// the middle, the node point (50, 25) comes out as (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// A null touch gives (0, 0), which a caller cannot tell from a real touch at the node's corner.
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

// In the parent's space, and from the content size alone: children reaching outside it do not
// widen the box.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(Vec2::ZERO, contentSize_));
}

// --- actions ---------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        ZV_LOG_WARN("runAction: null action ignored");
        return nullptr;
    }
    // An action given to a node that is not running starts paused; resume() in onEnter sets it
    // going.
    return Director::getInstance()->getActionManager()->addAction(action, this, !running_);
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    // An action that was started on another node is left alone.
    if (action && action->getOriginalTarget() == this)
        Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduled calls -------------------------------------------------------------------

void Node::scheduleOnce(const Callback& callback, float delay, const std::string& key) {
    // Timers registered after a cleanup() must be dropped again, so the flag is cleared to keep
    // the destructor from skipping that step.
    engineStateReleased_ = false;
    Director::getInstance()->getScheduler()->scheduleOnce(callback, this, delay, !running_, key);
}

void Node::schedule(const Callback& callback, float interval, const std::string& key) {
    engineStateReleased_ = false;
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, !running_, key);
}

void Node::schedule(const Callback& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    engineStateReleased_ = false;
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay,
                                                      !running_, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    engineStateReleased_ = false;
    // The lambda holds a plain pointer to this node, so the entry must be gone from the scheduler
    // before the node is. The call is virtual and reaches a subclass's update.
    Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this,
                                                            !running_);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

// --- lifecycle ----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their callbacks is entered by
    // addChild itself. It is not in the copied list, so it does not enter twice.
    running_ = true;
    transitionFinished_ = false;
    // Copy: a child's onEnter may add or remove siblings.
    const std::vector<Node*> kids = children_;
    for (Node* child : kids) {
        child->retain();
        // An earlier sibling's callback may have taken this child away; it must then not enter as
        // part of this tree.
        if (child->parent_ == this) child->onEnter();
        child->release();
    }
    // Comes after the children have entered, so this node's own timers, actions and listeners
    // resume last.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    const std::vector<Node*> kids = children_;
    for (Node* child : kids) {
        child->retain();
        // The running check leaves out a child that has not entered, so a node does not hear of a
        // finished transition before its onEnter.
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
        child->release();
    }
}

void Node::onExitTransitionDidStart() {
    const std::vector<Node*> kids = children_;
    for (Node* child : kids) {
        child->retain();
        if (child->parent_ == this) child->onExitTransitionDidStart();
        child->release();
    }
}

// The reverse of onEnter: this node is paused and marked as not running before its children leave.
// Nothing is unregistered here, so a later onEnter can pick up where it stopped.
void Node::onExit() {
    pause();
    running_ = false;
    const std::vector<Node*> kids = children_;
    for (Node* child : kids) {
        child->retain();
        if (child->parent_ == this) child->onExit();
        child->release();
    }
}

// Drops the timers, actions and listeners of the whole subtree for good, where onExit only pauses
// them. The children stay attached.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    engineStateReleased_ = true;
    const std::vector<Node*> kids = children_;
    for (Node* child : kids) {
        child->retain();
        child->cleanup();
        child->release();
    }
}

// Affects this node alone; onExit reaches the subtree because each child's own onExit pauses that
// child. Timers, actions and listeners are held by three managers, so all three must be told, here
// and in resume().
void Node::pause() {
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
    d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- drawing ---------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    // Returns before the children are reached, so hiding a node, or leaving it out of a capture,
    // takes its whole subtree with it.
    if (!visible_ || (leftOutOfCaptures_ && renderer.hasPendingCapture())) return;
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    const uint8_t shown = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255u);
    // A leaf needs no sorted list and no retaining.
    if (children_.empty()) {
        draw(renderer, toWorld, shown);
        return;
    }
    // Hold the children: drawing code must not free them under us. The list
    // itself is not touched until our next visit, whatever drawing changes.
    const std::vector<Node*>& sorted = drawOrder();
    for (Node* child : sorted) child->retain();
    size_t i = 0;
    // Children with negative z go behind this node's own picture, the rest in front: with z -1, 0
    // and 2 the order is -1, the node itself, 0, 2. The index carries on into the second loop, so
    // no child is visited twice.
    for (; i < sorted.size() && sorted[i]->localZ_ < 0; ++i)
        sorted[i]->visit(renderer, toWorld, shown);
    draw(renderer, toWorld, shown);
    // A child removed while this loop runs is still visited this frame, kept alive by the retain
    // above; the next visit sorts the list again without it.
    for (; i < sorted.size(); ++i) sorted[i]->visit(renderer, toWorld, shown);
    for (Node* child : sorted) child->release();
}

void Node::draw(Renderer&, const AffineTransform&, uint8_t) {}

}  // namespace zv
