#pragma once
// The fold-out settings menu in the top-left corner of every recipe scene.
// Folded it shows one button; unfolded three more stand to its right: back to
// the level select, sound on or off, and share a screenshot. It also owns the
// back key while a recipe scene runs (leave for the loading screen, or close
// the rate popup when it is showing).
//
// The recipe scene makes it with SettingPanel::create() and adds it with
// SettingPanel::addTo(sceneLayer): z 100 at (−330·sx, 570·ry + LongdeviceScaleYDiff).

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace zv {
class EventListenerKeyboard;
class Menu;
class MenuItemImage;
class Ref;
class Scene;
}  // namespace zv

class SettingPanel : public zv::Layer {
public:
    struct Layout {
        static constexpr int kZ = 100;
        static constexpr float kX = -330, kY = 570;        // (kX·sx, kY·ry + d) in the scene layer
        static constexpr float kButtonX = 384, kButtonY = 512;  // (·sx, ·sy) in the panel
        static constexpr const char* kButtonFormat = "setting_%d.png";
        static constexpr const char* kSoundOn = "setting_3.png";
        static constexpr const char* kSoundOff = "Setting_3_off.png";
        static constexpr int kButtons = 4;
        static constexpr int kTagBase = 100;  // button i has tag 100 + i
        static constexpr int kLayoutRight = 2;
    };
    struct Timing {
        static constexpr float kSquashStep = 0.1f;
        static constexpr float kUnfoldStep = 0.1f;   // button i moves over 0.1·(i − 1)
        static constexpr float kEnableAfterUnfold = 0.5f;
        static constexpr float kEnableAfterTap = 0.3f;
        static constexpr float kButtonOneLock = 1.0f;
        static constexpr float kNavigationDelay = 0.5f;
        static constexpr float kBackFade = 0.5f;
        static constexpr float kPulseAfterOpen = 1.0f, kPulseWhenOpen = 0.1f;
        static constexpr float kPulseHalf = 0.3f, kPulseScale = 0.9f;
    };
    static constexpr const char* kCaptureFile = "Saved_Image.png";

    static SettingPanel* create();
    bool init() override;
    const char* getTypeName() const override { return "SettingPanel"; }

    // Adds a new panel to a recipe scene's layer at its place; the panel, or
    // nullptr when it could not be made.
    static SettingPanel* addTo(zv::Node* sceneLayer);
    static zv::Vec2 placeInScene();

    void settingAction(zv::Ref* sender);
    void penal_open();
    void onBackKey();
    void enablePanel();
    void disablePanel();
    void navigationLevel();
    void afterCaptured(bool succeeded, const std::string& path);
    void jellyEffect(zv::Node* button);
    void level_btn_effect();

    zv::MenuItemImage* button(int i) const { return (i >= 1 && i <= 4) ? buttons_[i - 1] : nullptr; }
    zv::Menu* menu() const { return menu_; }
    int openFlag() const { return open_; }
    int layout() const { return layout_; }

private:
    void unfold();
    void fold();
    // Button 4: the parental gate first; a grown-up's right answer takes the screenshot.
    void shareScreenshot();
    void captureForShare();
    void toggleSound();
    void restoreAfterCapture();
    zv::Vec2 buttonHome() const;

    zv::MenuItemImage* buttons_[4] = {};
    zv::Menu* menu_ = nullptr;
    int open_ = 0;
    int layout_ = Layout::kLayoutRight;
    bool leaving_ = false;
};
