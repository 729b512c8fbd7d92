/*
 * Builds the gallery's pages and large view from sprites and turns touches and the back key into
 * page turns, openings and departures. The list in entries_ is a snapshot taken by reload;
 * showPage throws away the old page and builds cards from it, and openLarge puts one of them in
 * front. Whatever removes an entry must call reload and then showPage, or the screen keeps the old
 * list. The sprite pointers kept here are plain ones to nodes owned by the scene tree, so they are
 * cleared or nulled when those nodes go.
 */
#include "game/menus/Gallery.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Image.h"
#include "game/core/Globals.h"
#include "game/gallery/GalleryPlaces.h"
#include "game/host/CommanBridge.h"
#include "game/menus/Main_Scrren.h"
#include "game/menus/MenuCommon.h"

using K = Gallery::Layout;
using T = Gallery::Timing;

namespace {

// What stands behind a treat shown large: its recipe's background (by
// Which_Level, as the recipe's first scene has it).
const char* recipeBackground(int recipe) {
    // Indexed directly by recipe number: 1 and 2 give Play_Bg.png, 3 and 4 give Play_Bg_1.png.
    // Slot 0 is the fallback for a number out of range.
    static constexpr const char* kByLevel[] = {"Play_Bg.png", "Play_Bg.png", "Play_Bg.png", "Play_Bg_1.png",
                                               "Play_Bg_1.png"};
    return recipe >= 1 && recipe <= 4 ? kByLevel[recipe] : kByLevel[0];
}

// The box is in the coordinates of the node's parent. Comparing it with a point of this layer
// works because pageNode_ and large_ stay at the layer's origin, unscaled; moving either would
// shift the touch areas off the pictures. A null, hidden or zero-sized node is a miss.
bool hit(const zv::Node* node, const zv::Vec2& point) {
    if (!node || !node->isVisible()) return false;
    const zv::Rect box = node->getBoundingBox();
    return box.size.width > 0.f && box.size.height > 0.f && box.containsPoint(point);
}

// A sprite of a decoded picture; its texture lives as long as the sprite.
zv::Sprite* spriteOf(const zv::Image& image, const std::string& name) {
    zv::Texture2D* texture = zv::Texture2D::createWithPixels(image.getWidth(), image.getHeight(),
                                                             image.premultipliedData());
    return zv::Sprite::createWithTexture(texture, name);
}

// Largest scale that keeps the whole picture in the box without exceeding most: 424 by 212 in a
// box of 212 gives min(0.5, 1, 2) = 0.5. An empty picture gets 1, which avoids dividing by zero.
float fitScale(const zv::Image& image, float width, float height, float most) {
    if (image.isEmpty()) return 1.f;
    return std::min({width / float(image.getWidth()), height / float(image.getHeight()), most});
}

}  // namespace

zv::Scene* Gallery::createScene() {
    zv::Scene* scene = zv::Scene::create();
    if (!scene) return nullptr;
    if (Gallery* layer = create()) scene->addChild(layer);
    return scene;
}

Gallery* Gallery::create() { return zv::createAutoreleased<Gallery>(); }

bool Gallery::init() {
    if (!zv::Layer::init()) return false;
    setName("Gallery");
    zv::EventDispatcher* dispatcher = zv::Director::getInstance()->getEventDispatcher();
    auto* touches = zv::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<zv::Touch*>& list, zv::Event*) {
        if (!list.empty() && list[0]) onTouchBegan(convertTouchToNodeSpace(list[0]));
    };
    touches->onTouchesEnded = [this](const std::vector<zv::Touch*>& list, zv::Event*) {
        if (!list.empty() && list[0]) onTouchEnded(convertTouchToNodeSpace(list[0]));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = zv::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](zv::KeyCode key, zv::Event*) {
        if (key == zv::KeyCode::KEY_BACK) onBackReleased();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    // The order matters: showPage fills pageNode_ and, for an empty gallery, places the hand by
    // back_, both made by buildFrame, and it reads the entries that reload fetches.
    buildFrame();
    reload();
    showPage(0);
    return true;
}

void Gallery::onExit() {
    cards_.clear();
    zv::Layer::onExit();
}

void Gallery::buildFrame() {
    const zv::Size view = layout::visibleSize();
    zv::Sprite* background = zv::Sprite::create(K::kBackground);
    background->setPosition(view.width / 2, view.height / 2);
    addChild(background, 0);
    menu_layout::coverVisibleArea(background);

    // Holds what belongs to one page, so showPage can clear it without touching the background or
    // the back button.
    pageNode_ = zv::Node::create();
    addChild(pageNode_, 1);

    back_ = zv::Sprite::create(K::kBack);
    back_->setName("back");
    back_->setPosition(K::kButtonInset, view.height - K::kButtonInset);
    // Above the large view (100 against 50), so the button can be seen and tapped there too.
    addChild(back_, K::kTopZ);
}

void Gallery::reload() { entries_ = TreatGallery::instance().entries(); }

// Rounds up: 13 entries give (13 + 5) / 6 = 3 pages. An empty gallery counts as one page, which
// keeps the clamp ranges built on this valid.
int Gallery::pageCount() const { return std::max(1, int((entries_.size() + K::kPerPage - 1) / K::kPerPage)); }

// Shrinks cards until one fits both its row and its column, and never enlarges them. In a view of
// 640 by 1136 a row has (1136 - 160 - 130) / 3 = 282 units and a column 320, so the scale is 282 /
// 290, about 0.97.
float Gallery::cardScale() const {
    const zv::Size view = layout::visibleSize();
    const float room = (view.height - K::kGridTop - K::kGridBottom) / K::kRows;
    return std::min(1.f, std::min(room, view.width / K::kColumns) / K::kCardRoom);
}

// Slots run left to right, then down. In a view of 640 by 1136, slot 3 is row 1, column 1: y =
// 1136 - 160 - 282 * 1.5 = 553 and x is about 320 + 146. The column offset shrinks with the cards,
// while the row pitch follows the view's height.
zv::Vec2 Gallery::cardPosition(int slot) const {
    const zv::Size view = layout::visibleSize();
    const float pitch = (view.height - K::kGridTop - K::kGridBottom) / K::kRows;
    const float scale = cardScale();
    const int row = slot / K::kColumns, column = slot % K::kColumns;
    const float x = view.width / 2 + (column == 0 ? -1.f : 1.f) * K::kColumnOffset * scale;
    return {x, view.height - K::kGridTop - pitch * (float(row) + 0.5f)};
}

void Gallery::showPage(int page) {
    pageNode_->removeAllChildren();
    cards_.clear();
    cardEntries_.clear();
    if (entries_.empty()) {
        page_ = 0;
        showEmpty();
        return;
    }
    // The page may have vanished since it was last shown, as when its one treat was deleted;
    // clamping then falls back to the last page left.
    page_ = std::clamp(page, 0, pageCount() - 1);
    const float scale = cardScale();
    const size_t first = size_t(page_) * K::kPerPage;
    bool dropped = false;
    // The limit counts cards made, not entries tried, so an entry that fails to load takes up no
    // slot.
    for (size_t i = first; i < entries_.size() && cardEntries_.size() < size_t(K::kPerPage); ++i) {
        const GalleryEntry& entry = entries_[i];
        zv::Image thumb;
        if (!thumb.initWithImageFile(TreatGallery::fullPath(entry.thumbnail)) || thumb.isEmpty()) {
            TreatGallery::instance().dropDamaged(entry, "thumbnail");
            dropped = true;
            continue;
        }
        const int slot = int(cardEntries_.size());
        const zv::Vec2 at = cardPosition(slot);
        // One shelf per row, made with the row's left card, so rows without cards get none.
        if (slot % K::kColumns == 0) {
            zv::Sprite* shelf = zv::Sprite::create(K::kShelf);
            shelf->setPosition(layout::visibleSize().width / 2, at.y - K::kShelfBelowCard * scale);
            shelf->setScale(scale);
            pageNode_->addChild(shelf, 0);
        }
        zv::Sprite* card = zv::Sprite::create(K::kCard);
        card->setName("treat " + std::to_string(entry.id));
        card->setPosition(at);
        // Cards grow from nothing one after another; slot 5 starts after 0.25 s. At scale 0 the
        // box is empty, so hit refuses a card that has not begun to appear.
        card->setScale(0.f);
        card->runAction(zv::Sequence::create(zv::DelayTime::create(T::kCardStagger * float(slot)),
                                             zv::EaseBackOut::create(zv::ScaleTo::create(T::kCardPop, scale))));
        zv::Sprite* picture = spriteOf(thumb, entry.thumbnail);
        picture->setPosition(K::kCardSide / 2, K::kCardSide / 2 + 3);
        picture->setScale(fitScale(thumb, K::kThumbnailFit, K::kThumbnailFit, 2.f));
        card->addChild(picture);
        pageNode_->addChild(card, 1);
        // Both lists grow together: a card's index in cards_ is also its entry's index in
        // cardEntries_, which openLarge relies on.
        cards_.push_back(card);
        cardEntries_.push_back(entry);
    }
    if (dropped) {
        // A damaged entry is gone: fill its place from the pages after it.
        reload();
        // The cards just built are discarded and the page is made again. This relies on
        // dropDamaged having taken the entry out of what entries() returns, so that each pass has
        // fewer entries to try.
        showPage(page_);
        return;
    }
    const int pages = pageCount();
    if (pages < 2) return;
    // Centres the row of dots: three pages in a view 640 wide put them at 272, 320 and 368.
    const float left = layout::visibleSize().width / 2 - K::kDotPitch * float(pages - 1) / 2;
    for (int p = 0; p < pages; ++p) {
        zv::Sprite* dot = zv::Sprite::create(K::kDot);
        dot->setPosition(left + K::kDotPitch * float(p), K::kDotsY);
        if (p == page_) {
            dot->setScale(K::kDotShown);
            dot->setColor(zv::Color3B{255, 111, 168});
        }
        pageNode_->addChild(dot, 2);
    }
}

void Gallery::showEmpty() {
    const zv::Size view = layout::visibleSize();
    zv::Sprite* shelf = zv::Sprite::create(K::kEmpty);
    shelf->setName("empty shelf");
    shelf->setPosition(view.width / 2, view.height / 2);
    // Shrinks only in views narrower than 580 units, where the width less both margins falls below
    // 460.
    shelf->setScale(std::min(1.f, (view.width - 2 * K::kLargeMargin) / 460.f));
    pageNode_->addChild(shelf, 0);

    // The hand under the back button, finger up at it.
    zv::Sprite* hand = zv::Sprite::create(K::kHand);
    hand->setName("hint hand");
    hand->setPosition(back_->getPositionX() + 6, back_->getPositionY() - 132);
    hand->setVisible(false);
    pageNode_->addChild(hand, 3);
    hand->runAction(zv::Sequence::create(zv::DelayTime::create(T::kHandWait), zv::CallFunc::create([hand] {
                                             hand->setVisible(true);
                                             hand->runAction(
                                                 zv::RepeatForever::create(zv::Blink::create(T::kBlink, 1)));
                                         })));
}

void Gallery::openLarge(int indexOnPage) {
    // A second view is refused while one is open, since large_ can track just one.
    if (indexOnPage < 0 || indexOnPage >= int(cardEntries_.size()) || large_) return;
    const GalleryEntry entry = cardEntries_[size_t(indexOnPage)];
    zv::Image full;
    // On failure large_ is still null, so the player stays on the page, redrawn without the entry.
    if (!full.initWithImageFile(TreatGallery::fullPath(entry.picture)) || full.isEmpty()) {
        TreatGallery::instance().dropDamaged(entry, "picture");
        reload();
        showPage(page_);
        return;
    }
    const zv::Image treat = trimToTreat(full);
    const zv::Size view = layout::visibleSize();
    large_ = zv::Node::create();
    large_->setName("large view");
    addChild(large_, K::kLargeZ);
    // Kept apart from the page's lists, so delete and share act on the treat that was opened.
    largeEntry_ = entry;

    zv::Sprite* background = zv::Sprite::create(recipeBackground(entry.recipe));
    background->setPosition(view.width / 2, view.height / 2);
    large_->addChild(background, 0);
    menu_layout::coverVisibleArea(background);

    zv::Sprite* picture = spriteOf(treat, entry.picture);
    picture->setName("treat");
    const float top = view.height - K::kLargeTop, bottom = K::kLargeBottom;
    picture->setPosition(view.width / 2, (top + bottom) / 2);
    // Fitted by the trimmed size. A treat of 400 by 500 in a view of 640 by 1136 has 520 by 796
    // units of room, giving min(1.3, 1.59, 1.6) = 1.3.
    const float scale = fitScale(treat, view.width - 2 * K::kLargeMargin, top - bottom, K::kLargeMaxScale);
    picture->setScale(scale * 0.6f);
    picture->runAction(zv::EaseBackOut::create(zv::ScaleTo::create(T::kCardPop, scale)));
    large_->addChild(picture, 1);

    delete_ = zv::Sprite::create(K::kDelete);
    delete_->setName("delete");
    delete_->setPosition(K::kButtonInset, K::kButtonInset);
    large_->addChild(delete_, 2);
    share_ = zv::Sprite::create(K::kShare);
    share_->setName("share");
    share_->setPosition(view.width - K::kButtonInset, K::kButtonInset);
    large_->addChild(share_, 2);
}

void Gallery::closeLarge() {
    if (!large_) return;
    large_->removeFromParent();
    large_ = nullptr;
    // Both buttons were children of the removed node; as null pointers they count as misses in
    // hit.
    delete_ = share_ = nullptr;
}

void Gallery::onTouchBegan(const zv::Vec2& point) { touchStart_ = point; }

void Gallery::onTouchEnded(const zv::Vec2& point) {
    if (leaving_) return;
    const float dx = point.x - touchStart_.x;
    // A swipe must be longer than 60 units and more sideways than upright: 80 across and 30 up
    // counts, 80 across and 90 up does not. Moving left goes to the next page. At either end the
    // page stays, and the touch is still used up.
    if (!large_ && std::abs(dx) > K::kSwipe && std::abs(dx) > std::abs(point.y - touchStart_.y)) {
        const int next = std::clamp(page_ + (dx < 0 ? 1 : -1), 0, pageCount() - 1);
        if (next != page_) {
            menu_sounds::play(menu_sounds::kTap);
            showPage(next);
        }
        return;
    }
    if (!layout::isTap(touchStart_, point)) return;
    // Tested before the large view and the cards because the button lies on top of both.
    if (hit(back_, point)) {
        menu_sounds::play(menu_sounds::kTap);
        back_->runAction(layout::bounce(1.f));
        onBackReleased();
        return;
    }
    if (large_) {
        if (hit(delete_, point)) deleteShown();
        else if (hit(share_, point)) shareShown();
        // Returns even on a miss, so a tap never reaches the cards hidden behind the large view.
        return;
    }
    for (size_t i = 0; i < cards_.size(); ++i) {
        if (!hit(cards_[i], point)) continue;
        menu_sounds::play(menu_sounds::kTap);
        openLarge(int(i));
        return;
    }
}

void Gallery::onBackReleased() {
    if (large_) closeLarge();
    else leave();
}

void Gallery::leave() {
    if (leaving_) return;
    // Set before the fade starts, so further touches are ignored and a second back press cannot
    // replace the scene again.
    leaving_ = true;
    if (zv::Scene* menu = Main_Scrren::createScene()) zv::Director::getInstance()->replaceScene(menu, T::kFade);
}

void Gallery::deleteShown() {
    menu_sounds::play(menu_sounds::kTap);
    const int64_t id = largeEntry_.id;
    // The answer comes through a callback, so the reference keeps the gallery alive until then,
    // and the copied id fixes which treat is meant.
    zv::RefPtr<Gallery> self(this);
    askGrownUpFor(GrownUpAction::DeleteTreat, [self, id] {
        if (!self->getParent()) return;  // the gallery was left meanwhile
        TreatGallery::instance().remove(id);
        self->closeLarge();
        self->reload();
        // With seven treats, deleting the one on the second page leaves a single page, and
        // showPage clamps to it.
        self->showPage(self->page_);
    });
}

void Gallery::shareShown() {
    menu_sounds::play(menu_sounds::kTap);
    if (isShareRunning) return;
    const std::string path = TreatGallery::fullPath(largeEntry_.picture);
    // Captures just the path, so the callback does not depend on the gallery still existing. The
    // flag is raised inside it, not while the question is being asked.
    askGrownUpFor(GrownUpAction::ShareTreat, [path] {
        isShareRunning = true;
        CommanBridge::getInstance()->openShareSheet(path.c_str(), gatePlaceOf(GrownUpAction::ShareTreat));
    });
}
