/*
 * Plays a scene change by wrapping two scenes in a third, which passes its own enter, exit,
 * cleanup and drawing on to them. Initialisation picks the leaving scene, onEnter starts the
 * effect, finish asks the director to bring in the arriving scene, and onExit completes the
 * callbacks both scenes are owed. The leaving scene may be null throughout, the arriving one may
 * not.
 */
#include "engine/director/Transition.h"

#include <algorithm>
#include <climits>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/LayerColor.h"

namespace zv {

TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene || !Scene::init()) return false;
    duration_ = std::max(duration, 0.f);
    inScene_ = inScene;
    setOutScene(Director::getInstance()->getRunningScene());
    return true;
}

void TransitionScene::setOutScene(Scene* scene) {
    // Fading a scene into itself: there is nothing to leave.
    outScene_ = scene == inScene_.get() ? nullptr : scene;
}

// Undoes whatever hiding the effect had reached: the fade hides the arriving scene in its first
// half and the leaving one in its second. Setting finished_ also turns a later finish() into a
// no-op.
void TransitionScene::settle() {
    finished_ = true;
    inScene_->setVisible(true);
    if (outScene_) outScene_->setVisible(true);
}

void TransitionScene::finish() {
    if (finished_) return;
    settle();
    Director::getInstance()->replaceScene(inScene_.get());
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Input waits until the arriving scene is fully in.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (outScene_) outScene_->onExitTransitionDidStart();
    // The arriving scene may already be running, and must not be entered twice.
    if (!inScene_->isRunning()) inScene_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    if (outScene_) outScene_->onExit();
    // The arriving scene gets no onExit here: it was entered in onEnter and stays running.
    inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (outScene_ && cleanupOut_) outScene_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                            uint8_t parentOpacity) {
    if (!visible_) return;
    Scene* first = inSceneOnTop_ ? outScene_.get() : inScene_.get();
    Scene* second = inSceneOnTop_ ? inScene_.get() : outScene_.get();
    if (first) first->visit(renderer, parentToWorld, parentOpacity);
    if (second) second->visit(renderer, parentToWorld, parentOpacity);
    Scene::visit(renderer, parentToWorld, parentOpacity);  // the effect's own nodes, on top
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!initWithDuration(duration, scene)) return false;
    color_ = color;
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    // Must follow the base onEnter. With a duration of 1, the layer turns opaque by 0.5 s,
    // visibility swaps behind it, and finish() runs after another 0.5 s.
    inScene_->setVisible(false);
    fadeLayer_ = LayerColor::create(Color4B{color_.r, color_.g, color_.b, 0});
    addChild(fadeLayer_, INT_MAX);
    const float half = duration_ / 2.f;
    fadeLayer_->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] {
                                               inScene_->setVisible(true);
                                               if (outScene_) outScene_->setVisible(false);
                                           }),
                                           FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    if (fadeLayer_) {
        removeChild(fadeLayer_, true);
        // The pointer owns nothing, so it must not outlive the child's removal.
        fadeLayer_ = nullptr;
    }
}

}  // namespace zv
