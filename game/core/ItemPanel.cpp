/*
 * Builds a row of item sprites inside a horizontal scroll view on a panel sprite, and turns touch
 * points into 1-based item numbers. The two public builders differ in where the panel sprite comes
 * from; both end in buildRow, which fills the item and badge lists in step so that one number
 * serves both. The queries afterwards read the live nodes (position, visibility, content offset),
 * so their answers follow scrolling and unlocking. The object holds plain pointers to nodes of the
 * scene's tree and must not be used once those nodes are gone.
 */
#include "game/core/ItemPanel.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "game/core/Globals.h"
#include "game/core/RecipeFrame.h"

namespace {

constexpr float kBadgeScale = 0.7f;

// The format must take exactly one int: "Candy_Botal_%d.png" with 3 gives "Candy_Botal_3.png". A
// name longer than 255 characters is cut off.
std::string numbered(const char* format, int n) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

}  // namespace

ItemPanel ItemPanel::build(const ItemPanelLayout& layout, zv::Node* parent, const zv::Vec2& position,
                           const LockKeyScheme* locks, int lockGroup) {
    using namespace layout;
    // The early returns hand back an empty panel, so callers can tell failure by isBuilt().
    ItemPanel p;
    if (!parent) return p;

    // The wide (tablet) picture only where it fits: on a view narrower than it
    // (320x480 and 1200x1920 show 710-757 units) it would lose its right end
    // and last item, so the phone picture, which always fits, is shown there.
    zv::Sprite* panel = nullptr;
    // Set only when the wide picture loaded but did not fit. A wide picture that fails to load
    // also falls back to the phone one, but leaves this false.
    bool narrowed = false;
    if (isPad && layout.widePanelPicture) {
        panel = zv::Sprite::create(layout.widePanelPicture);
        if (panel && !fitsTheScreen(panel->getContentSize().width)) {
            panel = nullptr;
            narrowed = true;
        }
    }
    if (!panel) panel = zv::Sprite::create(layout.panelPicture);
    if (!panel) return p;
    panel->setScale(sx(), sy());
    panel->setPosition(position);
    parent->addChild(panel, 0);
    ItemPanel built = buildRow(layout, panel, locks, lockGroup, narrowed);
    // buildRow returns a fresh object, so the flag has to be stored on that result for wideShift
    // to see it.
    built.narrowed_ = narrowed;
    return built;
}

ItemPanel ItemPanel::buildInPanel(const ItemPanelLayout& layout, zv::Sprite* panel, const LockKeyScheme* locks,
                                  int lockGroup) {
    return buildRow(layout, panel, locks, lockGroup, false);
}

ItemPanel ItemPanel::buildRow(const ItemPanelLayout& layout, zv::Sprite* panel, const LockKeyScheme* locks,
                              int lockGroup, bool narrowed) {
    using namespace layout;
    ItemPanel p;
    if (!panel) return p;
    p.panel_ = panel;

    const zv::Size panelSize = p.panel_->getContentSize();
    // A full-width window spans the screen; in the phone picture shown in
    // place of a wide one it keeps to the picture, so no item shows beyond it.
    const float fullWidth = narrowed ? std::min(640.f * rx(), panelSize.width * sx()) : 640.f * rx();
    // Without the full-width option a 640-unit panel gets a 600-unit window.
    const zv::Size view = layout.fullWidthView ? zv::Size(fullWidth, layout.viewHeight)
                                             : zv::Size(panelSize.width - 40.f, panelSize.height);
    p.scroll_ = zv::ScrollView::create(view);
    if (!p.scroll_) {
        // Clearing the pointer makes isBuilt() report the failure.
        p.panel_ = nullptr;
        return p;
    }
    p.scroll_->setDirection(zv::ScrollView::Direction::HORIZONTAL);
    p.scroll_->setScale(baseScale());
    p.scroll_->setPosition(zv::Vec2(layout.scrollPosition.x * sx(), layout.scrollPosition.y * sy()));
    p.panel_->addChild(p.scroll_);

    // Items stand in a row: each next one starts one unscaled width plus the gap on.
    float x = layout.firstXTimesRx ? layout.firstX * rx() : layout.firstX;
    float firstHeight = 0.f;
    for (int i = 1; i <= layout.itemCount; ++i) {
        zv::Sprite* item = zv::Sprite::create(numbered(layout.itemFormat, i));
        // The row ends at the first picture that cannot be made, so numbers stay without gaps and
        // itemCount() may be lower than the layout's count.
        if (!item) break;
        item->setScale(sx() * layout.itemScale, sy() * layout.itemScale);
        item->setPosition(x, layout.itemY * sy());
        p.scroll_->addChild(item);
        p.items_.push_back(item);
        if (i == 1) firstHeight = item->getContentSize().height;

        zv::Sprite* badge = nullptr;
        if (locks) {
            badge = zv::Sprite::create("video_Btn.png");
            if (badge) {
                const zv::Size s = item->getContentSize();
                // The badge is a child of the item, so its centre is given in the item's unscaled
                // size and it scrolls and scales with the item.
                badge->setPosition(s.width * 0.5f, s.height * 0.5f);
                badge->setScale(kBadgeScale);
                badge->setVisible(isItemLocked(*locks, lockGroup, i));
                item->addChild(badge);
            }
        }
        // A missing badge is stored as null, which keeps badge number n beside item number n.
        p.badges_.push_back(badge);
        // With an item at 100, a width of 120 and a gap of 20, the next item goes to 240.
        x += item->getContentSize().width + layout.gap;
    }
    p.endX_ = x;
    p.scroll_->setContentSize(zv::Size(x - layout.contentTrim, firstHeight));
    // Needs the content size set just above: content 1400 wide in a 640 view gives an offset of
    // -760.
    p.scroll_->setContentOffset(p.endOffset());
    return p;
}

zv::Sprite* ItemPanel::item(int number) const {
    if (number < 1 || number > itemCount()) return nullptr;
    return items_[size_t(number - 1)];
}

zv::Sprite* ItemPanel::badge(int number) const {
    if (number < 1 || number > static_cast<int>(badges_.size())) return nullptr;
    return badges_[size_t(number - 1)];
}

bool ItemPanel::isLocked(int number) const {
    // Reads the badge's visibility, not the stored key, so hiding the badge is what unlocks the
    // item here.
    const zv::Sprite* b = badge(number);
    return b && b->isVisible();
}

bool ItemPanel::windowContains(const zv::Vec2& worldPoint) const {
    if (!panel_ || !scroll_) return false;
    const zv::Vec2 inPanel = panel_->convertToNodeSpace(worldPoint);
    const zv::Rect window(scroll_->getPosition(), scroll_->getViewSize());
    return window.containsPoint(inPanel);
}

// Does not test the scroll window, so items scrolled out of view can match too; windowContains
// answers that part. With an offset of -760, a point at x 100 in the view is x 860 in the content.
// Overlapping boxes each add their number.
std::vector<int> ItemPanel::itemsAt(const zv::Vec2& worldPoint) const {
    std::vector<int> hits;
    if (!scroll_) return hits;
    // The point in the scroll view, minus the content offset: the content's own space.
    const zv::Vec2 inContent = scroll_->convertToNodeSpace(worldPoint) - scroll_->getContentOffset();
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->getBoundingBox().containsPoint(inContent)) hits.push_back(int(i) + 1);
    return hits;
}

zv::Vec2 ItemPanel::endOffset() const {
    if (!scroll_) return zv::Vec2::ZERO;
    return zv::Vec2(-(scroll_->getContentSize().width - scroll_->getViewSize().width), 0.f);
}

void ItemPanel::runOpeningScroll(float delay, float duration) {
    if (!scroll_) return;
    scroll_->setContentOffset(endOffset());
    // The callback captures the view, not this, because an ItemPanel is returned by value and may
    // be moved or copied before the delay ends.
    zv::ScrollView* view = scroll_;
    if (delay <= 0.f) {
        view->setContentOffsetInDuration(zv::Vec2::ZERO, duration);
        return;
    }
    view->runAction(zv::Sequence::create(
        zv::DelayTime::create(delay),
        zv::CallFunc::create([view, duration] { view->setContentOffsetInDuration(zv::Vec2::ZERO, duration); }),
        nullptr));
}

bool ItemPanel::fitsTheScreen(float pictureWidth) {
    // Half a unit of slack keeps rounding in the scale from rejecting a picture that exactly fills
    // the width.
    return pictureWidth * layout::sx() <= ViewResolutionSize.width + 0.5f;
}

float ItemPanel::wideShift() const {
    if (!panel_) return 0.f;
    // The phone picture in place of the wide one: centred on the wider screen.
    const float width = panel_->getContentSize().width * layout::sx();
    // At scale 1, a 640 picture on a 740 screen moves 50 to the right; the lower bound of 0
    // prevents a shift to the left.
    if (narrowed_) return std::max(0.f, (ViewResolutionSize.width - width) * 0.5f);
    // At scale 1, a 768 picture has 128 extra units and moves by 64.
    const float extra = panel_->getContentSize().width - 640.f;
    return extra > 0.f ? extra * 0.5f * layout::sx() : 0.f;
}
