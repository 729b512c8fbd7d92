#include "engine/director/Director.h"

#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/actions/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Transition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/TextureCache.h"

namespace zv {

namespace {
// A scene's pictures are megabytes each: after they go, hand the freed heap
// back to the system, or the process keeps the high-water mark of every scene
// it ever showed.
void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

#if defined(__GLIBC__)
// Pictures, atlas pages in the driver and shot buffers are megabytes each and
// die with their scene. glibc raises its mmap threshold each time such a block
// is freed, so later ones come from the heap and stay there once freed; a fixed
// threshold keeps every block this big in a mapping of its own, which goes back
// to the system the moment it is freed.
constexpr int kOwnMappingBytes = 256 * 1024;
const bool mallocTuned = [] { return mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes) == 1; }();
#endif
}  // namespace


Director* Director::getInstance() {
    static Director* instance = new Director();  // never destroyed: nodes may outlive main()
    return instance;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()) {}

// --- scenes ---------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ZV_LOG_WARN("runWithScene: null scene ignored");
        return;
    }
    // With a scene already running or pending, this becomes an ordinary replace and waits for the
    // frame's scene-change step.
    if (runningScene_ || nextScene_) {
        replaceScene(scene);
        return;
    }
    stack_.emplace_back(scene);
    nextScene_ = scene;
    sendCleanupToScene_ = false;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ZV_LOG_WARN("replaceScene: null scene ignored");
        return;
    }
    if (stack_.empty()) {
        stack_.emplace_back(scene);
    } else {
        // Only the top slot changes, so scenes waiting below a pushed one keep their places.
        stack_.back() = scene;
    }
    sendCleanupToScene_ = true;
    // This must follow the stack edit, because isInStack() decides whether the old pending scene
    // still has a place, and precede the assignment below, because it empties nextScene_.
    dropPendingScene(scene);
    nextScene_ = scene;
}

bool Director::isInStack(const Scene* scene) const {
    for (const auto& s : stack_)
        if (s.get() == scene) return true;
    return false;
}

void Director::dropPendingScene(const Scene* replacement) {
    // A scene that never came in and is now passed over: it is cleaned up here,
    // or its actions and timers would outlive it. One that is running or still
    // waits in the stack is left to the usual change.
    RefPtr<Scene> dropped = std::move(nextScene_);
    nextScene_.reset();
    auto passedOver = [&](const Scene* s) {
        return s && s != replacement && !s->isRunning() && !isInStack(s);
    };
    if (!passedOver(dropped.get())) return;
    if (auto* t = dynamic_cast<TransitionScene*>(dropped.get())) {
        t->Scene::cleanup();  // not its leaving scene: that one is still running
        // Fading to A and then replacing with A in the same frame drops the transition but spares
        // A, because A is the replacement.
        if (passedOver(t->getInScene())) t->getInScene()->cleanup();
        return;
    }
    dropped->cleanup();
}

void Director::replaceScene(Scene* scene, float fadeSeconds) {
    if (!scene) {
        ZV_LOG_WARN("replaceScene: null scene ignored");
        return;
    }
    // There is no scene to fade from, so the change is a plain one.
    if (!runningScene_) {
        replaceScene(scene);
        return;
    }
    // The transition itself takes the stack slot and becomes the pending scene; the wrapped scene
    // is reached through getInScene().
    replaceScene(TransitionFade::create(fadeSeconds, scene));
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        ZV_LOG_WARN("pushScene: null scene ignored");
        return;
    }
    // A covered scene exits without cleanup, since popScene() may bring it back.
    sendCleanupToScene_ = false;
    stack_.emplace_back(scene);
    dropPendingScene(scene);
    nextScene_ = scene;
}

void Director::popScene() {
    if (stack_.size() <= 1) {
        ZV_LOG_WARN("popScene: no scene below the running one; ignored");
        return;
    }
    // With the stack at [A] and A running, a push of B and a pop in one frame leave [A] again. B
    // has lost its slot and never ran, so dropPendingScene() cleans it up, and setNextScene()
    // later finds A already running and does nothing.
    stack_.pop_back();
    sendCleanupToScene_ = true;
    dropPendingScene(stack_.back().get());
    nextScene_ = stack_.back();
}

void Director::setArrivingSceneScaleProvider(std::function<float()> provider) {
    scaleProvider_ = std::move(provider);
}

float Director::arrivingSceneScaleY() const {
    const float r = scaleProvider_ ? scaleProvider_() : 1.f;
    // Only a real squash applies; nonsense values (0, negative, NaN) leave the scene whole.
    if (!std::isfinite(r) || r <= 0.f || r >= 1.f) return 1.f;
    // A provider value of 0.9 comes back as 0.9, while 1.2 has already become 1.
    return r;
}

// The leaving side is made whole before the arriving side is scaled. The provider is asked once
// per change, so a scene that is already running keeps its scale until the next change.
void Director::applyArrivalScale(Scene* leaving, Scene* arriving) {
    if (leaving) {
        leaving->setScaleY(1.f);
        if (auto* t = dynamic_cast<TransitionScene*>(leaving); t && t->getOutScene())
            t->getOutScene()->setScaleY(1.f);
    }
    if (!arriving) return;
    const float ratio = arrivingSceneScaleY();
    if (auto* t = dynamic_cast<TransitionScene*>(arriving)) {
        t->setScaleY(1.f);  // its scenes carry their own scale
        if (t->getOutScene()) t->getOutScene()->setScaleY(1.f);
        t->getInScene()->setAnchorPoint(sceneScaleAnchor_);
        t->getInScene()->setScaleY(ratio);
    } else {
        arriving->setAnchorPoint(sceneScaleAnchor_);
        arriving->setScaleY(ratio);
    }
}

void Director::setNextScene() {
    RefPtr<Scene> next = nextScene_;
    // The pending slot is emptied before any scene callback runs, so a change requested from
    // onEnter() or onExit() stays pending for a later step instead of being wiped here.
    nextScene_.reset();
    if (!next) return;
    // This reference keeps the leaving scene alive through its exit calls and the reassignment of
    // runningScene_.
    RefPtr<Scene> leaving = runningScene_;
    if (leaving.get() == next.get()) return;
    bool runningIsTransition = false;
    if (auto* t = dynamic_cast<TransitionScene*>(leaving.get())) {
        if (t->getInScene() == next.get()) {
            runningIsTransition = true;  // the fade is done: its arriving scene is in already
        } else {
            // Another change cuts the fade short: it ends now, and the scene it was
            // bringing in is the one that leaves.
            RefPtr<TransitionScene> cut(t);
            cut->settle();
            cut->onExitTransitionDidStart();
            cut->onExit();
            // The cut transition is cleaned up whatever sendCleanupToScene_ says; that flag
            // applies to the scene that takes its place as the leaving one.
            cut->cleanup();
            leaving = cut->getInScene();
            runningScene_ = leaving;
        }
    }
    auto* newTransition = dynamic_cast<TransitionScene*>(next.get());
    if (newTransition) {
        // An arriving transition is handed the leaving scene and the cleanup choice, so the exit
        // calls below are skipped for it.
        newTransition->setOutScene(leaving.get());
        newTransition->setCleanupOutScene(sendCleanupToScene_);
    }
    if (!newTransition && leaving) {
        leaving->onExitTransitionDidStart();
        leaving->onExit();
        if (sendCleanupToScene_) leaving->cleanup();
    }
    // The scale is set before onEnter(), so the arriving scene already has it when its enter code
    // runs.
    applyArrivalScale(leaving.get(), next.get());
    runningScene_ = next;
    // The release waits for mainLoop(), as the local references here still hold the leaving scene.
    releaseUnusedPictures_ = true;
    // After a finished fade the arriving scene has already entered, and a second onEnter() would
    // start it twice.
    if (!runningIsTransition) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

// --- frame loop -------------------------------------------------------------------

void Director::mainLoop() { mainLoop(animationInterval_); }

void Director::mainLoop(float dt) {
    if (!animating_) return;
    if (!std::isfinite(dt) || dt < 0.f) dt = 0.f;
    lastDt_ = dt;
    ++totalFrames_;
    totalTime_ += dt;
    Clock::advance(dt);

    scheduler_->runMainThreadQueue();
    actionManager_->update(dt * scheduler_->getTimeScale());
    scheduler_->update(dt);
    if (nextScene_) setNextScene();
    if (renderer_ && runningScene_) {
        renderer_->drawScene(*runningScene_);
        if (view_) view_->swapBuffers();
    }
    AutoreleasePool::instance().drain();
    if (releaseUnusedPictures_) {
        // The leaving scene is gone now: pictures no running scene uses go with it.
        releaseUnusedPictures_ = false;
        TextureCache& cache = TextureCache::getInstance();
        const bool released = cache.removeUnusedTextures() > 0;
        // A scene's pictures on as few pages as a fresh start would give it.
        if (cache.repackScatteredPages() || released) returnFreedMemory();
    }
}

void Director::setAnimationInterval(float seconds) {
    // A refused value leaves the former interval, which mainLoop() without an argument uses as its
    // step.
    if (std::isfinite(seconds) && seconds > 0.f) animationInterval_ = seconds;
}

void Director::stopAnimation() { animating_ = false; }
void Director::startAnimation() { animating_ = true; }

// --- view ------------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) { view_ = view; }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size::ZERO; }
Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size::ZERO; }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }

// --- tests -------------------------------------------------------------------------------

void Director::reset() {
    {
        // A pending scene that never came in is cleaned up too.
        std::vector<RefPtr<Scene>> stack;
        // While stack_ is swapped out, isInStack() finds nothing, so a pending scene is cleaned up
        // even if it holds a stack slot.
        stack.swap(stack_);
        dropPendingScene(nullptr);
        stack_.swap(stack);
    }
    if (RefPtr<Scene> running = runningScene_) {
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
        if (auto* t = dynamic_cast<TransitionScene*>(running.get())) {
            // A transition carries a second scene that may have entered already; if it is still
            // running after the transition's exit, it is ended here.
            if (Scene* in = t->getInScene(); in && in->isRunning()) {
                in->onExit();
                in->cleanup();
            }
        }
    }
    for (auto& scene : stack_)
        if (scene.get() != runningScene_.get()) scene->cleanup();
    stack_.clear();
    runningScene_.reset();
    actionManager_->removeAllActions();
    // This also drops queued main-thread calls and pause marks, but not the time scale, which is
    // restored separately.
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    scheduler_->setTimeScale(1.f);
    animating_ = true;
    animationInterval_ = 1.f / 60.f;
    totalFrames_ = 0;
    totalTime_ = 0.0;
    lastDt_ = 0.f;
    sendCleanupToScene_ = false;
    scaleProvider_ = nullptr;
    sceneScaleAnchor_ = Vec2(0.5f, 0.5f);
    renderer_ = nullptr;
    AutoreleasePool::instance().drain();
}

}  // namespace zv
