#pragma once
// A screen's creation table as data, built by one function. Each row names a
// role and says what to make, where and how; buildNodes() creates, scales,
// positions and adds every node in row order and hands them back by role.
//
//   constexpr mech::NodeRow kRows[] = {
//       {.role = "mold", .picture = "Candy_1_mold.png", .at = layout::L(-500, 464).plusD()},
//       {.role = "fill", .picture = "Mode_Flv_%d.png", .number = 1, .parent = "mold",
//        .at = layout::S(115, 180), .kind = mech::NodeKind::BarUp},
//       {.role = "bottle", .picture = "Candy_Botal_1.png", .at = layout::Parked()},
//   };
//   mech::NodeSet nodes = mech::buildNodes(this, kRows);
//   mold_ = nodes.sprite("mold");
//
// Rules, as the screens' tables state them:
// - every node is made at scale (sx, sy) unless the row gives a Scale;
// - `at` is in the parent's space (layout::Pos: L, S, SxRy, Raw or Parked);
// - `parent` is the role of an earlier row; nullptr means the layer given;
// - `count` > 1 makes that many nodes from one row (role index 1..count); the
//   picture's "%d" then take `number` (when not 0) and the index, in order;
// - a missing picture gives the engine's placeholder and a log line naming
//   the role; an unknown parent role is logged and the node goes on the layer.
// Nothing here fails: a table always builds.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/core/mechanics/Layout.h"

namespace zv {
class Node;
class ProgressTimer;
class Sprite;
}  // namespace zv

namespace mech {

enum class NodeKind : uint8_t {
    Sprite,  // a picture
    BarUp,   // a progress reveal of the picture growing upwards, starting at 0 %
    Node,    // an empty node (a group to move together)
    Layer,   // a layer (a 640 x 1136 game layer or board)
};

struct Scale {
    enum class Kind : uint8_t { Screen, Base, Exact };
    Kind kind = Kind::Screen;
    float x = 1, y = 1;
};
// (fx·sx, fy·sy): the default is screen(1).
constexpr Scale screen(float f) { return Scale{Scale::Kind::Screen, f, f}; }
constexpr Scale screen(float fx, float fy) { return Scale{Scale::Kind::Screen, fx, fy}; }
// f × base scale, uniform.
constexpr Scale base(float f = 1) { return Scale{Scale::Kind::Base, f, f}; }
// Exactly (x, y), whatever the screen.
constexpr Scale exact(float x, float y) { return Scale{Scale::Kind::Exact, x, y}; }

struct NodeRow {
    const char* role = "";
    const char* picture = nullptr;  // a file name or a format with %d
    int number = 0;                 // the first %d of the picture
    const char* parent = nullptr;   // role of an earlier row; nullptr: the layer
    layout::Pos at{};
    int z = 0;
    Scale scale{};
    uint8_t opacity = 255;
    bool hidden = false;
    int tag = -1;                   // -1: no tag
    zv::Vec2 anchor{-1, -1};        // negative: the node's default anchor
    float globalZ = 0;
    NodeKind kind = NodeKind::Sprite;
    int count = 1;
    const char* name = nullptr;     // the node's name, for tools; nullptr: none
};

// The nodes of a table by role. Lookups of a role the table does not have
// return nullptr and log a line; index is 1-based for counted rows.
class NodeSet {
public:
    zv::Node* node(std::string_view role, int index = 1) const;
    zv::Sprite* sprite(std::string_view role, int index = 1) const;
    zv::ProgressTimer* bar(std::string_view role, int index = 1) const;
    bool has(std::string_view role) const;
    size_t size() const { return entries_.size(); }

    void add(std::string role, int index, zv::Node* node);

private:
    struct Entry {
        std::string role;
        int index;
        zv::Node* node;
    };
    std::vector<Entry> entries_;
};

// Makes one node as the row says (not yet added anywhere); `index` is the
// counted row's index. Used by buildNodes and by steps that make nodes later.
zv::Node* makeNode(const NodeRow& row, int index = 1);
// The row's scale on the running device.
zv::Vec2 scaleOf(const Scale& scale);

// Builds the table into `layer`.
NodeSet buildNodes(zv::Node* layer, std::span<const NodeRow> rows);

}  // namespace mech
