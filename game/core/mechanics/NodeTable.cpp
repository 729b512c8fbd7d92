/*
 * Turns table rows into engine nodes and keeps them findable by role. For each row buildNodes
 * resolves the parent among the nodes made so far, calls makeNode once per copy, attaches the
 * result and records it in the NodeSet. This is why a parent row has to come before its children.
 * The set stores plain pointers and does not keep the nodes alive, so it must not be used after
 * they are destroyed.
 */
#include "game/core/mechanics/NodeTable.h"

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/core/mechanics/Pictures.h"

namespace mech {

namespace {

// With number 2 and index 3, a counted row fills "A_%d_%d.png" to A_2_3.png; with number 0,
// "A_%d.png" becomes A_3.png. A single row passes its number even when it is 0.
std::string pictureOf(const NodeRow& row, int index) {
    if (!row.picture) return {};
    if (row.count <= 1) return picture(row.picture, {row.number});
    return row.number != 0 ? picture(row.picture, {row.number, index}) : picture(row.picture, {index});
}

}  // namespace

// With sx 1.2 and sy 1, a Screen scale of 0.5 gives (0.6, 0.5) and a Base one (0.55, 0.55).
zv::Vec2 scaleOf(const Scale& scale) {
    switch (scale.kind) {
        case Scale::Kind::Screen: return zv::Vec2(scale.x * layout::sx(), scale.y * layout::sy());
        case Scale::Kind::Base: return zv::Vec2(scale.x * layout::baseScale(), scale.y * layout::baseScale());
        case Scale::Kind::Exact: return zv::Vec2(scale.x, scale.y);
    }
    return zv::Vec2(1, 1);
}

zv::Node* makeNode(const NodeRow& row, int index) {
    zv::Node* node = nullptr;
    const std::string file = pictureOf(row, index);
    switch (row.kind) {
        case NodeKind::Sprite: node = zv::Sprite::create(file); break;
        case NodeKind::BarUp: {
            auto* bar = zv::ProgressTimer::create(zv::Sprite::create(file));
            if (bar) {
                bar->setType(zv::ProgressTimer::Type::BAR);
                // The midpoint fixes the lower edge and the change rate lets only the height vary,
                // so the picture shows at full width from the bottom up.
                bar->setMidpoint(zv::Vec2(0, 0));
                bar->setBarChangeRate(zv::Vec2(0, 1));
                bar->setPercentage(0);
            }
            node = bar;
            break;
        }
        case NodeKind::Node: node = zv::Node::create(); break;
        case NodeKind::Layer: node = zv::Layer::create(); break;
    }
    if (!node) {
        ZV_LOG_ERROR("node table: could not make \"%s\"; an empty node stands in", row.role);
        node = zv::Node::create();
    }
    if (auto* sprite = dynamic_cast<zv::Sprite*>(node); sprite && sprite->isPlaceholder())
        ZV_LOG_WARN("node table: \"%s\" has no picture \"%s\"; the placeholder stands in", row.role, file.c_str());
    if (auto* bar = dynamic_cast<zv::ProgressTimer*>(node);
        bar && bar->getSprite() && bar->getSprite()->isPlaceholder())
        ZV_LOG_WARN("node table: \"%s\" has no picture \"%s\"; the placeholder stands in", row.role, file.c_str());

    if (row.anchor.x >= 0.f && row.anchor.y >= 0.f) node->setAnchorPoint(row.anchor);
    const zv::Vec2 s = scaleOf(row.scale);
    node->setScale(s.x, s.y);
    node->setPosition(row.at.point());
    if (row.opacity != 255) node->setOpacity(row.opacity);
    if (row.hidden) node->setVisible(false);
    if (row.tag != -1) node->setTag(row.tag);
    if (row.globalZ != 0.f) node->setGlobalZOrder(row.globalZ);
    if (row.name) node->setName(row.name);
    return node;
}

NodeSet buildNodes(zv::Node* layer, std::span<const NodeRow> rows) {
    NodeSet set;
    for (const NodeRow& row : rows) {
        zv::Node* parent = layer;
        if (row.parent) {
            // has() goes first to avoid a second log line from node(). The lookup uses index 1, so
            // children of a counted row go on its first copy.
            parent = set.has(row.parent) ? set.node(row.parent) : nullptr;
            if (!parent) {
                ZV_LOG_WARN("node table: \"%s\" names the parent \"%s\", which no earlier row makes; it goes on the layer",
                            row.role, row.parent);
                parent = layer;
            }
        }
        const int count = row.count > 1 ? row.count : 1;
        for (int k = 1; k <= count; ++k) {
            zv::Node* node = makeNode(row, k);
            if (parent) parent->addChild(node, row.z);
            set.add(row.role ? row.role : "", k, node);
        }
    }
    return set;
}

void NodeSet::add(std::string role, int index, zv::Node* node) {
    entries_.push_back(Entry{std::move(role), index, node});
}

bool NodeSet::has(std::string_view role) const {
    for (const Entry& e : entries_)
        if (e.role == role) return true;
    return false;
}

// When two rows share a role and index, the earlier one is found.
zv::Node* NodeSet::node(std::string_view role, int index) const {
    for (const Entry& e : entries_)
        if (e.role == role && e.index == index) return e.node;
    ZV_LOG_WARN("node table: no node \"%.*s\" %d", int(role.size()), role.data(), index);
    return nullptr;
}

// Null also comes back, without a log line, when the node exists but is not a sprite.
zv::Sprite* NodeSet::sprite(std::string_view role, int index) const {
    return dynamic_cast<zv::Sprite*>(node(role, index));
}

zv::ProgressTimer* NodeSet::bar(std::string_view role, int index) const {
    return dynamic_cast<zv::ProgressTimer*>(node(role, index));
}

}  // namespace mech
