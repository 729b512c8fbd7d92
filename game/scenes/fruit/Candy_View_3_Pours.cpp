// The flavour pours, the fridge and the layer changes of the layered mold:
// three times a bottle pours into the current layer (to 30 %, 50 % and
// 100 % of the mold), then the mold goes into the fridge and the layer freezes.

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/ProgressActions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/scenes/fruit/Candy_View_3.h"
#include "game/scenes/fruit/Candy_View_3_Steps.h"

using namespace candy3;
using K = Candy_View_3_Layout;

void Candy_View_3::showSparkle() {
    if (completionParticle()) completionParticle()->resetSystem();
    zv::AudioEngine::getInstance()->playEffect("particle_sparkle.mp3");
}

void Candy_View_3::showNextAfter(int tag, float wait) {
    nextButton()->setTag(tag);
    nextButton()->runAction(zv::Sequence::create(zv::DelayTime::create(wait), zv::Show::create(), nullptr));
}

// --- the bottles --------------------------------------------------------------------------

void Candy_View_3::bringInBottles(int tag) {
    if (tag != 30)  // each layer takes one bottle; the next layer offers all twelve again
        for (int i = 1; i <= bottlePanel_.itemCount(); ++i) bottlePanel_.item(i)->setVisible(true);
    bottlePanel_.panel()->runAction(zv::Sequence::create(zv::DelayTime::create(kPanelWait),
                                                         zv::MoveTo::create(kPanelSlide, panelPlace(K::kPanelY)),
                                                         nullptr));
    bottlePanel_.runOpeningScroll(0.f, K::kBottleScroll);
    bottlePanel_.scrollView()->setScale(baseScale());
    scheduleTouchOn(kBottlesGate);
}

void Candy_View_3::chooseBottle(int i, const TouchPoint& touch) {
    auto* audio = zv::AudioEngine::getInstance();
    const int s = Candy_3_Shape;
    audio->playEffect("Tap-Battal.mp3");
    Candy_3_flv[size_t(Layer_No)] = i;

    zv::Sprite* chosen = bottlePanel_.item(i);
    chosen->runAction(pulse());
    chosen->runAction(zv::Sequence::create(zv::DelayTime::create(kChosenHide), zv::Hide::create(), nullptr));
    moveParticleTo(moldBack_->getPosition());

    zv::ProgressTimer* layer = layerSprite(Layer_No);
    pouringBottle_->setTexture(numbered("Candy_Botal_%d.png", i));
    layer->setTexture(numbered2("Progress_Flv_%d_%d.png", s, i));

    stream_->stopAllActions();
    stream_->runAction(zv::RepeatForever::create(zv::Animate::create(zv::Animation::createWithSpriteFileNames(
        {numbered("Flv_%d_1.png", i), numbered("Flv_%d_2.png", i)}, kStreamFrame))));
    stream_->runAction(zv::Sequence::create(
        zv::DelayTime::create(kStreamWait), zv::ScaleTo::create(kStreamGrow, sx(), sy()),
        zv::DelayTime::create(kStreamHold),
        zv::CallFunc::create([] { zv::AudioEngine::getInstance()->stopAllEffects(); }),
        zv::ScaleTo::create(kStreamShrink, sx(), 0.f), nullptr));

    pouringBottle_->runAction(zv::Sequence::create(
        zv::DelayTime::create(kBottleArrive), zv::Place::create(touch.game),
        zv::MoveTo::create(kBottleFly, S(K::kPourX, K::kPourY)), zv::RotateTo::create(kBottleTilt, K::kPourAngle),
        zv::DelayTime::create(kBottlePour), zv::RotateTo::create(kBottleTilt, 0.f),
        zv::MoveTo::create(kBottleFly, S(K::kPourExitX, K::kPourY)),
        zv::CallFunc::create([this] { showCompletion(); }), nullptr));

    layer->runAction(zv::Sequence::create(
        zv::DelayTime::create(kFillWait),
        zv::CallFunc::create([] { zv::AudioEngine::getInstance()->playEffect("Pouring Drink.mp3"); }),
        zv::ProgressFromTo::create(kFillRise, 0.f, steps().fillTarget), nullptr));
    nextButton()->setTag(steps().tagAfterPour);

    set_touch_off();
    cancelTouchOn();
    scheduleTouchOn(kPourTotal);
}

// --- the fridge -----------------------------------------------------------------------------

void Candy_View_3::bringInFridge(int tag) {
    const ItemPanel& onScreen = tag == 110 ? stickPanel_ : bottlePanel_;
    onScreen.panel()->runAction(zv::MoveTo::create(kPanelAway, panelPlace(K::kPanelAwayY)));

    auto slideIn = [](float y) {
        return zv::Sequence::create(zv::DelayTime::create(kFridgeWait),
                                    zv::MoveTo::create(kFridgeSlide, S(K::kFridgeX, y)), nullptr);
    };
    fridge_->runAction(slideIn(K::kFridgeY));
    std::vector<zv::FiniteTimeAction*> door;
    door.push_back(slideIn(K::kDoorY));
    if (tag != 40) door.push_back(zv::ScaleTo::create(0.f, sx(), sy()));  // left open by the last freeze
    door.push_back(zv::DelayTime::create(kDoorOpenWait));
    door.push_back(zv::CallFunc::create([] { zv::AudioEngine::getInstance()->playEffect("open_oven.mp3"); }));
    door.push_back(zv::ScaleTo::create(kDoorSwing, sx(), kDoorOpenScale * sy()));
    door.push_back(zv::CallFunc::create([this] { moldBack_->setOpacity(255); }));  // the mold may be dragged
    door_->runAction(zv::Sequence::createWithVector(door));
    for (zv::Sprite* f : frost_) f->runAction(slideIn(K::kFridgeY));
    moldBack_->setLocalZOrder(K::kMoldFridgeZ);
    moldFront_->setLocalZOrder(K::kMoldFridgeZ);
    scheduleTouchOn(kFridgeGate);
}

void Candy_View_3::dragMold(const TouchPoint& touch) {
    moldBack_->setPosition(touch.game);
    moldFront_->setPosition(touch.game);
    if (dropsOn(touch.game, S(K::kFreezeX, K::kFreezeY))) freeze();
}

void Candy_View_3::freeze() {
    auto* audio = zv::AudioEngine::getInstance();
    const int s = Candy_3_Shape;
    const bool last = Layer_No >= 3;
    const zv::Vec2 inFridge = S(K::kFreezeX, K::kFreezeY);
    moveParticleTo(inFridge);
    moldBack_->setOpacity(254);
    moldBack_->setLocalZOrder(K::kMoldFrozenZ);
    moldFront_->setLocalZOrder(K::kMoldFrozenZ);

    // In together: flown in, shrunk at once, turned. Layers 1 and 2 end at a
    // full turn (no visible turn after the entrance's 720); layer 3 turns the
    // candy upside down, stick at the bottom.
    const float turn = last ? kTurnUpsideDown : kTurnPlain;
    auto goIn = [&] {
        return zv::Spawn::create(zv::MoveTo::create(kFreezeFly, inFridge),
                                 zv::ScaleTo::create(0.f, kFreezeShrink * baseScale()),
                                 zv::RotateTo::create(kFreezeFly, turn), nullptr);
    };
    if (!last) {
        for (zv::Sprite* m : {moldBack_, moldFront_})
            m->runAction(zv::Sequence::create(goIn(), zv::DelayTime::create(kFreezeHold),
                                              zv::ScaleTo::create(kFreezeGrow, sx(), sy()), nullptr));
    } else {
        moldBack_->runAction(zv::Sequence::create(
            goIn(), zv::DelayTime::create(kFreezeHold),
            zv::CallFunc::create([this, s] { moldBack_->setTexture(numbered("mold_back_1_%d.png", s)); }),
            zv::ScaleTo::create(kFreezeGrow, sx(), sy()),
            zv::MoveTo::create(kCandyRise, S(K::kCandyOutX, K::kCandyOutY)), nullptr));
        moldFront_->runAction(zv::Sequence::create(goIn(), zv::DelayTime::create(kFreezeHold),
                                                   zv::Place::create(parkedPoint()),
                                                   zv::ScaleTo::create(kFreezeGrow, sx(), sy()), nullptr));
    }

    door_->runAction(zv::Sequence::create(
        zv::DelayTime::create(kDoorCloseWait), zv::CallFunc::create([audio] {
            audio->playEffect("open_oven.mp3");
            audio->playEffect("Microwave-.mp3");
        }),
        zv::ScaleTo::create(kDoorSwing, sx(), sy()), zv::DelayTime::create(kDoorShut),
        zv::CallFunc::create([audio] { audio->playEffect("open_oven.mp3"); }),
        zv::ScaleTo::create(kDoorSwing, sx(), 0.f), nullptr));

    frost_[0]->runAction(zv::Sequence::create(zv::DelayTime::create(kFrost1Wait), zv::FadeTo::create(kFrostFade, 255),
                                              zv::DelayTime::create(kFrost1Hold), zv::FadeTo::create(0.f, 0), nullptr));
    const int layerNo = Layer_No;
    frost_[1]->runAction(zv::Sequence::create(
        zv::DelayTime::create(kFrost2Wait), zv::FadeTo::create(kFrostFade, 255), zv::CallFunc::create([this, s, layerNo] {
            zv::AudioEngine::getInstance()->stopAllEffects();
            showSparkle();
            layerSprite(layerNo)->setTexture(numbered2("Progress_Flv_%d_%d_1.png", s, Candy_3_flv[size_t(layerNo)]));
        }),
        zv::DelayTime::create(kFrost2Hold), zv::FadeTo::create(0.f, 0), nullptr));

    showNextAfter(steps().tagAfterFreeze, kFrozenNext);
    Drag_Type = 0;
}

// --- the next layer ---------------------------------------------------------------------------

void Candy_View_3::nextLayer() {
    for (zv::Sprite* n : {fridge_, door_, frost_[0], frost_[1]})
        n->runAction(zv::MoveTo::create(kFridgeLeave, zv::Vec2(K::kFridgeOutX * sx(), n->getPositionY())));
    const zv::Vec2 work = S(K::kMoldX, K::kMoldWorkY);
    moldBack_->runAction(zv::MoveTo::create(kMoldBack, work));
    moldFront_->runAction(zv::MoveTo::create(kMoldBack, work));
    itemPanel_->runAction(zv::Sequence::create(zv::DelayTime::create(kPanelWait),
                                               zv::MoveTo::create(kPanelSlide, S(K::kItemPanelX, K::kItemPanelY)),
                                               nullptr));
    parkItemRow(itemPanel(Layer_No));
    ++Layer_No;
    showItemRow(itemPanel(Layer_No));
    scheduleTouchOn(kLayerGate);
}
