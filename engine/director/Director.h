#pragma once
// The director runs the game: one running scene (with a stack for push/pop), the
// frame loop, and the shared scheduler, action manager and event dispatcher.
//
// One frame, mainLoop(dt): the main-thread queue, actions, per-frame updates and
// timed calls, then a pending scene change, then drawing through the renderer (if
// one is set), then the autorelease pool is drained and, after a scene change,
// the pictures no scene uses any more are released. While the animation is
// stopped a frame does nothing.
//
// Scene changes requested during a frame take effect at its scene-change step.
// runWithScene starts the first scene at once.
//
// Banner room: whenever a scene becomes the running scene (replace, push or pop),
// the leaving scene gets y-scale 1.0 and the arriving one y-scale = the value of
// the arriving-scene scale provider when it is below 1.0 (and above 0), else 1.0.
// The engine knows no game keys: the game installs the provider.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace zv {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();

    // --- scenes ------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // A TransitionFade of `fadeSeconds` through black to `scene`.
    void replaceScene(Scene* scene, float fadeSeconds);
    void pushScene(Scene* scene);
    // Popping the last scene is refused (the game never ends by itself).
    void popScene();
    Scene* getRunningScene() const { return runningScene_.get(); }
    // The scene that will become running at the next scene-change step, or null.
    Scene* getNextScene() const { return nextScene_.get(); }
    size_t getSceneStackSize() const { return stack_.size(); }
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    void setArrivingSceneScaleProvider(std::function<float()> provider);
    // The point a squashed scene shrinks towards, as an anchor of the scene
    // (default its centre). A game whose banner sits along the bottom edge uses
    // (0.5, 1) so the freed strip opens under the game.
    void setSceneScaleAnchor(const Vec2& anchor) { sceneScaleAnchor_ = anchor; }
    const Vec2& getSceneScaleAnchor() const { return sceneScaleAnchor_; }
    // The y-scale the rule gives an arriving scene now.
    float arrivingSceneScaleY() const;

    // --- frame loop ----------------------------------------------------------
    void mainLoop(float dt);
    void mainLoop();  // one frame of the animation interval
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return animationInterval_; }
    void stopAnimation();
    void startAnimation();
    bool isAnimationRunning() const { return animating_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    double getTotalTime() const { return totalTime_; }
    float getDeltaTime() const { return lastDt_; }

    // --- view and renderer -----------------------------------------------------
    // The director retains the view.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_.get(); }
    // Not owned; null draws nothing (tests run without GL).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Design size (after the resolution policy); zero without a view.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // For tests: ends the running scene and forgets the stack, pending scene,
    // scheduled calls, actions and listeners; input on, animation running, clocks
    // at zero, the default scale provider, no renderer. The view is kept.
    void reset();

private:
    Director();
    ~Director() = delete;  // lives for the whole process
    void setNextScene();
    void dropPendingScene(const Scene* replacement);
    bool isInStack(const Scene* scene) const;
    void applyArrivalScale(Scene* leaving, Scene* arriving);

    Scheduler* scheduler_;
    ActionManager* actionManager_;
    EventDispatcher* eventDispatcher_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::vector<RefPtr<Scene>> stack_;
    bool sendCleanupToScene_ = false;
    std::function<float()> scaleProvider_;
    Vec2 sceneScaleAnchor_{0.5f, 0.5f};
    RefPtr<GLView> view_;
    Renderer* renderer_ = nullptr;
    float animationInterval_ = 1.f / 60.f;
    bool animating_ = true;
    uint64_t totalFrames_ = 0;
    double totalTime_ = 0.0;
    float lastDt_ = 0.f;
    bool releaseUnusedPictures_ = false;
};

}  // namespace zv
