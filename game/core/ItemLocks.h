#pragma once
// Item locks and the reward-video popup, written once for every recipe scene
// with lockable items.
//
// A lockable item wears a "video_Btn.png" badge while its persisted bool key is
// true. Tapping it makes it the scene's pending item and opens the popup; the
// watch button starts a rewarded video through AdNetwork and a per-frame poll
// of AdNetwork::rewardResult; a reward clears the key and hides the badge. The
// item is not chosen by the reward: the player taps it again.
//
// What differs between scenes is data: the key format and how the scene's
// pending number maps onto the key (LockKeyScheme). Candy_View_4 stores its
// sticks as 0..9 but keys them 1..10; Candy_View_3 keeps three schemes (one per
// panel) and says with each offer which one applies; Decoration keys by
// (tab, item).

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/core/StoreKeys.h"

namespace zv {
class LayerColor;
class Layer;
class Node;
class ScrollView;
class Sprite;
}  // namespace zv

// The touch gate of the scene a lock family lives in (the recipe frame's).
class TouchGate {
public:
    virtual void set_touch_on() = 0;
    virtual void set_touch_off() = 0;
    // Opens the gate after `delay` seconds, replacing a pending opening.
    virtual void scheduleTouchOn(float delay) = 0;

protected:
    ~TouchGate() = default;
};

// How a scene's pending item number becomes a persisted lock key.
struct LockKeyScheme {
    const char* format;  // "Candy_Spray_Ad_%d" or, grouped, "Decoration_%d_%d"
    int keyOffset;       // key number = pending item + keyOffset
    bool grouped;        // the key carries a group (tab, layer) before the number

    // The key of a pending item (group ignored unless grouped).
    std::string keyFor(int group, int pending) const;
    // The pending item that stands for item number `item` (1-based) of a panel.
    int pendingForItem(int item) const { return item - keyOffset; }
    // Key of the panel item numbered `item` (1-based).
    std::string keyForItem(int group, int item) const { return keyFor(group, pendingForItem(item)); }
};

// The lock schemes of the recipe scenes (one row per scene member of the family).
namespace lock_schemes {
// Candy_View_1, and the flavour bottles of Candy_View_3: bottles 1..12.
inline constexpr LockKeyScheme kFlavourBottle{Keys::Candy_Spray_Ad_fmt, 0, false};
// Frute_View: fruits 1..10.
inline constexpr LockKeyScheme kFruit{Keys::Frute_Ad_fmt, 0, false};
// Coco_Layer: chocolates 1..10.
inline constexpr LockKeyScheme kChocolate{Keys::Choco_Ad_fmt, 0, false};
// Candy_View_3: sticks 1..10.
inline constexpr LockKeyScheme kStick{Keys::Stick_Ad_fmt, 0, false};
// Candy_View_4: sticks stored as 0..9, keyed 1..10.
inline constexpr LockKeyScheme kGlassStick{Keys::Stick_Ad_fmt, 1, false};
// Candy_View_3: group 1..3 (one per layer), item 1..10.
inline constexpr LockKeyScheme kFlower{Keys::Flower_fmt, 0, true};
// Decoration: (tab, item).
inline constexpr LockKeyScheme kSticker{Keys::Decoration_fmt, 0, true};
}  // namespace lock_schemes

// True when the item's lock key says locked (a missing key reads unlocked).
bool isItemLocked(const LockKeyScheme& scheme, int group, int item);

// Popup layout, in plain design units inside the popup layer.
struct VideoPopupLayout {
    static constexpr int kZ = 250;
    static constexpr unsigned char kDimmerAlpha = 170;
    static constexpr float kPanelX = 320, kPanelY = 568;
    static constexpr float kCloseX = 450, kCloseY = 440;
    static constexpr float kWatchX = 190, kWatchY = 440;
    static constexpr float kOpenSeconds = 0.2f, kOpenPeriod = 0.3f;
    static constexpr float kGateAfterOpen = 0.5f;
    static constexpr float kGateAfterButton = 1.0f;
    static constexpr float kWatchDelay = 0.5f;       // flags off and the video starts
    static constexpr float kShrinkDelay = 0.5f, kShrinkSeconds = 0.3f;
    static constexpr float kDimmerLinger = 0.7f;
};

// The lock family of one scene. It lives inside the scene layer, schedules on
// it under the layer's method names and never outlives it.
class LockFamily {
public:
    // `owner` is the scene layer the popup goes on and the calls are scheduled on.
    LockFamily(zv::Node& owner, TouchGate& gate) : owner_(owner), gate_(gate) {}
    LockFamily(const LockFamily&) = delete;
    LockFamily& operator=(const LockFamily&) = delete;

    // Scroll views that stop taking touches while the popup is open.
    void addScrollView(zv::ScrollView* view);

    // Sets the pending item (in the scene's own numbering) with the scheme it is
    // keyed by and the badge a reward hides. Does not open the popup.
    void setPending(const LockKeyScheme& scheme, int group, int pending, zv::Node* badge);
    // setPending, then Video_Popup_Create: what a tap on a badged item does.
    void offer(const LockKeyScheme& scheme, int group, int pending, zv::Node* badge);

    int pendingItem() const { return pending_; }
    int pendingGroup() const { return group_; }
    bool hasPending() const { return scheme_ != nullptr; }
    // The key a reward would clear now; empty without a pending item.
    std::string pendingKey() const;

    // The popup flag: this scene's popup is open.
    bool isPopupOpen() const { return popupOpen_; }

    void Video_Popup_Create();
    // A touch that began while the popup is open: the close and watch buttons
    // react (close first); anything else is ignored. Returns true if a button took it.
    bool handlePopupTouch(const zv::Vec2& worldPoint);
    void showRewardAd();
    void checkIsAdLoad();

    // The scene is leaving: a popup it left open must not block the next one.
    void onSceneExit();

    zv::Layer* popupLayer() const { return popupLayer_; }
    zv::Node* dimmer() const { return dimmer_; }
    zv::Sprite* closeButton() const { return closeButton_; }
    zv::Sprite* watchButton() const { return watchButton_; }

private:
    void setScrollTouches(bool enabled);
    void squash(zv::Sprite* button);
    void clearPending();

    zv::Node& owner_;
    TouchGate& gate_;
    std::vector<zv::ScrollView*> scrollViews_;
    const LockKeyScheme* scheme_ = nullptr;
    int group_ = 0;
    int pending_ = 0;
    zv::Node* badge_ = nullptr;
    bool popupOpen_ = false;

    zv::Node* dimmer_ = nullptr;
    zv::Layer* popupLayer_ = nullptr;
    zv::Sprite* panel_ = nullptr;
    zv::Sprite* closeButton_ = nullptr;
    zv::Sprite* watchButton_ = nullptr;
};
