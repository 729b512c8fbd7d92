#pragma once
// The sliding item panel of the recipe scenes: a panel sprite holding a
// horizontal scroll view whose content is a row of item sprites, each with an
// optional video badge. Items are chosen by a tap inside the scroll window; the
// tap point minus the content offset is tested against each item's box.
//
// Scenes describe their panel with an ItemPanelLayout (constexpr, next to the
// scene) and keep the built ItemPanel as a member; its node pointers belong to
// the scene's tree.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/core/ItemLocks.h"

namespace zv {
class Node;
class ScrollView;
class Sprite;
}  // namespace zv

struct ItemPanelLayout {
    const char* panelPicture;      // "HM_panel.png"
    const char* widePanelPicture;  // used when isPad and it fits the screen; nullptr: the same picture
    zv::Vec2 scrollPosition;       // lower-left corner of the scroll view in the panel
    // View size: (640·rx, viewHeight) when fullWidthView, else (panel width −
    // 40, panel height).
    bool fullWidthView;
    float viewHeight;
    const char* itemFormat;        // "Candy_Botal_%d.png", numbered from 1
    int itemCount;
    float firstX;                  // x of item 1, times rx
    float gap;                     // next x = x + unscaled width + gap
    float itemY;
    float itemScale;               // on top of (sx, sy)
    float contentTrim;             // content width = end x − contentTrim
    bool firstXTimesRx = true;     // false: firstX is a plain x in the content (the fruit panel)
};

class ItemPanel {
public:
    ItemPanel() = default;

    // Builds the panel into `parent` at `position` (z 0) with its row of items.
    // `locks` (may be null) gives the key of each item's badge, with `lockGroup`
    // for grouped keys. The content starts scrolled to its end.
    static ItemPanel build(const ItemPanelLayout& layout, zv::Node* parent, const zv::Vec2& position,
                           const LockKeyScheme* locks = nullptr, int lockGroup = 0);
    // The same row in a panel sprite that already exists, for panels that hold
    // several rows and swap them (the layered mold's fruit, flower and candy rows).
    static ItemPanel buildInPanel(const ItemPanelLayout& layout, zv::Sprite* panel,
                                  const LockKeyScheme* locks = nullptr, int lockGroup = 0);

    bool isBuilt() const { return panel_ != nullptr; }
    zv::Sprite* panel() const { return panel_; }
    // How far right a panel placed as the screen's centre must move so its
    // left edge (and its scroll window's) stays on the screen's: half of what
    // the wide (tablet) picture is wider than 640; 0 on phones. The wide
    // picture is only chosen where it fits, so the moved panel is wholly on
    // the screen on every width; the phone picture shown in its place on a
    // narrower wide screen moves to the screen's middle.
    float wideShift() const;
    // A panel picture of this width (unscaled) fits the visible width.
    static bool fitsTheScreen(float pictureWidth);
    zv::ScrollView* scrollView() const { return scroll_; }
    int itemCount() const { return static_cast<int>(items_.size()); }
    // Items and badges by number, 1-based; nullptr out of range (or no badge).
    zv::Sprite* item(int number) const;
    zv::Sprite* badge(int number) const;
    // The badge is showing: the item is locked.
    bool isLocked(int number) const;

    // The scroll window (view rectangle in the panel) holds the world point.
    bool windowContains(const zv::Vec2& worldPoint) const;
    // Numbers of the items whose boxes hold the world point, in row order.
    std::vector<int> itemsAt(const zv::Vec2& worldPoint) const;

    // The content offset of the row's end, (−(content width − view width), 0).
    zv::Vec2 endOffset() const;
    // Jumps to the end, waits `delay` and slides to (0, 0) over `duration`.
    void runOpeningScroll(float delay, float duration);

    // End x after the last item (the row's layout, for tests and scenes).
    float rowEndX() const { return endX_; }

private:
    // `narrowed`: the phone picture stands in for a wide one that did not fit.
    static ItemPanel buildRow(const ItemPanelLayout& layout, zv::Sprite* panel, const LockKeyScheme* locks,
                              int lockGroup, bool narrowed);

    zv::Sprite* panel_ = nullptr;
    zv::ScrollView* scroll_ = nullptr;
    bool narrowed_ = false;
    std::vector<zv::Sprite*> items_;
    std::vector<zv::Sprite*> badges_;
    float endX_ = 0.f;
};
