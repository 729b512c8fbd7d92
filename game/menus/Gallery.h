#pragma once
// The treat gallery: every treat the child finished, newest first, as large
// thumbnails on shelves, a page of six at a time; a swipe turns the page. A
// tap shows the treat large in front of its recipe's background. The back
// button or the back key closes the large view, else returns to the main menu.
// An empty gallery shows an empty shelf and the hint hand at the way back.
// Wordless. Delete and share, in the large view, are for grown-ups
// (askGrownUpFor). Only the shown page's thumbnails are decoded.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/gallery/TreatGallery.h"

namespace zv {
class Node;
class Scene;
class Sprite;
}  // namespace zv

class Gallery : public zv::Layer {
public:
    struct Layout {
        static constexpr const char* kBackground = "mainscreen_Background.png";
        static constexpr const char* kBack = "Gallery_Back.png";
        static constexpr const char* kCard = "Gallery_Frame.png";
        static constexpr const char* kShelf = "Gallery_Shelf.png";
        static constexpr const char* kEmpty = "Gallery_Empty.png";
        static constexpr const char* kDot = "Gallery_Dot.png";
        static constexpr const char* kDelete = "Gallery_Delete.png";
        static constexpr const char* kShare = "Gallery_Share.png";
        static constexpr const char* kHand = "hand_Indication.png";
        static constexpr int kColumns = 2, kRows = 3, kPerPage = kColumns * kRows;
        // Design units from the visible area's edges and centre.
        static constexpr float kButtonInset = 74;      // centre of a corner button from its edges
        static constexpr float kColumnOffset = 150;    // card centres from the middle
        static constexpr float kGridTop = 160, kGridBottom = 130;
        static constexpr float kCardSide = 264, kCardRoom = 290;  // the card, and the room it needs
        static constexpr float kThumbnailFit = 212;    // the thumbnail's box on a card of full size
        static constexpr float kShelfBelowCard = 136;
        static constexpr float kDotsY = 70, kDotPitch = 48, kDotShown = 1.4f;
        static constexpr float kLargeMargin = 60, kLargeTop = 170, kLargeBottom = 170;
        static constexpr float kLargeMaxScale = 1.6f;
        static constexpr float kSwipe = 60;             // a longer sideways move turns the page
        static constexpr int kLargeZ = 50, kTopZ = 100;
    };
    struct Timing {
        static constexpr float kFade = 0.5f;
        static constexpr float kCardPop = 0.25f, kCardStagger = 0.05f;
        static constexpr float kHandWait = 1.0f, kBlink = 1.0f;
    };

    static zv::Scene* createScene();
    static Gallery* create();
    bool init() override;
    void onExit() override;
    const char* getTypeName() const override { return "Gallery"; }

    // Input (the listeners call these; tests too).
    void onTouchBegan(const zv::Vec2& point);
    void onTouchEnded(const zv::Vec2& point);
    void onBackReleased();

    // State, for tests and tools.
    int page() const { return page_; }
    int pageCount() const;
    const std::vector<GalleryEntry>& shownEntries() const { return entries_; }
    bool isLargeOpen() const { return large_ != nullptr; }
    const GalleryEntry* largeEntry() const { return isLargeOpen() ? &largeEntry_ : nullptr; }
    // The cards of the page shown, in order (newest first).
    const std::vector<zv::Sprite*>& cards() const { return cards_; }
    zv::Sprite* backButton() const { return back_; }

    void showPage(int page);
    void openLarge(int indexOnPage);
    void closeLarge();

private:
    void buildFrame();
    void reload();
    void showEmpty();
    void leave();
    void deleteShown();
    void shareShown();
    zv::Vec2 cardPosition(int slot) const;
    float cardScale() const;

    std::vector<GalleryEntry> entries_;
    std::vector<zv::Sprite*> cards_;
    std::vector<GalleryEntry> cardEntries_;
    zv::Node* pageNode_ = nullptr;
    zv::Node* large_ = nullptr;
    GalleryEntry largeEntry_;
    zv::Sprite* back_ = nullptr;
    zv::Sprite* delete_ = nullptr;
    zv::Sprite* share_ = nullptr;
    int page_ = 0;
    zv::Vec2 touchStart_;
    bool leaving_ = false;
};
