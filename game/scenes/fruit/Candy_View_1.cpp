#include "game/scenes/fruit/Candy_View_1.h"

#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/ProgressActions.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"

namespace {

using K = Candy_View_1_Layout;

std::string numbered(const char* format, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// A point given as L(x, y) +d +e: only the pouring and exit points follow the
// wide screen's extra x, the mold does not.
zv::Vec2 Ld(float x, float y) { return recipe_layout::L(x, y) + zv::Vec2(0, recipe_layout::d()); }
zv::Vec2 Lde(float x, float y) { return Ld(x, y) + zv::Vec2(recipe_layout::e(), 0); }

}  // namespace

bool Candy_View_1::buildScene() {
    using namespace recipe_layout;

    panel_ = ItemPanel::build(kFlavourPanel, this, zv::Vec2(K::kPanelX * sx(), K::kPanelY * ry()),
                              &lock_schemes::kFlavourBottle);
    if (!panel_.isBuilt()) return false;
    // (320·sx, 635·ry) puts the phone panel's left edge on the screen's. The
    // wide panel picture is wider than 640, so move it right by the difference
    // to keep its left edge (and the scroll window's) there too; otherwise on a
    // wide screen bottle 1 rests almost out of reach off the left edge.
    const float extra = panel_.panel()->getContentSize().width - 640.f;
    if (extra > 0.f) panel_.panel()->setPositionX(panel_.panel()->getPositionX() + extra * 0.5f * sx());
    locks().addScrollView(panel_.scrollView());

    mold_ = zv::Sprite::create("Candy_1_mold.png");
    if (!mold_) return false;
    mold_->setScale(sx(), sy());
    mold_->setPosition(Ld(K::kMoldStartX, K::kMoldY));
    addChild(mold_, 0);

    stream_ = zv::Sprite::create("Flv_1_1.png");
    if (!stream_) return false;
    stream_->setAnchorPoint(zv::Vec2(K::kStreamAnchorX, K::kStreamAnchorY));
    stream_->setPosition(K::kStreamX * sx(), K::kStreamY * ry() - d());
    stream_->setScale(sx(), 0.f);  // invisible until it grows
    mold_->addChild(stream_, 0);

    // The fill grows upwards from the mold's cavity floor.
    zv::Sprite* fillPicture = zv::Sprite::create("Mode_Flv_1.png");
    fill_ = zv::ProgressTimer::create(fillPicture);
    if (!fill_) return false;
    fill_->setType(zv::ProgressTimer::Type::BAR);
    fill_->setMidpoint(zv::Vec2(0, 0));
    fill_->setBarChangeRate(zv::Vec2(0, 1));
    fill_->setPercentage(0);
    fill_->setScale(sx(), sy());
    fill_->setPosition(K::kFillX * sx(), K::kFillY * sy());
    mold_->addChild(fill_, 0);

    cap_ = zv::Sprite::create("Candy_1_cap.png");
    if (!cap_) return false;
    cap_->setScale(sx(), sy());
    cap_->setPosition(K::kCapX * sx(), K::kCapY * sy());
    mold_->addChild(cap_, 0);

    // Added after the cap: drawn over the cap, the fill and the stream.
    rim_ = zv::Sprite::create("Candy_1_mold_up.png");
    if (!rim_) return false;
    rim_->setScale(sx(), sy());
    rim_->setPosition(K::kCapX * sx(), K::kCapY * sy());
    mold_->addChild(rim_, 0);

    pouringBottle_ = zv::Sprite::create("Candy_Botal_1.png");
    if (!pouringBottle_) return false;
    pouringBottle_->setScale(sx(), sy());
    const int parkX = zv::randomInt(9000, 9999);
    const int parkY = zv::randomInt(9000, 9999);
    pouringBottle_->setPosition(float(parkX), float(parkY));
    addChild(pouringBottle_, 0);
    return true;
}

zv::Vec2 Candy_View_1::completionParticlePosition() const {
    return recipe_layout::L(K::kParticleX, K::kParticleY);
}

void Candy_View_1::startScene() {
    mold_->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kMoldWait),
        zv::EaseElasticIn::create(zv::MoveTo::create(K::kMoldSlide, Ld(K::kMoldX, K::kMoldY)), K::kMoldPeriod),
        nullptr));
    panel_.runOpeningScroll(0.f, K::kOpeningScroll);
    // The frame closes the gate for the opening scroll (2.2 s).
}

void Candy_View_1::touchBegan(const TouchPoint& touch) {
    if (nextButtonHit(touch.layer)) pressNext();
}

void Candy_View_1::touchEnded(const TouchPoint& touch) {
    const zv::Vec2& point = touch.layer;
    if (!isTap(point)) return;                            // a longer move scrolled the panel
    if (nextButton() && nextButton()->isVisible()) return;  // already poured
    const zv::Vec2 world = toWorld(point);
    if (!panel_.windowContains(world)) return;

    for (int i : panel_.itemsAt(world)) {
        if (panel_.isLocked(i)) {
            locks().offer(lock_schemes::kFlavourBottle, 0, i, panel_.badge(i));
        } else {
            pour(i, point);
        }
    }
}

void Candy_View_1::pour(int flavour, const zv::Vec2& touch) {
    using namespace recipe_layout;
    auto* audio = zv::AudioEngine::getInstance();

    audio->playEffect("Tap-Battal.mp3");
    Candy_1_flv = flavour;

    zv::Sprite* chosen = panel_.item(flavour);
    chosen->runAction(zv::Sequence::create(zv::ScaleTo::create(K::kBottlePulse, 0.9f * sx(), 0.9f * sy()),
                                           zv::ScaleTo::create(K::kBottlePulse, sx(), sy()), nullptr));
    chosen->runAction(zv::Sequence::create(zv::DelayTime::create(K::kBottleHide), zv::Hide::create(), nullptr));

    if (completionParticle()) completionParticle()->setPosition(mold_->getPosition());

    pouringBottle_->setTexture(numbered("Candy_Botal_%d.png", flavour));
    fill_->setTexture(numbered("Mode_Flv_%d.png", flavour));
    stream_->stopAllActions();
    stream_->runAction(zv::RepeatForever::create(zv::Animate::create(zv::Animation::createWithSpriteFileNames(
        {numbered("Flv_%d_1.png", flavour), numbered("Flv_%d_2.png", flavour)}, K::kStreamFrame))));

    stream_->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kStreamWait), zv::ScaleTo::create(K::kStreamGrow, sx(), sy()),
        zv::DelayTime::create(K::kStreamHold), zv::CallFunc::create([] { zv::AudioEngine::getInstance()->stopAllEffects(); }),
        zv::ScaleTo::create(K::kStreamShrink, sx(), 0.f), nullptr));

    pouringBottle_->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kBottleArrive), zv::Place::create(touch),
        zv::MoveTo::create(K::kBottleFly, Lde(K::kPourX, K::kPourY)),
        zv::RotateTo::create(K::kBottleTilt, K::kPourAngle), zv::DelayTime::create(K::kBottlePour),
        zv::RotateTo::create(K::kBottleTilt, 0.f), zv::MoveTo::create(K::kBottleFly, Lde(K::kExitX, K::kPourY)),
        zv::CallFunc::create([this] { showCompletion(); }), nullptr));

    cap_->runAction(zv::Sequence::create(zv::DelayTime::create(K::kCapWait),
                                         zv::MoveTo::create(K::kCapFly, zv::Vec2(K::kCapFlyX * sx(), K::kCapFlyY * sy())),
                                         nullptr));

    fill_->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kFillWait),
        zv::CallFunc::create([] { zv::AudioEngine::getInstance()->playEffect("Pouring Drink.mp3"); }),
        zv::ProgressFromTo::create(K::kFillRise, 0.f, 100.f), nullptr));

    set_touch_off();
    cancelTouchOn();
    scheduleTouchOn(K::kPourTotal);
}
