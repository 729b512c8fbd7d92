/*
 * Builds the title menu from a table of sprites, plays a timed entrance and turns taps into
 * sounds, settings or a change of scene. Setup creates the nodes, starts their endless idle
 * actions and schedules the entrance half a second later. One lock flag gates touch input: it is
 * closed during the entrance, closed briefly after the minor taps, and left closed once Play or
 * the gallery is chosen. Leaving is delayed by a timer, so the button's bounce and sound get a
 * second before the fade.
 */
#include "game/menus/Main_Scrren.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/host/CommanBridge.h"
#include "game/menus/Gallery.h"
#include "game/menus/Loading_Screen.h"
#include "game/menus/MenuCommon.h"

using namespace layout;
using namespace menu_layout;
using T = Main_Scrren::Timing;

namespace {
// Timer key shared by the end of the entrance and the short locks after taps, since both end in
// touch_true().
constexpr const char* kTouchTrue = "touch_true";

// The point must be in the space of the node's parent, here the layer. Buttons start at scale 0,
// so the size test rejects a box without area.
bool hit(const zv::Sprite* node, const zv::Vec2& point) {
    if (!node || !node->isVisible()) return false;
    const zv::Rect box = node->getBoundingBox();
    return box.size.width > 0.f && box.size.height > 0.f && box.containsPoint(point);
}
}  // namespace

zv::Scene* Main_Scrren::createScene() {
    zv::Scene* scene = zv::Scene::create();
    if (!scene) return nullptr;
    if (Main_Scrren* layer = create()) scene->addChild(layer);
    return scene;
}

Main_Scrren* Main_Scrren::create() { return zv::createAutoreleased<Main_Scrren>(); }

bool Main_Scrren::init() {
    if (!zv::Layer::init()) return false;
    zv::EventDispatcher* dispatcher = zv::Director::getInstance()->getEventDispatcher();

    auto* touches = zv::EventListenerTouchAllAtOnce::create();
    // Only the first touch of an event counts; further fingers are ignored, and moves and releases
    // have no handler.
    touches->onTouchesBegan = [this](const std::vector<zv::Touch*>& list, zv::Event*) {
        if (!list.empty() && list[0]) onTouchBegan(convertTouchToNodeSpace(list[0]));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = zv::EventListenerKeyboard::create();
    // The back key does not consult touchLock_, so it also works during the entrance.
    keys->onKeyReleased = [this](zv::KeyCode key, zv::Event*) {
        if (key == zv::KeyCode::KEY_BACK) onBackReleased();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    buildNodes();
    startIdleAnimations();

    zv::AudioEngine* audio = zv::AudioEngine::getInstance();
    audio->playBackgroundMusic(menu_sounds::kMusic, true);
    // With music switched off the track still starts, but at volume 0.
    audio->setBackgroundMusicVolume(isMusicOn ? T::kMusicVolumeOn : 0.f);

    // Closed from the start: first_effect() runs at 0.5 s and unlocks 4.6 s later, so taps count
    // from about 5.1 s after creation.
    touchLock_ = true;
    scheduleOnce([this](float) { first_effect(); }, T::kFirstEffectDelay, "first_effect");
    return true;
}

// Row i of kNodes becomes nodes_[i], so the table must keep the order of the Item enum. It has to
// run before startIdleAnimations(), which uses these pointers.
void Main_Scrren::buildNodes() {
    const float base = baseScale();
    for (int i = 0; i < NodeCount; ++i) {
        const NodeRow& row = kNodes[i];
        const char* picture = row.picture;
        // Sound is tested first because its altPicture means "off", not "wide"; the isPad rule
        // must not reach it.
        if (i == Sound) picture = isMusicOn ? row.picture : row.altPicture;
        else if (isPad && row.altPicture) picture = row.altPicture;
        zv::Sprite* s = zv::Sprite::create(picture);
        s->setPosition(L(row.x, row.y));
        switch (row.scale) {
            case InitialScale::PerAxis: s->setScale(sx(), sy()); break;
            case InitialScale::Zero: s->setScale(0.f); break;
            case InitialScale::Base: s->setScale(base); break;
        }
        addChild(s, row.z);
        nodes_[i] = s;
    }
    // The full-screen pictures reach every edge of tall and wide screens.
    coverVisibleArea(nodes_[Background]);
    // This replaces the per-axis scale set in the loop, so it must come after it.
    coverVisibleArea(nodes_[TopPart]);

    sparkle_ = zv::ParticleSystem::create(Sparkle::kFile);
    if (sparkle_) {
        sparkle_->setPosition(L(Sparkle::kX, Sparkle::kY));
        sparkle_->setScale(base);
        sparkle_->setGlobalZOrder(Sparkle::kGlobalZ);
        // Kept silent until tapPlay() moves the sparkle onto the Play button and restarts it.
        sparkle_->stopSystem();
        addChild(sparkle_, Sparkle::kZ);
    }
}

void Main_Scrren::startIdleAnimations() {
    const float base = baseScale();
    zv::Sprite* glow = nodes_[Glow];
    // Each turn ends upright, so repeating it gives a steady spin. The growth below runs
    // alongside; until 2 s the glow turns at scale 0.
    glow->runAction(zv::RepeatForever::create(menu_fx::fullTurn(T::kGlowTurn)));
    glow->runAction(zv::Sequence::create(zv::DelayTime::create(T::kGlowGrowDelay), zv::ScaleTo::create(T::kGlowGrow, base)));

    nodes_[Lolly]->runAction(zv::Sequence::create(
        zv::DelayTime::create(T::kLollyDelay),
        zv::Spawn::create(menu_fx::fullTurn(T::kLollySpin), zv::ScaleTo::create(T::kLollySpin, base))));

    // The buttons' idle pulse; invisible while a button's scale is still 0.
    for (Item i : {Play, Sound, MoreApps, GalleryButton}) {
        zv::Sprite* b = nodes_[i];
        // The MoveTo targets the button's own position, so it only passes time. One cycle lasts 2
        // + 1 + 2 × (0.5 + 0.5) + 2.3 = 7.3 s, with the first shrink 3 s after creation, just as
        // Play finishes its spin-up (0.5 + 2 + 0.5).
        b->runAction(zv::RepeatForever::create(zv::Sequence::create(
            zv::DelayTime::create(T::kPulseDelay), zv::MoveTo::create(T::kPulseMove, b->getPosition()),
            zv::Repeat::create(zv::Sequence::create(zv::ScaleTo::create(T::kPulseHalf, T::kPulseScale * base),
                                                    zv::ScaleTo::create(T::kPulseHalf, base)),
                               T::kPulseCount),
            zv::DelayTime::create(T::kPulseRest))));
    }
}

// Delays here count from this call, not from creation. The jingle at 2 s coincides with the title
// landing (1 s wait plus 1 s drop).
void Main_Scrren::first_effect() {
    const float base = baseScale();
    scheduleOnce([this](float) { Title_Sound(); }, T::kTitleSoundDelay, "Title_Sound");

    zv::Sprite* title = nodes_[Title];
    const zv::Vec2 titleAt = L(T::kTitleX, T::kTitleY);
    title->runAction(zv::Sequence::create(zv::DelayTime::create(T::kTitleDropDelay), zv::MoveTo::create(T::kTitleDrop, titleAt)));
    // The endless hop has no finish, so a callback launches it as a separate action instead of
    // making it a step of the sequence. JumpTo aims at the title's resting place, so it hops on
    // the spot: first 3.3 s after this call, then every 3.6 s.
    title->runAction(zv::Sequence::create(zv::DelayTime::create(T::kTitleHopStart), zv::CallFunc::create([title, titleAt] {
        title->runAction(zv::RepeatForever::create(zv::Sequence::create(
            zv::DelayTime::create(T::kTitleHopWait), zv::JumpTo::create(T::kTitleHop, titleAt, T::kTitleHopHeight, T::kTitleHops),
            zv::DelayTime::create(T::kTitleHopRest))));
    })));

    nodes_[CandyBox]->runAction(zv::Sequence::create(zv::DelayTime::create(T::kBoxDelay),
                                                     zv::MoveTo::create(T::kBoxSlide, L(T::kBoxX, T::kBoxY))));

    // Builds a new action on each call, because a running action belongs to one node and cannot be
    // shared by the four buttons.
    auto spinUp = [base](float delay) {
        return zv::Sequence::create(zv::DelayTime::create(delay),
                                    zv::Spawn::create(zv::ScaleTo::create(T::kSpin, base), menu_fx::fullTurn(T::kSpin)));
    };
    nodes_[Play]->runAction(spinUp(T::kPlaySpinDelay));
    nodes_[MoreApps]->runAction(spinUp(T::kSideSpinDelay));
    nodes_[Sound]->runAction(spinUp(T::kSideSpinDelay));
    nodes_[GalleryButton]->runAction(spinUp(T::kSideSpinDelay));

    scheduleOnce([this](float) { touch_true(); }, T::kUnlock, kTouchTrue);
}

void Main_Scrren::Title_Sound() { menu_sounds::play(menu_sounds::kTitle); }

// The one place that opens the lock.
void Main_Scrren::touch_true() { touchLock_ = false; }

// Reached only from taps, which need an open lock, so no earlier unlock is still waiting when this
// one is scheduled.
void Main_Scrren::lockFor(float seconds) {
    touchLock_ = true;
    scheduleOnce([this](float) { touch_true(); }, seconds, kTouchTrue);
}

void Main_Scrren::onTouchBegan(const zv::Vec2& point) {
    if (touchLock_) return;
    // At most one target reacts to a tap; where boxes overlap, the earlier test wins.
    if (hit(nodes_[Sound], point)) tapSound();
    else if (hit(nodes_[Play], point)) tapPlay();
    else if (hit(nodes_[MoreApps], point)) tapMoreApps();
    else if (hit(nodes_[GalleryButton], point)) tapGallery();
    else if (hit(nodes_[Title], point)) tapTitle();
}

void Main_Scrren::tapSound() {
    lockFor(T::kSoundLock);
    menu_sounds::play(menu_sounds::kTap);
    zv::Sprite* b = nodes_[Sound];
    b->runAction(layout::bounce(baseScale()));
    const NodeRow& row = kNodes[Sound];
    // isMusicOn is read before the switches are set, and it decides both the picture and the new
    // state. Music and sound effects change together.
    if (isMusicOn) {
        b->setTexture(row.altPicture);
        menu_sounds::setMusicStatus(0);
        menu_sounds::setSoundStatus(0);
    } else {
        b->setTexture(row.picture);
        menu_sounds::setMusicStatus(1);
        menu_sounds::setSoundStatus(1);
    }
}

void Main_Scrren::tapPlay() {
    // No unlock timer can be pending here, since this tap got through only after the last one
    // fired; the lock therefore stays closed.
    touchLock_ = true;  // for good: the menu is left
    pending_ = 1;
    menu_sounds::play(menu_sounds::kSparkle);
    if (sparkle_) {
        sparkle_->setPosition(nodes_[Play]->getPosition());
        sparkle_->resetSystem();
    }
    nodes_[Play]->runAction(layout::bounce(baseScale()));
    scheduleOnce([this](float) { Go_Effect(); }, T::kGoDelay, "Go_Effect");
}

void Main_Scrren::tapMoreApps() {
    lockFor(T::kMoreAppsLock);
    menu_sounds::play(menu_sounds::kTap);
    CommanBridge::getInstance()->showMoreApps();
    nodes_[MoreApps]->runAction(layout::bounce(baseScale()));
}

void Main_Scrren::tapGallery() {
    touchLock_ = true;  // for good: the menu is left
    menu_sounds::play(menu_sounds::kTap);
    nodes_[GalleryButton]->runAction(layout::bounce(baseScale()));
    // Captures nothing from the layer and, unlike Play, does not go through pending_.
    scheduleOnce(
        [](float) {
            if (zv::Scene* gallery = Gallery::createScene())
                zv::Director::getInstance()->replaceScene(gallery, T::kFade);
        },
        T::kGoDelay, "Go_Gallery");
}

void Main_Scrren::tapTitle() {
    lockFor(T::kTitleLock);
    menu_sounds::play(menu_sounds::kTitle);
    nodes_[Title]->runAction(layout::bounce(baseScale()));
}

void Main_Scrren::Go_Effect() {
    // Acts only after tapPlay() has set the flag, and clears it so that a second call does
    // nothing.
    if (pending_ != 1) return;
    pending_ = 0;
    if (zv::Scene* loading = Loading_Screen::createScene())
        zv::Director::getInstance()->replaceScene(loading, T::kFade);
}

void Main_Scrren::onBackReleased() { CommanBridge::getInstance()->showExitDialog(); }
