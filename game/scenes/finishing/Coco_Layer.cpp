#include "game/scenes/finishing/Coco_Layer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/TextureCache.h"
#include "game/core/Globals.h"
#include "game/core/RecipeLayout.h"

namespace {

using K = Coco_Layer_Layout;
using namespace recipe_layout;

std::string picture(const char* format, int a, int b = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// L(x, y) +d.
zv::Vec2 Ld(const zv::Vec2& p) { return L(p.x, p.y) + zv::Vec2(0, d()); }
zv::Vec2 Lv(const zv::Vec2& p) { return L(p.x, p.y); }

zv::Sprite* addSprite(zv::Node* parent, const std::string& name, const zv::Vec2& at, int z = 0) {
    zv::Sprite* s = zv::Sprite::create(name);
    s->setScale(baseScale());
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

zv::FiniteTimeAction* pulse(float seconds, float factor) {
    const float b = baseScale();
    return zv::Sequence::create(zv::ScaleTo::create(seconds, factor * b), zv::ScaleTo::create(seconds, b));
}

zv::FiniteTimeAction* waitThenMove(float wait, float seconds, const zv::Vec2& to) {
    return zv::Sequence::create(zv::DelayTime::create(wait), zv::MoveTo::create(seconds, to));
}

void stopEffects() { zv::AudioEngine::getInstance()->stopAllEffects(); }
void play(const char* file) { zv::AudioEngine::getInstance()->playEffect(file); }

}  // namespace

zv::Scene* Coco_Layer::createScene(const RecipeFrameRow& row) { return createRecipeScene<Coco_Layer>(row); }

Coco_Layer::Coco_Layer(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}

// ---------------------------------------------------------------- creation

bool Coco_Layer::buildScene() {
    panel_ = ItemPanel::build(kChocolatePanel, this, Lv(K::kPanelAway), &lock_schemes::kChocolate);
    if (!panel_.isBuilt()) return false;
    locks().addScrollView(panel_.scrollView());

    bar_ = addSprite(this, "chock_Stick_1_3.png", Lv(K::kBarAway));
    pot_ = addSprite(this, "Choko_pot.png", Ld(K::kPot));
    for (int j = 1; j <= K::kPotLayers; ++j) {
        potLayers_[j - 1] = addSprite(this, picture("Pot_Chock_1_%d.png", j), Ld(K::kPot));
        potLayers_[j - 1]->setOpacity(0);
    }
    spoon_ = addSprite(this, "Choko_Spoon.png", Ld(K::kSpoonAway));
    spoonTop_ = addSprite(spoon_, "Spoon_up.png", K::kSpoonTop);
    // Added after the layers and the spoon: the pot's front is drawn over them.
    potRim_ = addSprite(this, "Choko_pot_up.png", Ld(K::kPot));
    tipBox_ = addSprite(this, "Chock_Part_1.png", Lv(K::kTipBox), K::kTipBoxZ);
    tipBox_->setScale(K::kTipBoxScale);

    bowl_ = addSprite(this, "Choko_bowl.png", Ld(K::kBowlAway));
    bowlChocolate_ = addSprite(this, "Bowl_Layer_1.png", Ld(K::kBowlAway));
    bowlChocolateFront_ = addSprite(this, "Bowl_Layer_up_1.png", Ld(K::kBowlAway), K::kBowlFrontZ);
    bowlRim_ = addSprite(this, "Choko_bowl_up.png", Ld(K::kBowlAway), K::kBowlFrontZ);

    treat_ = buildCocoTreat(Which_Level);
    treat_.treat->setPosition(Lv(K::kTreatAway));
    addChild(treat_.treat, 0);
    return true;
}

zv::Vec2 Coco_Layer::completionParticlePosition() const { return Lv(K::kParticle); }

// Step 0: the panel slides in and its icons scroll past; the frame keeps the
// gate closed for 2.2 s meanwhile.
void Coco_Layer::startScene() {
    panel_.panel()->runAction(waitThenMove(K::kPanelWait, K::kPanelSlide, Lv(K::kPanelIn)));
    panel_.runOpeningScroll(0.f, K::kOpeningScroll);
}

// ---------------------------------------------------------------- touches

void Coco_Layer::touchBegan(const TouchPoint& touch) {
    const zv::Vec2& p = touch.layer;
    // The empty wrapper takes no more taps, so a touch on it can reach the spoon.
    if (Stick_Tap_Left > 0 && bar_->getBoundingBox().containsPoint(p)) {
        breakBar();
    } else if (spoon_->getBoundingBox().containsPoint(p)) {
        Drag_Type = 1;
    } else if (nextButtonHit(p)) {
        pressNext();
    } else if (treat_.treat->getOpacity() == 255 && treat_.treat->getBoundingBox().containsPoint(p)) {
        treat_.treat->setLocalZOrder(K::kTreatDragZ);
        Drag_Type = 2;
    }
}

void Coco_Layer::touchMoved(const TouchPoint& touch) {
    if (Drag_Type == 1) stir(touch.layer);
    else if (Drag_Type == 2) dragTreat(touch.layer);
}

void Coco_Layer::touchEnded(const TouchPoint& touch) {
    const zv::Vec2 world = toWorld(touch.layer);
    if (panel_.windowContains(world)) {
        // A touch that ends in the panel is a choice or a scroll, nothing else.
        if (isTap(touch.layer))
            for (int i : panel_.itemsAt(world)) {
                if (panel_.isLocked(i))
                    locks().offer(lock_schemes::kChocolate, 0, i, panel_.badge(i));
                else
                    chooseChocolate(i);
            }
        return;
    }
    if (Drag_Type == 1) releaseSpoon();
    else if (Drag_Type == 2) releaseTreat();
}

// ---------------------------------------------------------------- step 1: choose

void Coco_Layer::chooseChocolate(int i) {
    play("tap2.mp3");
    panel_.item(i)->runAction(pulse(K::kPulse, K::kPulseScale));
    Candy_1_Chock_Int = i;
    bar_->setTexture(picture("chock_Stick_%d_%d.png", i, Stick_Tap_Left));
    setCocoCoat(treat_.coat, Which_Level, i);
    for (int j = 1; j <= K::kPotLayers; ++j) potLayers_[j - 1]->setTexture(picture("Pot_Chock_%d_%d.png", i, j));
    bar_->runAction(zv::MoveTo::create(K::kBarSlide, Lv(K::kBarIn)));
    panel_.panel()->runAction(waitThenMove(K::kPanelLeaveWait, K::kPanelLeave, Lv(K::kPanelAway)));
    set_touch_off();
    scheduleTouchOn(K::kGateAfterChoice);
}

// ---------------------------------------------------------------- step 2: break

void Coco_Layer::breakBar() {
    // Three portions only: a fourth tap would ask for a bar picture and a pot
    // layer that do not exist (touchBegan no longer sends it here).
    set_touch_off();
    scheduleTouchOn(K::kGateAfterTap);
    play("Choko_Click.mp3");

    --Stick_Tap_Left;
    ++Pot_Layer_No;
    bar_->setTexture(picture("chock_Stick_%d_%d.png", Candy_1_Chock_Int, Stick_Tap_Left));
    bar_->runAction(pulse(K::kPulse, K::kPulseScale));

    const float startY = bar_->getPositionY() + bar_->getContentSize().height / K::kPieceRise;
    for (int k = 1; k <= K::kPieces; ++k) {
        const float x = std::trunc(LongdeviceScaleXDiff) + K::kPieceX * rx() + K::kPieceStep * float(k - 1);
        zv::Sprite* piece = addSprite(this, picture("Chock_Part_%d.png", Candy_1_Chock_Int), zv::Vec2(x, startY));
        piece->setScale(K::kPieceScale);
        piece->runAction(zv::Sequence::create(zv::DelayTime::create(K::kPieceWait * float(k)),
                                              zv::MoveTo::create(K::kPieceFall, zv::Vec2(x, K::kPieceLandY * ry())),
                                              zv::RemoveSelf::create()));
    }
    potLayer(Pot_Layer_No)->runAction(
        zv::Sequence::create(zv::DelayTime::create(K::kLayerWait), zv::FadeTo::create(K::kLayerFade, 255)));
    if (Stick_Tap_Left == 0) spoon_->runAction(waitThenMove(K::kSpoonWait, K::kSpoonSlide, Ld(K::kSpoonRest)));
}

// ---------------------------------------------------------------- step 3: stir

void Coco_Layer::stir(const zv::Vec2& t) {
    // The spoon follows the finger inside the pot's reach; its tip box leads it.
    const float left = K::kStirLeft * rx(), right = K::kStirRight * rx(), low = K::kStirLow * ry();
    float spoonX, tipX, spoonY, tipY;
    if (t.x < left) spoonX = K::kSpoonLeftX * rx(), tipX = K::kTipLeftX * rx();
    else if (t.x <= right) spoonX = t.x - K::kSpoonDX * rx(), tipX = t.x - K::kTipDX * rx();
    else spoonX = K::kSpoonRightX * rx(), tipX = K::kTipRightX * rx();
    if (t.y < low) spoonY = K::kSpoonLowY * ry(), tipY = K::kTipLowY * ry();
    else spoonY = t.y - K::kSpoonDY * ry(), tipY = t.y - K::kTipDY * ry();
    spoon_->setPosition(spoonX, spoonY + d());
    tipBox_->setPosition(tipX, tipY + d());

    const zv::Rect tip = tipBox_->getBoundingBox();
    zv::Sprite* layer = potLayer(Pot_Layer_No);
    bool done = false;
    if (layer && tip.intersectsRect(layer->getBoundingBox())) {
        if (!soundGuard()) {
            stopEffects();
            playGuardedEffect("spoonmixing.mp3");
        }
        if (layer->getOpacity() < K::kLayerFull) {
            layer->setOpacity(uint8_t(layer->getOpacity() + 1));
        } else {
            layer->setOpacity(255);
            if (Pot_Layer_No == K::kPotLayers) done = true;
            else ++Pot_Layer_No;
        }
    }

    // Dimmed while the tip is in the pot's mouth, so the spoon looks dipped.
    const zv::Vec2 first = potLayers_[0]->getPosition();
    const zv::Rect mouth(first.x - K::kMouthDX, first.y, K::kMouthW, K::kMouthH);
    spoonTop_->setOpacity(tip.intersectsRect(mouth) ? K::kSpoonTopDipped : 255);

    if (done) stirringDone();
}

void Coco_Layer::stirringDone() {
    stopEffects();
    nextButton()->setTag(K::kNextBowl);
    Drag_Type = 0;
    completionParticle()->setPosition(pot_->getPosition());
    showCompletion();
    spoon_->runAction(zv::MoveTo::create(K::kSpoonLeave, zv::Vec2(K::kSpoonLeaveX * rx(), spoon_->getPositionY())));
}

void Coco_Layer::releaseSpoon() {
    stopEffects();
    spoonTop_->setOpacity(255);
    spoon_->runAction(zv::MoveTo::create(0.f, Ld(K::kSpoonRest)));
    Drag_Type = 0;
}

// ---------------------------------------------------------------- Next

void Coco_Layer::onNext(int tag) {
    if (tag == K::kNextBowl) bringBowl();
    else if (tag == K::kNextFinish) leaveAfter(K::kLeave);
}

// Step 4: the bowl of melted chocolate comes in, the pot goes, the treat arrives.
void Coco_Layer::bringBowl() {
    bowlChocolate_->setTexture(picture("Bowl_Layer_%d.png", Candy_1_Chock_Int));
    bowlChocolateFront_->setTexture(picture("Bowl_Layer_up_%d.png", Candy_1_Chock_Int));
    for (zv::Sprite* s : {bowl_, bowlChocolate_, bowlChocolateFront_, bowlRim_})
        s->runAction(waitThenMove(K::kBowlWait, K::kBowlSlide, Ld(K::kBowl)));
    pot_->runAction(waitThenMove(K::kPotWait, K::kPotSlide, Ld(K::kPotAway)));
    for (zv::Sprite* s : potLayers_) s->runAction(waitThenMove(K::kPotWait, K::kPotSlide, Ld(K::kPotAway)));
    potRim_->runAction(waitThenMove(K::kPotWait, K::kPotSlide, Ld(K::kPotAway)));
    treat_.treat->runAction(waitThenMove(K::kPotWait, K::kPotSlide, Lv(K::kTreatIn)));
    scheduleTouchOn(K::kGateAfterBowl);
}

// ---------------------------------------------------------------- step 5: dip

void Coco_Layer::dragTreat(const zv::Vec2& t) {
    treat_.treat->setPosition(t);
    const zv::Rect held(t.x, t.y - K::kDropBelow * ry(), K::kDropBox, K::kDropBox);
    const zv::Rect bowl(bowl_->getPositionX(), bowl_->getPositionY(), K::kDropBox, K::kDropBox);
    if (held.intersectsRect(bowl)) dipTreat();
}

void Coco_Layer::dipTreat() {
    zv::Sprite* treat = treat_.treat;
    treat->setLocalZOrder(K::kTreatZ);
    Drag_Type = 0;
    const zv::Vec2 hold = Lv(K::kTreatHold);
    completionParticle()->setPosition(hold);
    treat->setOpacity(254);  // dropped: it cannot be picked up again

    const CocoDip dip = cocoDipFor(Which_Level);
    const zv::Vec2 down = L(K::kTreatHold.x, dip.depthY);
    auto* dipOnce = zv::Sequence::create(
        zv::MoveTo::create(K::kDipDown, down),
        zv::Spawn::create(zv::CallFunc::create([] { play("pimplepop.mp3"); }), zv::MoveTo::create(K::kDipUp, hold)));
    treat->runAction(zv::Sequence::create(
        zv::Spawn::create(zv::RotateTo::create(K::kDipTurn, dip.rotationIn), zv::MoveTo::create(K::kDipTurn, hold)),
        zv::Repeat::create(dipOnce, K::kDips), zv::RotateTo::create(K::kDipTurn, dip.rotationOut),
        zv::CallFunc::create([this] { showCompletion(); })));

    auto* coatOnce = zv::Sequence::create(zv::DelayTime::create(K::kCoatPause),
                                          zv::FadeTo::create(K::kCoatFade, uint8_t(K::kCoatStep)),
                                          zv::DelayTime::create(K::kCoatPause));
    treat_.coat->runAction(zv::Sequence::create(zv::DelayTime::create(K::kCoatWait), zv::Repeat::create(coatOnce, K::kDips),
                                                zv::CallFunc::create([this] { treat_.coat->setOpacity(255); })));
    nextButton()->setTag(K::kNextFinish);
}

void Coco_Layer::releaseTreat() {
    treat_.treat->setPosition(Lv(K::kTreatHold));
    treat_.treat->setLocalZOrder(K::kTreatZ);
    Drag_Type = 0;
}

// ---------------------------------------------------------------- step 6: finish

void Coco_Layer::beforeNextView() { saveTreatPicture(); }

// Draws the coated treat alone, where it stands on the screen at full height,
// on a transparent ground of the visible size, into the writable folder.
bool Coco_Layer::saveTreatPicture() {
    zv::TextureCache::getInstance().removeAllTextures();
    auto* target = zv::RenderTexture::create(int(ViewResolutionSize.width), int(ViewResolutionSize.height));
    if (!target) {
        ZV_LOG_WARN("Coco_Layer: no render target for %s", kTreatPicture);
        return false;
    }
    target->setPosition(std::trunc(ViewResolutionSize.width) * 0.5f, std::trunc(ViewResolutionSize.height) * 0.5f);
    if (zv::Scene* running = zv::Director::getInstance()->getRunningScene()) running->setScaleY(1.f);
    target->beginWithClear(0, 0, 0, 0);
    target->drawNodeAsOnScreen(treat_.treat);
    target->end();
    scale_Change();
    const bool saved = target->saveToFile(kTreatPicture, true);
    if (!saved) ZV_LOG_WARN("Coco_Layer: the treat picture %s was not saved", kTreatPicture);
    return saved;
}
