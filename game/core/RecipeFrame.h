#pragma once
// The frame every recipe scene stands on: background, completion sparkle,
// settings panel, pulsing Next button, the global touch gate, the one-shot
// sound guard, the fade to the next scene and (for scenes with lockable items)
// the lock family. Written once; each scene has a row in the scene table
// (game/scenes/SceneTable.cpp) and builds only its own nodes and steps.
//
// A scene derives from RecipeSceneLayer, is constructed on its frame row and
// overrides buildScene() (its nodes, added between the background and the
// frame's top members, in the scene's own order), startScene() (step 0), the
// touch hooks and, for stage-coded scenes, onNext(tag). The frame routes
// touches: while a reward-video popup is open only the popup's buttons react;
// otherwise the hooks get the first or last touch of the event (the row says
// which) in the scene layer's and the game space's coordinates.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/core/ItemLocks.h"
#include "game/core/mechanics/Layout.h"

namespace zv {
class ParticleSystem;
class Scene;
class Sprite;
class Touch;
}  // namespace zv


// How a scene takes the touches of an event: most take the first touch; the
// kitchen, watermelon and layered-mold scenes take the last one.
enum class TouchPick { First, Last };

// Where a scene's Next leads, by Which_Level (1..4); nullptr: nowhere.
struct NextScenes {
    const char* byLevel[4] = {nullptr, nullptr, nullptr, nullptr};
    static constexpr NextScenes always(const char* scene) { return {{scene, scene, scene, scene}}; }
    constexpr const char* forLevel(int whichLevel) const {
        return whichLevel >= 1 && whichLevel <= 4 ? byLevel[whichLevel - 1] : nullptr;
    }
};

// One row of the scene table (game/scenes/SceneTable.cpp): the frame members
// a recipe scene has and where its Next leads.
struct RecipeFrameRow {
    const char* scene;           // class name of the scene layer
    const char* background;      // nullptr: the scene draws its own
    TouchPick touch;             // which touch of an event the hooks get
    bool gameLayer;              // a 640 x 1136 game layer at (GameLayerPositionX, GameLayerPositionY)
    bool hintHand;               // shows a gesture with "hand_Indication.png"
    bool nextButton;             // has the Next button and the completion sparkle
    bool nextHides;              // the Next press hides the button after its bounce
    // Touch gate closed at creation and opened after this many seconds
    // (covering the panel's opening scroll); 0: the scene's steps decide.
    float gateAtCreation;
    NextScenes next;
};

// What the frame needs from the rest of the game, handed in by the
// application at launch so that the frame names no scene and no menu.
struct RecipeFrameWiring {
    // A new scene for a recipe scene's name (a stand-in while it is not
    // built); nullptr for a name that is no recipe scene.
    zv::Scene* (*createScene)(std::string_view name) = nullptr;
    // The first scene of the recipe that a Which_Level (1..4) plays; nullptr otherwise.
    zv::Scene* (*createFirstScene)(int whichLevel) = nullptr;
    // Makes the in-scene settings panel and adds it to the scene layer.
    zv::Layer* (*addSettingPanel)(zv::Node* sceneLayer) = nullptr;
    // Unfolds that panel from the scene (the eating scene's end of a recipe).
    void (*openSettingPanel)(zv::Layer* panel) = nullptr;
};
void setRecipeFrameWiring(const RecipeFrameWiring& wiring);
const RecipeFrameWiring& recipeFrameWiring();

// A touch as the hooks get it: in the scene layer, and in the scene's game
// space (its game layer or board; the scene layer when it has none).
struct TouchPoint {
    zv::Vec2 layer;
    zv::Vec2 game;
    int finger = 0;  // the touch's id
};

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

class RecipeSceneLayer : public zv::Layer, public TouchGate {
public:
    ~RecipeSceneLayer() override;

    // --- frame members every recipe scene has -----------------------------------
    void set_touch_on() override;
    void set_touch_off() override;
    // Opens the gate after `delay` seconds, replacing a pending opening.
    void scheduleTouchOn(float delay) override;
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
    // The 640 x 1136 game layer of scenes whose row has one; nullptr otherwise.
    zv::Layer* gameLayer() const { return gameLayer_; }
    bool soundGuard() const { return soundGuard_; }

    // Layer position where the last touch began.
    zv::Vec2 Touch_Start;

    // The scene's class name: the dump's "scene" and the layer node's type.
    const char* getTypeName() const override { return row_.scene; }
    void onExit() override;
    // A fade switches input on when it ends; a gate this scene closed stays closed.
    void onEnterTransitionDidFinish() override;
    // The gate as this scene last set it.
    bool isGateClosed() const { return gateClosed_; }

    // Builds the frame around the scene: background, game layer, buildScene(),
    // completion particle, settings panel, Next button, hint hand, touch
    // listener; then startScene() and the creation gate. False when the scene
    // cannot be built.
    bool init() override;

protected:
    explicit RecipeSceneLayer(const RecipeFrameRow& row);
    virtual bool buildScene() = 0;
    virtual void startScene() {}
    // Where the completion particle waits (scene layer coordinates).
    virtual zv::Vec2 completionParticlePosition() const;

    // Touch hooks: the first or last touch of the event (the row says which),
    // in scene layer and game space coordinates. Not called while a
    // reward-video popup is open.
    virtual void touchBegan(const TouchPoint& touch) { (void)touch; }
    virtual void touchMoved(const TouchPoint& touch) { (void)touch; }
    virtual void touchEnded(const TouchPoint& touch) { (void)touch; }
    // The finger a scene follows while it holds something (-1: none); moves
    // and ends of an event that holds it are given for that finger.
    virtual int heldFinger() const { return -1; }
    // The node whose coordinates are the hooks' game space (default: the game
    // layer, else the scene layer). The layered-mold scene uses its board.
    void setGameSpace(zv::Node* node) { gameSpace_ = node; }

    // A touch that ends less than 10 points from where it began.
    bool isTap(const zv::Vec2& endPoint) const;
    // The touch point lies in the visible Next button's box.
    bool nextButtonHit(const zv::Vec2& point) const;
    // The Next press every scene shares: gate closed, tap sound, the pulse
    // stopped for good, the bounce (and the button hidden after
    // it where the row says so); then onNext with the button's tag.
    void pressNext();
    // What a Next press does after the shared part. By default the scene
    // leaves: leaveAfter(0.5 s). Stage-coded scenes run the block of `tag`.
    virtual void onNext(int tag);
    // Saves what the scene must save (beforeNextView), then schedules
    // next_View once after `delay` seconds under the name "next_View".
    void leaveAfter(float delay);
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
    zv::Layer* gameLayer_ = nullptr;
    zv::Node* gameSpace_ = nullptr;
    bool soundGuard_ = false;
    bool gateClosed_ = false;
};

// --- making a scene that holds a recipe layer --------------------------------------

// Puts `layer` (just made with new, not yet initialised) into a new scene. A
// layer whose init fails is dropped, the failure is logged, and the result is
// nullptr, so the caller can put a working screen in its place.
zv::Scene* sceneWithNewLayer(zv::Layer* layer, const char* what);

// The factory every recipe scene's createScene uses: T is built on `row`.
template <class T>
zv::Scene* createRecipeScene(const RecipeFrameRow& row) {
    return sceneWithNewLayer(new T(row), row.scene);
}
