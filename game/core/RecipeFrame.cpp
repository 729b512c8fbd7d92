/*
 * Runs the life of a recipe scene: it assembles the shared nodes around the ones the scene builds,
 * passes touches to the scene's hooks, and fades to the next scene. Touches go first through the
 * popup check, then to one hook with the point in two coordinate spaces. A Next press goes from
 * pressNext through onNext to leaveAfter and next_View, with input switched off on the way. The
 * touch gate works on the director's event dispatcher, which scenes share, so a gate that is
 * closed must be opened again by someone. The wiring has to be set before a scene is initialised,
 * since init and next_View read it.
 */
#include "game/core/RecipeFrame.h"

#include <cstring>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Store.h"
#include "game/core/Globals.h"
#include "game/core/StoreKeys.h"



// --- wiring ----------------------------------------------------------------------------

namespace {
RecipeFrameWiring g_wiring;
}  // namespace

// Replaces the whole set: a function left null in the new wiring is null from then on.
void setRecipeFrameWiring(const RecipeFrameWiring& wiring) { g_wiring = wiring; }
const RecipeFrameWiring& recipeFrameWiring() { return g_wiring; }

zv::Scene* sceneWithNewLayer(zv::Layer* layer, const char* what) {
    zv::Scene* scene = zv::Scene::create();
    if (layer->init()) {
        // Handed to autorelease only after init succeeded, because the failure path deletes the
        // layer directly and a layer must not be released both ways. The caller gives up ownership
        // in either case.
        layer->autorelease();
        scene->addChild(layer);
        return scene;
    }
    zv::logAt(zv::LogLevel::Error, "scene %s could not be built", what ? what : "?");
    delete layer;
    return nullptr;
}

// --- the frame ------------------------------------------------------------------------

RecipeSceneLayer::RecipeSceneLayer(const RecipeFrameRow& row) : row_(row), locks_(*this, *this) {}

RecipeSceneLayer::~RecipeSceneLayer() = default;

bool RecipeSceneLayer::init() {
    using namespace layout;
    if (!zv::Layer::init()) return false;
    // The layer goes by its scene's name, so the dump and tests find it the same
    // way whether the scene or its stand-in plays.
    setName(row_.scene);

    if (row_.background) {
        background_ = zv::Sprite::create(row_.background);
        if (background_) {
            // Scaled to fill the visible area along its long side, so tall and
            // wide screens show no bare edges.
            background_->setScale(sx() * BackgroundScale, sy() * BackgroundScale);
            background_->setPosition(L(320, 568));
            addChild(background_, 0);
        }
    }

    if (row_.gameLayer) {
        gameLayer_ = zv::Layer::create();
        gameLayer_->setContentSize(zv::Size(640.f, 1136.f));
        gameLayer_->setPosition(GameLayerPositionX * sx(), GameLayerPositionY * sy());
        addChild(gameLayer_, 0);
    }

    // The game layer already exists here, so the scene can add to it. The particle, settings
    // panel, Next button and hint hand are still null and can first be used in startScene.
    if (!buildScene()) return false;

    if (row_.nextButton) {
        particle_ = zv::ParticleSystem::create("ToolCompleteParticle.plist");
        if (particle_) {
            particle_->setScale(baseScale());
            particle_->setPosition(completionParticlePosition());
            particle_->setGlobalZOrder(RecipeFrameLayout::kParticleGlobalZ);
            // Added in a stopped state; showCompletion restarts it.
            particle_->stopSystem();
            addChild(particle_, 0);
        }
    }

    // z 100 at (−330·sx, 570·ry + d); the application says how it is made.
    if (recipeFrameWiring().addSettingPanel) settingPanel_ = recipeFrameWiring().addSettingPanel(this);

    if (row_.nextButton) {
        nextButton_ = zv::Sprite::create("Next_btn.png");
        if (nextButton_) {
            const float b = baseScale();
            nextButton_->setPosition(L(RecipeFrameLayout::kNextX, RecipeFrameLayout::kNextY) - zv::Vec2(0, d()));
            nextButton_->setScale(b);
            nextButton_->setGlobalZOrder(RecipeFrameLayout::kNextGlobalZ);
            // The pulse starts while the button is hidden, so showCompletion only has to make it
            // visible.
            nextButton_->runAction(zv::RepeatForever::create(zv::Sequence::create(
                zv::ScaleTo::create(RecipeFrameLayout::kNextPulse, RecipeFrameLayout::kNextPulseScale * b),
                zv::ScaleTo::create(RecipeFrameLayout::kNextPulse, b), nullptr)));
            nextButton_->setVisible(false);
            addChild(nextButton_, 0);
        }
    }

    if (row_.hintHand) {
        hintHand_ = zv::Sprite::create("hand_Indication.png");
        if (hintHand_) {
            hintHand_->setVisible(false);
            // Parked at least 9000 units out on both axes, far from the 640 x 1136 design area,
            // until a scene places it.
            hintHand_->setPosition(float(zv::randomInt(9000, 9999)), float(zv::randomInt(9000, 9999)));
            addChild(hintHand_, 0);
        }
    }

    auto* listener = zv::EventListenerTouchAllAtOnce::create();
    // The first argument is the phase that onTouches branches on: 0 began, 1 moved, 2 ended.
    listener->onTouchesBegan = [this](const std::vector<zv::Touch*>& t, zv::Event*) { onTouches(0, t); };
    listener->onTouchesMoved = [this](const std::vector<zv::Touch*>& t, zv::Event*) { onTouches(1, t); };
    listener->onTouchesEnded = [this](const std::vector<zv::Touch*>& t, zv::Event*) { onTouches(2, t); };
    zv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    startScene();
    // Comes after startScene, so this delayed opening replaces one that startScene may have
    // scheduled.
    if (row_.gateAtCreation > 0.f) {
        set_touch_off();
        scheduleTouchOn(row_.gateAtCreation);
    }
    return true;
}

zv::Vec2 RecipeSceneLayer::completionParticlePosition() const { return layout::L(320, 568); }

void RecipeSceneLayer::onTouches(int phase, const std::vector<zv::Touch*>& touches) {
    if (touches.empty()) return;
    const zv::Touch* touch = row_.touch == TouchPick::Last ? touches.back() : touches.front();
    // A held finger overrides the row's pick: with fingers 3 and 5 in the event and 5 held, the
    // hook gets 5 even under TouchPick::First. If the held finger is not in the event, the normal
    // pick stands, so scenes compare TouchPoint::finger.
    if (phase != 0 && heldFinger() >= 0)
        for (const zv::Touch* t : touches)
            if (t && t->getId() == heldFinger()) touch = t;
    if (!touch) return;
    TouchPoint point;
    point.finger = touch->getId();
    point.layer = convertTouchToNodeSpace(touch);
    // A space given through setGameSpace wins over the game layer; with neither, both points are
    // the same.
    zv::Node* space = gameSpace_ ? gameSpace_ : gameLayer_;
    point.game = space ? space->convertTouchToNodeSpace(touch) : point.layer;
    if (phase == 0) {
        Touch_Start = point.layer;
        if (isPoppupOpen) {
            // The popup test takes the world location, unlike the hooks. The touch is used up
            // here, so one that closes the popup does not also start a scene action.
            locks_.handlePopupTouch(touch->getLocation());
            return;
        }
        touchBegan(point);
        return;
    }
    // A touch that reached touchBegan before the popup opened gets no move or end while it is
    // open, so a scene cannot count on every began having an end.
    if (isPoppupOpen) return;
    if (phase == 1)
        touchMoved(point);
    else
        touchEnded(point);
}

// Expects a scene layer point, the space Touch_Start is kept in. From (100, 100) to (103, 104) is
// 5, a tap; exactly 10 is not. With several fingers the start is that of the latest began event.
bool RecipeSceneLayer::isTap(const zv::Vec2& endPoint) const {
    return endPoint.distance(Touch_Start) < RecipeFrameLayout::kTapDistance;
}

// The point must be in scene layer coordinates, because the button's box is given in its parent's
// space.
bool RecipeSceneLayer::nextButtonHit(const zv::Vec2& point) const {
    return nextButton_ && nextButton_->isVisible() && nextButton_->getBoundingBox().containsPoint(point);
}

void RecipeSceneLayer::pressNext() {
    if (!nextButton_) return;
    const float b = layout::baseScale();
    set_touch_off();
    zv::AudioEngine::getInstance()->playEffect("tap button.mp3");
    nextButton_->stopAllActions();
    // The pulse can be stopped at any size between 0.9 and 1 times the base, so the scale is reset
    // before the bounce.
    nextButton_->setScale(b);
    zv::FiniteTimeAction* bounce = zv::Sequence::create(zv::ScaleTo::create(RecipeFrameLayout::kNextBounce, 0.9f * b),
                                                         zv::ScaleTo::create(RecipeFrameLayout::kNextBounce, b),
                                                         nullptr);
    // Hiding is a step after the two 0.2 s bounce halves, so the button disappears about 0.4 s
    // after the press.
    if (row_.nextHides) bounce = zv::Sequence::create(bounce, zv::Hide::create(), nullptr);
    nextButton_->runAction(bounce);
    onNext(nextButton_->getTag());
}

void RecipeSceneLayer::onNext(int) { leaveAfter(RecipeFrameLayout::kNextDelay); }

void RecipeSceneLayer::leaveAfter(float delay) {
    // Runs at once, before the delay starts, so the scene is still as the player left it.
    beforeNextView();
    scheduleOnce([this](float) { next_View(); }, delay, "next_View");
}

void RecipeSceneLayer::showCompletion() {
    if (particle_) particle_->resetSystem();
    zv::AudioEngine::getInstance()->playEffect("particle_sparkle.mp3");
    if (nextButton_) nextButton_->setVisible(true);
}

// A sound asked for while the guard is up is dropped, not queued. With the default guard, a call
// 0.4 s after a played one returns false, and the dropped call does not lengthen the guard.
bool RecipeSceneLayer::playGuardedEffect(const std::string& file, float guard) {
    if (soundGuard_) return false;
    zv::AudioEngine::getInstance()->playEffect(file);
    soundGuard_ = true;
    scheduleOnce([this](float) { sound_true(); }, guard, "sound_true");
    return true;
}

void RecipeSceneLayer::set_touch_on() {
    // The flag records what this scene wants, apart from the shared dispatcher's state, so that
    // the end of a fade can restore it.
    gateClosed_ = false;
    zv::Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void RecipeSceneLayer::set_touch_off() {
    gateClosed_ = true;
    zv::Director::getInstance()->getEventDispatcher()->setEnabled(false);
}

void RecipeSceneLayer::scheduleTouchOn(float delay) {
    // The name is the handle by which cancelTouchOn finds this call, so the two strings must
    // match.
    scheduleOnce([this](float) { set_touch_on(); }, delay, "set_touch_on");
}

// Leaves the gate as it is: a closed one stays closed until something else opens it.
void RecipeSceneLayer::cancelTouchOn() { unschedule("set_touch_on"); }

// Lowers the guard, despite the name, so the next guarded effect may play.
void RecipeSceneLayer::sound_true() { soundGuard_ = false; }

void RecipeSceneLayer::next_View() {
    // Null when the level is outside 1..4 or the row has no target for it; level 1 reads slot 0.
    const char* target = row_.next.forLevel(Which_Level);
    auto create = recipeFrameWiring().createScene;
    zv::Scene* scene = target && create ? create(target) : nullptr;
    if (!scene) {
        // Nowhere to go (the chocolate scene in recipe 3): the Next press closed
        // the gate, and no fade will open it again, so open it here rather than
        // leave the scene (and its back key) frozen.
        set_touch_on();
        return;
    }
    zv::Director::getInstance()->replaceScene(scene, RecipeFrameLayout::kFadeSeconds);
}

void RecipeSceneLayer::scale_Change() {
    // A missing or broken ratio (0 or less) means no banner, not a flattened scene.
    const float ratio = zv::Store::getInstance()->getFloatForKey(Keys::AdScaleRatio, 1.f);
    // The negated test also catches a NaN, which a plain ratio <= 0 would let through. A ratio of
    // 0.9 squashes the running scene to 90% height, while 1 or more returns without touching its
    // scale.
    if (ratio >= 1.f || !(ratio > 0.f)) return;
    if (zv::Scene* running = zv::Director::getInstance()->getRunningScene()) running->setScaleY(ratio);
}

void RecipeSceneLayer::onEnterTransitionDidFinish() {
    zv::Layer::onEnterTransitionDidFinish();
    // The scene was made (and closed its gate for the opening scroll) before the
    // fade that brought it in; the fade's end must not cut that short.
    if (gateClosed_) zv::Director::getInstance()->getEventDispatcher()->setEnabled(false);
}

void RecipeSceneLayer::onExit() {
    // The popup state is cleared first, while the layer has not yet gone through its own exit.
    locks_.onSceneExit();
    zv::Layer::onExit();
}
