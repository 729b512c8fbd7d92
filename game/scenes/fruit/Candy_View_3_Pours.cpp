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
#include "game/core/mechanics/Layout.h"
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
    stage_ = Stage::Bottles;
    scheduleTouchOn(kBottlesGate);
}

void Candy_View_3::chooseBottle(int i, const TouchPoint& touch) {
    stage_ = Stage::None;  // one bottle per layer
    Candy_3_flv[size_t(Layer_No)] = i;  // at the tap, before anything moves
    moveParticleTo(moldBack_->getPosition());
    zv::ProgressTimer* layer = layerSprite(Layer_No);
    pouringBottle_->setTexture(numbered("Candy_Botal_%d.png", i));
    layer->setTexture(numbered2("Progress_Flv_%d_%d.png", Candy_3_Shape, i));
    // The flavour scene's pour, up to this layer's share of the mold.
    mech::PourConfig pour = kCandyView3Pour;
    pour.fillTo = steps().fillTarget;
    mech::runPour(*this, pour, {.pourer = pouringBottle_, .stream = stream_, .fill = layer,
                                .chosen = bottlePanel_.item(i)},
                  i, touch.game, [this] { showCompletion(); });
    nextButton()->setTag(steps().tagAfterPour);
}

// --- the fridge -----------------------------------------------------------------------------

void Candy_View_3::bringInFridge(int tag) {
    const ItemPanel& onScreen = tag == 110 ? stickPanel_ : bottlePanel_;
    onScreen.panel()->runAction(zv::MoveTo::create(kPanelAway, panelPlace(K::kPanelAwayY)));
    // After the first freeze the door was left open: it arrives shut again.
    fridgeDoor_->arrive([this] { mech::setDraggable(moldBack_, true); }, /*closeFirst*/ tag != 40);
    moldBack_->setLocalZOrder(K::kMoldFridgeZ);
    moldFront_->setLocalZOrder(K::kMoldFridgeZ);
    scheduleTouchOn(kFridgeGate);
}

void Candy_View_3::freeze() {
    const int s = Candy_3_Shape;
    const int layerNo = Layer_No;
    const zv::Vec2 inFridge = S(K::kFreezeX, K::kFreezeY);
    mech::setDraggable(moldBack_, false);
    nextButton()->setTag(steps().tagAfterFreeze);

    // In the fridge the mold waits, then grows back; the last layer comes out
    // as the candy, without its mold, and rises.
    std::vector<mech::FreezeItem> items;
    if (layerNo < 3) {
        for (zv::Sprite* m : {moldBack_, moldFront_})
            items.push_back({m, zv::Sequence::create(zv::DelayTime::create(kFreezeHold),
                                                     zv::ScaleTo::create(kFreezeGrow, sx(), sy()), nullptr)});
    } else {
        items.push_back({moldBack_, zv::Sequence::create(
                                        zv::DelayTime::create(kFreezeHold),
                                        zv::CallFunc::create([this, s] {
                                            moldBack_->setTexture(numbered("mold_back_1_%d.png", s));
                                        }),
                                        zv::ScaleTo::create(kFreezeGrow, sx(), sy()),
                                        zv::MoveTo::create(kCandyRise, S(K::kCandyOutX, K::kCandyOutY)), nullptr)});
        items.push_back({moldFront_, zv::Sequence::create(zv::DelayTime::create(kFreezeHold),
                                                          zv::Place::create(layout::parkingPoint()),
                                                          zv::ScaleTo::create(kFreezeGrow, sx(), sy()), nullptr)});
    }
    mech::Fridge fridge(*this, layerNo < 3 ? kCandyView3Fridge : kCandyView3LastFridge, fridge_, door_, frost_[0],
                        frost_[1]);
    fridge.freeze(items, inFridge, [this, s, layerNo] {
        layerSprite(layerNo)->setTexture(numbered2("Progress_Flv_%d_%d_1.png", s, Candy_3_flv[size_t(layerNo)]));
    });
    moveParticleTo(inFridge);
}

// --- the next layer ---------------------------------------------------------------------------

void Candy_View_3::nextLayer() {
    fridgeDoor_->leave();
    const zv::Vec2 work = S(K::kMoldX, K::kMoldWorkY);
    moldBack_->runAction(zv::MoveTo::create(kMoldBack, work));
    moldFront_->runAction(zv::MoveTo::create(kMoldBack, work));
    itemPanel_->runAction(zv::Sequence::create(zv::DelayTime::create(kPanelWait),
                                               zv::MoveTo::create(kPanelSlide, S(K::kItemPanelX, K::kItemPanelY)),
                                               nullptr));
    parkItemRow(itemPanel(Layer_No));
    ++Layer_No;
    stage_ = Stage::Items;
    showItemRow(itemPanel(Layer_No));
    scheduleTouchOn(kLayerGate);
}
