#pragma once
// Drag to a target: what the current touch drives (`Drag_Type`), the
// draggable-at-opacity-255 flag, the node following the finger, the drop test
// on every move and the snap back when the finger lifts without a drop.
//
// A screen keeps its own `int Drag_Type` (0: nothing) and hands it to the
// control, which shares it with the knife of the cutting mechanic (100).
// It registers its draggables once, then routes its touch hooks:
//
//   drag_ = mech::DragControl(Drag_Type, this);
//   drag_.add({.type = 2, .node = bowl, .rest = layout::L(488, 630), .restZ = 2,
//              .target = layout::L(316, 556), .dragZ = 10,
//              .onDrop = [this] { pourBowl(); }});
//   touchBegan: if (drag_.begin(point)) return;      // or begin(2, point)
//   touchMoved: drag_.move(point);
//   touchEnded: drag_.end();
//
// Points given to the control are in `space` (the scene layer, as the frame's
// touch hooks give them); the node, the rest point and the target are in the
// node's parent space, so a draggable on a game layer or board works alike.
// A drop sets Drag_Type to 0 first and then calls onDrop, which usually marks
// the node busy (opacity 254) and starts its timeline.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/core/mechanics/Layout.h"

namespace zv {
class Node;
}

namespace mech {

inline constexpr uint8_t kDraggable = 255;
inline constexpr uint8_t kBusy = 254;
// A draggable object accepts a drag only at opacity exactly 255.
bool isDraggable(const zv::Node* node);
void setDraggable(zv::Node* node, bool draggable);

struct Draggable {
    int type = 0;                       // the Drag_Type it sets; not 0 or 100
    zv::Node* node = nullptr;           // hit-tested and moved
    std::vector<zv::Node*> followers{}; // moved with it (a glass front, a mold front)
    layout::Pos rest{};                 // snap-back point
    int restZ = -1;                     // z on snap back; -1: unchanged
    std::optional<layout::Pos> target{};  // drop test "at P"; none: dragged only (a brush)
    // A drop test of the screen's own (the chocolate scene's held treat over
    // the bowl), given the node's new place in its parent; it replaces the
    // test at `target` and `dropRect`. Empty: those tests.
    std::function<bool(const zv::Vec2& at)> dropTest{};
    int dragZ = -1;                     // z while dragged (set on every move); -1: unchanged
    bool needsOpacityFlag = true;       // only at opacity 255 (false: always draggable)
    std::function<void()> onPick{};     // at the touch that picks it up
    std::function<void()> onDrop{};     // the drop test succeeded
    std::function<void()> onSnapBack{}; // let go without a drop
    // A drop rectangle (x, y, w, h in plain units of the parent) used instead
    // of `target`: the drop test asks whether the 50 × 50 square at the touch
    // overlaps it. Empty: the test stays at `target`.
    zv::Rect dropRect{};
    // The snap back glides to `rest` over this many seconds; 0: put there at once.
    float snapTime = 0;
};

class DragControl {
public:
    DragControl() = default;
    DragControl(int& dragType, zv::Node* space) : dragType_(&dragType), space_(space) {}

    // Registers a draggable; returns its index.
    size_t add(Draggable item);
    Draggable* find(int type);
    // A draggable made anew (each bowl of a row of bowls) takes the old one's place.
    void setNode(int type, zv::Node* node);

    // A touch began at `point`: the first registered draggable (or the one of
    // `type`) that contains it and may be dragged sets Drag_Type. True if one did.
    bool begin(const zv::Vec2& point);
    bool begin(int type, const zv::Vec2& point);
    // A move while a draggable is held: it (and its followers) go to the touch,
    // then the drop test runs. True when this move dropped it.
    bool move(const zv::Vec2& point);
    // The finger lifted: a held draggable snaps back to its rest. True if one did.
    bool end();

    int dragType() const { return dragType_ ? *dragType_ : 0; }
    // The touch in the node's parent space.
    zv::Vec2 toParent(const zv::Node* node, const zv::Vec2& point) const;

private:
    Draggable* held();

    int* dragType_ = nullptr;
    zv::Node* space_ = nullptr;
    std::vector<Draggable> items_;
};

}  // namespace mech
