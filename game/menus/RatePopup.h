#pragma once
// The rate-us popup: one to five stars; four or five offer the store page,
// one to three a mail to the makers; a close button dismisses it. Opened by
// CommanBridge::showReviewPopUp() on the running scene (z 5000, name
// "RatePopup"); while it exists isReviewRunning is true.

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace zv {
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace zv

class RatePopup : public zv::Layer {
public:
    struct Layout {
        static constexpr const char* kDimmer = "RP_BG.png";
        static constexpr float kDimmerX = 320, kDimmerY = 568;
        static constexpr int kDimmerOpacity = 150;
        static constexpr const char* kPanel = "RP_Back_Panel.png";
        static constexpr const char* kTitle = "RP_Rate_Us.png";
        static constexpr float kTitleX = 0.5f, kTitleY = 0.83f;   // of the panel size
        static constexpr const char* kClose = "Rate_Close_Button.png";
        static constexpr float kCloseX = 537, kCloseY = 368;       // unscaled, in the panel
        static constexpr const char* kStarOff = "RP_Star_Off.png";
        static constexpr const char* kStarOn = "RP_Star_On.png";
        static constexpr int kStars = 5;
        static constexpr float kStarX = 93, kStarStep = 99, kStarY = 0.55f;
        static constexpr float kLitX = 0.5f, kLitY = 0.49f;        // of the star size
        static constexpr int kStarTagBase = 100;                   // star i: 100 + i
        static constexpr const char* kContact = "RP_Contect.png";
        static constexpr const char* kRate = "RP_Rate.png";
        static constexpr float kButtonX = 0.5f, kButtonY = 0.25f;  // of the panel size
        static constexpr int kContactTag = 201, kRateTag = 202;
        static constexpr int kRateFrom = 4;  // this many stars or more offer the store
    };
    static constexpr float kSquashStep = 0.2f;

    static RatePopup* create();
    bool init() override;
    const char* getTypeName() const override { return "RatePopup"; }

    // The first touch of an event, in the world (the scene's space).
    void onTouchBegan(const zv::Vec2& worldPoint);

    int rating() const { return rating_; }
    zv::MenuItemImage* dimmer() const { return dimmer_; }
    zv::Sprite* panel() const { return panel_; }
    zv::Sprite* title() const { return title_; }
    zv::Sprite* closeButton() const { return close_; }
    zv::MenuItemImage* star(int i) const { return (i >= 1 && i <= 5) ? stars_[i - 1] : nullptr; }
    zv::Sprite* litStar(int i) const { return (i >= 1 && i <= 5) ? lit_[i - 1] : nullptr; }
    zv::MenuItemImage* contactButton() const { return contact_; }
    zv::MenuItemImage* rateButton() const { return rate_; }

private:
    void chooseRating(int stars);
    // The node can be pressed at `point` (in the panel): shown, not squashing,
    // a box that is not empty, and the point inside it.
    static bool pressable(const zv::Node* node, const zv::Vec2& point);

    zv::Menu* menu_ = nullptr;
    zv::MenuItemImage* dimmer_ = nullptr;
    zv::Sprite* panel_ = nullptr;
    zv::Sprite* title_ = nullptr;
    zv::Sprite* close_ = nullptr;
    zv::MenuItemImage* stars_[5] = {};
    zv::Sprite* lit_[5] = {};
    zv::MenuItemImage* contact_ = nullptr;
    zv::MenuItemImage* rate_ = nullptr;
    int rating_ = 0;
};
