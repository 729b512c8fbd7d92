/*
 * Picks up, moves and drops one node at a time for a touch. begin() writes the item's type into
 * the screen's shared int, and move() and end() find the item again through that int. Both set it
 * back to 0 before they call back, so a callback already sees no drag in progress.
 */
#include "game/core/mechanics/Drag.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace mech {

namespace {

// The tag of a snap back's glide, so a new drag can stop it.
constexpr int kSnapBackTag = 0x5A4B;

// The drop test of a held draggable at `p`, in the node's parent space.
bool dropped(const Draggable& item, const zv::Vec2& p) {
    if (item.dropTest) return item.dropTest(p);
    // The width alone decides whether a rectangle was given.
    if (item.dropRect.size.width <= 0)
        return item.target && layout::dropHit(p, item.target->point());
    const float sx = layout::sx(), sy = layout::sy();
    // p is passed as the square's origin, not as its centre.
    const zv::Rect square(p, zv::Size(layout::kDropBox * sx, layout::kDropBox * sy));
    const zv::Rect& r = item.dropRect;
    return square.intersectsRect(
        zv::Rect(r.origin.x * sx, r.origin.y * sy, r.size.width * sx, r.size.height * sy));
}

}  // namespace

// 254 looks like 255 on screen but fails this exact comparison, and so does a fade that ends just
// short of 255.
bool isDraggable(const zv::Node* node) { return node && node->getOpacity() == kDraggable; }

void setDraggable(zv::Node* node, bool draggable) {
    if (node) node->setOpacity(draggable ? kDraggable : kBusy);
}

// find() returns pointers into this vector, so a pointer obtained earlier may not survive an
// add().
size_t DragControl::add(Draggable item) {
    items_.push_back(std::move(item));
    return items_.size() - 1;
}

Draggable* DragControl::find(int type) {
    for (Draggable& item : items_)
        if (item.type == type) return &item;
    return nullptr;
}

void DragControl::setNode(int type, zv::Node* node) {
    if (Draggable* item = find(type)) item->node = node;
}

zv::Vec2 DragControl::toParent(const zv::Node* node, const zv::Vec2& point) const {
    const zv::Node* parent = node ? node->getParent() : nullptr;
    // A node directly in the control's space needs no conversion.
    if (!parent || !space_ || parent == space_) return point;
    return parent->convertToNodeSpace(space_->convertToWorldSpace(point));
}

bool DragControl::begin(const zv::Vec2& point) {
    // Each item is tried through its type, so of two items sharing a type only the first is
    // hit-tested.
    for (const Draggable& item : items_)
        if (begin(item.type, point)) return true;
    return false;
}

bool DragControl::begin(int type, const zv::Vec2& point) {
    Draggable* item = find(type);
    if (!item || !item->node || !dragType_) return false;
    if (item->needsOpacityFlag && !isDraggable(item->node)) return false;
    // The bounding box is in the parent's space, hence the converted point.
    if (!item->node->getBoundingBox().containsPoint(toParent(item->node, point))) return false;
    *dragType_ = type;
    if (item->onPick) item->onPick();
    return true;
}

Draggable* DragControl::held() {
    // A value with no registered item, such as the knife's 100, gives null from find(), so move()
    // and end() leave that drag alone.
    if (!dragType_ || *dragType_ == 0) return nullptr;
    return find(*dragType_);
}

bool DragControl::move(const zv::Vec2& point) {
    Draggable* item = held();
    if (!item || !item->node) return false;
    const zv::Vec2 p = toParent(item->node, point);
    item->node->stopActionByTag(kSnapBackTag);  // taken again while it glided back
    // No grab offset is kept: the node's position becomes the touch itself, the same point the
    // drop test judges.
    item->node->setPosition(p);
    for (zv::Node* f : item->followers)
        if (f) f->setPosition(toParent(f, point));
    if (item->dragZ >= 0) item->node->setLocalZOrder(item->dragZ);
    if (!dropped(*item, p)) return false;
    *dragType_ = 0;
    if (item->onDrop) item->onDrop();
    return true;
}

bool DragControl::end() {
    // After a drop the shared int is already 0, so lifting the finger finds nothing held and does
    // not pull the node back to its rest.
    Draggable* item = held();
    if (!item) return false;
    const zv::Vec2 rest = item->rest.point();
    if (item->node) {
        if (item->snapTime > 0) {
            zv::Action* glide = zv::MoveTo::create(item->snapTime, rest);
            glide->setTag(kSnapBackTag);
            item->node->runAction(glide);
        } else {
            item->node->setPosition(rest);
        }
        if (item->restZ >= 0) item->node->setLocalZOrder(item->restZ);
    }
    for (zv::Node* f : item->followers)
        if (f) f->setPosition(rest);
    *dragType_ = 0;
    if (item->onSnapBack) item->onSnapBack();
    return true;
}

}  // namespace mech
