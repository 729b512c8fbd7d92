#pragma once
// The frame every recipe scene stands on: background, completion sparkle,
// settings panel, pulsing Next button, the global touch gate, the one-shot
// sound guard, the fade to the next scene and (for scenes with lockable items)
// the lock family. Written once; each scene gives a row of kRecipeFrames and
// builds only its own nodes and steps.
//
// A scene derives from RecipeSceneLayer, passes its frame row to the
// constructor and overrides buildScene() (its nodes, added between the
// background and the frame's top members, in the scene's own order),
// startScene() (step 0) and the touch hooks. The frame routes touches: while
// a reward-video popup is open only the popup's buttons react; otherwise the
// hooks get the first touch in the scene layer's coordinates.

#include <string>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/core/ItemLocks.h"

namespace zv {
class ParticleSystem;
class Scene;
class Sprite;
class Touch;
}  // namespace zv

// --- layout notation shared by the recipe scenes ------------------------------
// sx, sy: screen factors (1 with the fixed 640 x 1136 screenSize); rx, ry:
// visible size over screenSize; L(x, y) = (x·rx, y·ry) in the scene layer;
// d = LongdeviceScaleYDiff, e = LongdeviceScaleXDiff; base scale = (sx + sy) / 2.
namespace recipe_layout {
float sx();
float sy();
float rx();
float ry();
float d();
float e();
float baseScale();
zv::Vec2 L(float x, float y);
}  // namespace recipe_layout

// One row of the frame table: which frame members a scene has.
struct RecipeFrameRow {
    const char* scene;           // class name of the scene layer
    const char* background;      // nullptr: the scene draws its own
    bool itemPanel;              // starts with a choice from a sliding item panel
    bool lockFamily;             // has lockable items and the reward-video popup
    bool hintHand;               // shows a gesture with "hand_Indication.png"
    bool scaleChange;            // restores the banner squash after a capture
    bool nextButton;             // has the Next button and the completion sparkle
    // Touch gate closed at creation and opened after this many seconds
    // (covering the panel's opening scroll); 0: the scene's steps decide.
    float gateAtCreation;
};

// The recipe scenes' frame members, one row per scene.
inline constexpr RecipeFrameRow kRecipeFrames[] = {
    //  scene            background       panel  locks  hand   scale  next   gate
    {"Candy_View_1",   "Play_Bg.png",   true,  true,  false, false, true,  2.2f},
    {"Frute_View",     "Play_Bg.png",   true,  true,  false, false, true,  2.2f},
    {"Candy_View_3",   "Play_Bg_1.png", true,  true,  false, false, true,  0.f},
    {"Candy_View_2",   "Play_Bg.png",   true,  false, true,  false, true,  0.f},
    {"Candy_View_2_1", "Play_Bg.png",   false, false, false, false, true,  0.f},
    {"Candy_View_4",   "Play_Bg_1.png", true,  true,  true,  true,  true,  0.f},
    {"Coco_Layer",     "Play_Bg.png",   true,  true,  false, true,  true,  2.2f},
    {"Drow_View",      nullptr,         true,  false, true,  false, true,  0.f},
    {"Decoration",     "Play_Bg.png",   true,  true,  true,  true,  true,  2.2f},
    {"Eating_View",    "Play_Bg.png",   false, false, true,  false, false, 0.f},
};

// The row of a scene; nullptr for a name that is not a recipe scene.
const RecipeFrameRow* findRecipeFrame(std::string_view scene);

// Where a scene's Next leads (Which_Level picks the chocolate scene's target);
// nullptr when it leads nowhere.
const char* nextSceneAfter(std::string_view scene, int whichLevel);

// Frame timings and places.
struct RecipeFrameLayout {
    static constexpr float kNextX = 575, kNextY = 1075;  // L(575, 1075) − d
    static constexpr int kNextGlobalZ = 300;
    static constexpr float kNextPulse = 0.3f, kNextPulseScale = 0.9f;
    static constexpr float kNextBounce = 0.2f;
    static constexpr float kNextDelay = 0.5f;             // press → next_View
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr int kParticleGlobalZ = 2000;
    static constexpr float kSoundGuard = 1.0f;
    static constexpr float kTapDistance = 10.f;
};

class RecipeSceneLayer : public zv::Layer {
public:
    ~RecipeSceneLayer() override;

    // --- frame members every recipe scene has -----------------------------------
    void set_touch_on();
    void set_touch_off();
    // Opens the gate after `delay` seconds, replacing a pending opening.
    void scheduleTouchOn(float delay);
    void cancelTouchOn();
    void sound_true();
    // Replaces the running scene with the next scene of the recipe (0.5 s fade).
    virtual void next_View();
    // Back to the banner squash after a capture at full height.
    void scale_Change();

    // --- the lock family (scenes with lockable items) ------------------------------
    void Video_Popup_Create() { locks_.Video_Popup_Create(); }
    void showRewardAd(int) { locks_.showRewardAd(); }
    void checkIsAdLoad(float) { locks_.checkIsAdLoad(); }
    LockFamily& locks() { return locks_; }
    const LockFamily& locks() const { return locks_; }

    // --- frame nodes -------------------------------------------------------------
    const RecipeFrameRow& frameRow() const { return row_; }
    zv::Sprite* background() const { return background_; }
    zv::Sprite* nextButton() const { return nextButton_; }
    zv::ParticleSystem* completionParticle() const { return particle_; }
    zv::Layer* settingPanel() const { return settingPanel_; }
    zv::Sprite* hintHand() const { return hintHand_; }
    bool soundGuard() const { return soundGuard_; }

    // Layer position where the last touch began.
    zv::Vec2 Touch_Start;

    const char* getTypeName() const override { return "RecipeSceneLayer"; }
    void onExit() override;
    // A fade switches input on when it ends; a gate this scene closed stays closed.
    void onEnterTransitionDidFinish() override;
    // The gate as this scene last set it.
    bool isGateClosed() const { return gateClosed_; }

    // Builds the frame around the scene: background, buildScene(), completion
    // particle, settings panel, Next button, touch listener; then startScene()
    // and the creation gate. False when the scene cannot be built.
    bool init() override;

protected:
    explicit RecipeSceneLayer(const RecipeFrameRow& row);
    virtual bool buildScene() = 0;
    virtual void startScene() {}
    // Where the completion particle waits (scene layer coordinates).
    virtual zv::Vec2 completionParticlePosition() const;

    // Touch hooks: the first touch of the event, in scene layer coordinates.
    // Not called while a reward-video popup is open.
    virtual void touchBegan(const zv::Vec2& point) { (void)point; }
    virtual void touchMoved(const zv::Vec2& point) { (void)point; }
    virtual void touchEnded(const zv::Vec2& point) { (void)point; }

    // A touch that ends less than 10 points from where it began.
    bool isTap(const zv::Vec2& endPoint) const;
    // The touch point lies in the visible Next button's box.
    bool nextButtonHit(const zv::Vec2& point) const;
    // The Next press: gate closed, tap sound, bounce, next_View after 0.5 s.
    void pressNext();
    // Scenes that save a picture do it here, before next_View is scheduled.
    virtual void beforeNextView() {}
    // The scene's last step finished: sparkle, sound, Next shown.
    void showCompletion();
    // Plays `file` unless the guard is up; then raises it for `guard` seconds.
    bool playGuardedEffect(const std::string& file, float guard = RecipeFrameLayout::kSoundGuard);

    // Scene layer point -> world (the scene may be squashed for a banner).
    zv::Vec2 toWorld(const zv::Vec2& layerPoint) const { return convertToWorldSpace(layerPoint); }

private:
    void onTouches(int phase, const std::vector<zv::Touch*>& touches);

    const RecipeFrameRow& row_;
    LockFamily locks_;
    zv::Sprite* background_ = nullptr;
    zv::Sprite* nextButton_ = nullptr;
    zv::ParticleSystem* particle_ = nullptr;
    zv::Layer* settingPanel_ = nullptr;
    zv::Sprite* hintHand_ = nullptr;
    bool soundGuard_ = false;
    bool gateClosed_ = false;
};

// Makes a scene holding a new layer of type T (T::create-style init). A layer
// that fails to build leaves the scene empty rather than half made.
template <class T>
zv::Scene* createRecipeScene();

// --- implementation of the template --------------------------------------------
#include "engine/scene/Scene.h"

// Puts `layer` (just made with new, not yet initialised) into a new scene; a
// layer whose init fails is dropped and the scene stays empty.
template <class L>
zv::Scene* sceneWithNewLayer(L* layer) {
    zv::Scene* scene = zv::Scene::create();
    if (!scene) {
        delete layer;
        return nullptr;
    }
    if (layer->init()) {
        layer->autorelease();
        scene->addChild(layer);
    } else {
        delete layer;
    }
    return scene;
}

template <class T>
zv::Scene* createRecipeScene() {
    return sceneWithNewLayer(new T());
}
