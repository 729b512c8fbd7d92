#include "game/scenes/finishing/Coco_Layer.h"

#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/TextureCache.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Pictures.h"

namespace {

using K = Coco_Layer_Layout;
using namespace layout;

// The wait counts from runAction(), so moves started together are lined up by wait plus seconds:
// the panel's 1.0 + 0.5 puts it in place at 1.5 s, inside the 2.2 s of the closed gate.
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
    panel_ = ItemPanel::build(kChocolatePanel, this, K::kPanelAway, &lock_schemes::kChocolate);
    if (!panel_.isBuilt()) return false;
    locks().addScrollView(panel_.scrollView());

    const mech::NodeSet nodes = mech::buildNodes(this, kCocoLayerNodes);
    bar_ = nodes.sprite("chocolate bar");
    pot_ = nodes.sprite("pot");
    for (int j = 1; j <= K::kPotLayers; ++j) potLayers_[j - 1] = nodes.sprite("pot layer", j);
    spoon_ = nodes.sprite("spoon");
    spoonTop_ = nodes.sprite("spoon top");
    potRim_ = nodes.sprite("pot rim");
    tipBox_ = nodes.sprite("spoon tip box");
    bowl_ = nodes.sprite("bowl");
    bowlChocolate_ = nodes.sprite("bowl chocolate");
    bowlChocolateFront_ = nodes.sprite("bowl chocolate front");
    bowlRim_ = nodes.sprite("bowl rim");

    // Reads the choice globals as they stand now. Both sprites are checked before the drag control
    // below takes the treat pointer.
    treat_ = buildCocoTreat(this, Which_Level, K::kTreatAway);
    if (!treat_.treat || !treat_.coat) return false;

    // The treat is lifted to z 10 while held, so it passes in front of the bowl parts at z 3. The
    // lambdas capture this, so the control must not outlive the layer that holds it.
    drag_ = mech::DragControl(Drag_Type, this);
    drag_.add({.type = K::kDragTreat, .node = treat_.treat, .rest = K::kTreatHold, .restZ = K::kTreatZ,
               .dropTest = [this](const zv::Vec2& at) { return overBowl(at); },
               .onPick = [this] { treat_.treat->setLocalZOrder(K::kTreatDragZ); },
               .onDrop = [this] { dipTreat(); }});
    stir_ = mech::RubProgress(
        kCocoStir, [this](const char* file, float guard) { return playGuardedEffect(file, guard); },
        [this] { return soundGuard(); });

    // Later steps use these pointers without testing them, so one missing sprite fails the build
    // here.
    for (zv::Sprite* s : {bar_, pot_, spoon_, spoonTop_, potRim_, tipBox_, bowl_, bowlChocolate_,
                          bowlChocolateFront_, bowlRim_})
        if (!s) return false;
    for (zv::Sprite* s : potLayers_)
        if (!s) return false;
    return true;
}

// The particle's first place; stirringDone() later moves it to the pot and dipTreat() to the point
// where the treat is held.
zv::Vec2 Coco_Layer::completionParticlePosition() const { return K::kParticle; }

// Step 0: the panel slides in and its icons scroll past; the frame keeps the
// gate closed for 2.2 s meanwhile.
void Coco_Layer::startScene() {
    panel_.panel()->runAction(waitThenMove(K::kPanelWait, K::kPanelSlide, K::kPanelIn));
    panel_.runOpeningScroll(0.f, K::kOpeningScroll);
}

// ---------------------------------------------------------------- touches

// Tested in the scene's order, the first match acting: bar, spoon, Next, treat.
void Coco_Layer::touchBegan(const TouchPoint& touch) {
    const zv::Vec2& p = touch.layer;
    // The empty wrapper takes no more taps, so a touch on it can reach the spoon.
    if (Stick_Tap_Left > 0 && bar_->getBoundingBox().containsPoint(p)) {
        breakBar();
    } else if (Stick_Tap_Left == 0 && !stir_.done() && spoon_->getBoundingBox().containsPoint(p)) {
        // The spoon belongs to the stirring only: once it is done the spoon
        // is on its way out and a grab must not bring it back.
        Drag_Type = K::kDragSpoon;
    } else if (nextButtonHit(p)) {
        pressNext();
    } else {
        drag_.begin(K::kDragTreat, p);  // the treat, while its opacity is 255
    }
}

void Coco_Layer::touchMoved(const TouchPoint& touch) {
    if (Drag_Type == K::kDragSpoon) stir(touch.layer);
    else drag_.move(touch.layer);
}

void Coco_Layer::touchEnded(const TouchPoint& touch) {
    const zv::Vec2 world = toWorld(touch.layer);
    if (choosingChocolate_ && panel_.windowContains(world)) {
        // A touch that ends in the panel is a choice or a scroll, nothing else.
        if (isTap(touch.layer))
            for (int i : panel_.itemsAt(world)) {
                if (!choosingChocolate_) break;  // one chocolate per tap
                if (panel_.isLocked(i))
                    locks().offer(lock_schemes::kChocolate, 0, i, panel_.badge(i));
                else
                    chooseChocolate(i);
            }
        return;
    }
    if (Drag_Type == K::kDragSpoon) releaseSpoon();
    else drag_.end();  // a treat let go away from the bowl goes to L(312, 800)
}

// ---------------------------------------------------------------- step 1: choose

void Coco_Layer::chooseChocolate(int i) {
    choosingChocolate_ = false;
    play("tap2.mp3");
    panel_.item(i)->runAction(bounce(baseScale(), K::kPulse));
    Candy_1_Chock_Int = i;
    bar_->setTexture(mech::picture("chock_Stick_%d_%d.png", i, Stick_Tap_Left));
    setCocoCoat(treat_.coat, Which_Level, i);
    for (int j = 1; j <= K::kPotLayers; ++j) potLayers_[j - 1]->setTexture(mech::picture("Pot_Chock_%d_%d.png", i, j));
    bar_->runAction(zv::MoveTo::create(K::kBarSlide, K::kBarIn));
    panel_.panel()->runAction(waitThenMove(K::kPanelLeaveWait, K::kPanelLeave, K::kPanelAway));
    set_touch_off();
    scheduleTouchOn(K::kGateAfterChoice);
}

// ---------------------------------------------------------------- step 2: break

void Coco_Layer::breakBar() {
    set_touch_off();
    scheduleTouchOn(K::kGateAfterTap);
    play("Choko_Click.mp3");

    --Stick_Tap_Left;
    ++Pot_Layer_No;
    bar_->setTexture(mech::picture("chock_Stick_%d_%d.png", Candy_1_Chock_Int, Stick_Tap_Left));
    bar_->runAction(bounce(baseScale(), K::kPulse));

    const float fromY = bar_->getPositionY() + bar_->getContentSize().height / K::kPieceRise;
    for (int k = 1; k <= K::kPieces; ++k) {
        const float x = std::trunc(LongdeviceScaleXDiff) + K::kPieceX * rx() + K::kPieceStep * float(k - 1);
        zv::Sprite* piece = zv::Sprite::create(mech::picture("Chock_Part_%d.png", Candy_1_Chock_Int));
        piece->setScale(K::kPieceScale);
        piece->setPosition(x, fromY);
        addChild(piece, 0);
        piece->runAction(zv::Sequence::create(zv::DelayTime::create(K::kPieceWait * float(k)),
                                              zv::MoveTo::create(K::kPieceFall, zv::Vec2(x, K::kPieceLandY * ry())),
                                              zv::RemoveSelf::create()));
    }
    potLayer(Pot_Layer_No)->runAction(
        zv::Sequence::create(zv::DelayTime::create(K::kLayerWait), zv::FadeTo::create(K::kLayerFade, 255)));
    if (Stick_Tap_Left == 0) {
        // Empty, the wrapper has done its part: it leaves rather than hang
        // over the bowl through the dip.
        bar_->runAction(waitThenMove(K::kWrapperWait, K::kWrapperSlide, K::kBarAway));
        spoon_->runAction(waitThenMove(K::kSpoonWait, K::kSpoonSlide, K::kSpoonRest));
    }
}

// ---------------------------------------------------------------- step 3: stir

void Coco_Layer::stir(const zv::Vec2& t) {
    // The spoon follows the finger within the pot's reach, its tip box leading.
    const float left = K::kStirLeft * rx(), right = K::kStirRight * rx(), low = K::kStirLow * ry();
    // With rx and ry at 1, a touch at (400, 500) gives the spoon (350, 450) and the tip box (320,
    // 410), plus d() in y. Below y 400 the heights stay at 350 and 310, the same as for a touch at
    // 400, so the height does not jump there.
    float spoonX, tipX, spoonY, tipY;
    if (t.x < left) spoonX = K::kSpoonLeftX * rx(), tipX = K::kTipLeftX * rx();
    else if (t.x <= right) spoonX = t.x - K::kSpoonDX * rx(), tipX = t.x - K::kTipDX * rx();
    else spoonX = K::kSpoonRightX * rx(), tipX = K::kTipRightX * rx();
    if (t.y < low) spoonY = K::kSpoonLowY * ry(), tipY = K::kTipLowY * ry();
    else spoonY = t.y - K::kSpoonDY * ry(), tipY = t.y - K::kTipDY * ry();
    spoon_->setPosition(spoonX, spoonY + d());
    tipBox_->setPosition(tipX, tipY + d());

    // Read after the move, so the tests below use the tip's new place.
    const zv::Rect tip = tipBox_->getBoundingBox();
    bool done = false;
    if (zv::Sprite* layer = potLayer(Pot_Layer_No); layer && tip.intersectsRect(layer->getBoundingBox())) {
        // Counted move 1 raises the stage: layer 3 goes to 255 and Pot_Layer_No to 4. Moves 2 to
        // 251 bring layer 4 from 0 to 250, and move 252 sets it to 255 and passes on to layer 5.
        // Move 754 fills layer 6 and leaves Pot_Layer_No there, as no layer follows.
        const int before = stir_.stage();
        stir_.step();  // the guarded sound, then the count
        if (stir_.stage() > before) {
            layer->setOpacity(255);
            if (stir_.done()) done = true;
            else ++Pot_Layer_No;
        } else if (layer->getOpacity() < kCocoStirStep) {
            layer->setOpacity(uint8_t(layer->getOpacity() + 1));
        }
    }

    // Dimmed while the tip is in the pot's mouth, so the spoon looks dipped.
    const zv::Vec2 first = potLayers_[0]->getPosition();
    // A strip 200 wide and 50 high that starts at the layers' own height: for a layer at (320,
    // 325) it covers x 220 to 420 and y 325 to 375.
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
    // The count in stir_ and Pot_Layer_No are left alone, so a spoon picked up again goes on where
    // the stirring stopped.
    stopEffects();
    spoonTop_->setOpacity(255);
    spoon_->runAction(zv::MoveTo::create(0.f, K::kSpoonRest));
    Drag_Type = 0;
}

// ---------------------------------------------------------------- Next

void Coco_Layer::onNext(int tag) {
    if (tag == K::kNextBowl) bringBowl();
    else if (tag == K::kNextFinish) leaveAfter(K::kLeave);
}

// Step 4: the bowl of melted chocolate comes in, the pot goes, the treat arrives.
void Coco_Layer::bringBowl() {
    // The bowl was made with the pictures of chocolate 1; they are swapped while it is still off
    // screen.
    bowlChocolate_->setTexture(mech::picture("Bowl_Layer_%d.png", Candy_1_Chock_Int));
    bowlChocolateFront_->setTexture(mech::picture("Bowl_Layer_up_%d.png", Candy_1_Chock_Int));
    for (zv::Sprite* s : {bowl_, bowlChocolate_, bowlChocolateFront_, bowlRim_})
        s->runAction(waitThenMove(K::kBowlWait, K::kBowlSlide, K::kBowlIn));
    // Pot, layers and rim share one timing so they move as one piece, and the treat arrives at 0.8
    // s just as they are gone. The bowl slides from 1.0 to 1.5 s.
    pot_->runAction(waitThenMove(K::kPotWait, K::kPotSlide, K::kPotAway));
    for (zv::Sprite* s : potLayers_) s->runAction(waitThenMove(K::kPotWait, K::kPotSlide, K::kPotAway));
    potRim_->runAction(waitThenMove(K::kPotWait, K::kPotSlide, K::kPotAway));
    treat_.treat->runAction(waitThenMove(K::kPotWait, K::kPotSlide, K::kTreatIn));
    scheduleTouchOn(K::kGateAfterBowl);
}

// ---------------------------------------------------------------- step 5: dip

bool Coco_Layer::overBowl(const zv::Vec2& at) const {
    // Two 20 by 20 boxes must meet, so the treat has to be about 200·ry above the bowl's position.
    // For a bowl at (320, 365) and ry 1 that is x 300 to 340 and y 545 to 585.
    const zv::Rect held(at.x, at.y - K::kDropBelow * ry(), K::kDropBox, K::kDropBox);
    const zv::Rect bowl(bowl_->getPositionX(), bowl_->getPositionY(), K::kDropBox, K::kDropBox);
    return held.intersectsRect(bowl);
}

void Coco_Layer::dipTreat() {
    zv::Sprite* treat = treat_.treat;
    // Back to z 2, behind the bowl's front and rim at z 3, so the treat sinks into the bowl
    // instead of passing in front of it.
    treat->setLocalZOrder(K::kTreatZ);
    const zv::Vec2 hold = K::kTreatHold;
    completionParticle()->setPosition(hold);
    mech::setDraggable(treat, false);  // 254: it cannot be picked up again

    const CocoDip dip = cocoDipFor(Which_Level);
    const zv::Vec2 down = L(K::kTreatHoldX, dip.depthY);
    auto* dipOnce = zv::Sequence::create(
        zv::MoveTo::create(K::kDipDown, down),
        zv::Spawn::create(zv::CallFunc::create([] { play("pimplepop.mp3"); }), zv::MoveTo::create(K::kDipUp, hold)));
    // Turn 0.5 s, three dips of 1 s down and 1 s up, turn 0.5 s: showCompletion() comes at 7.0 s.
    treat->runAction(zv::Sequence::create(
        zv::Spawn::create(zv::RotateTo::create(K::kDipTurn, dip.rotationIn), zv::MoveTo::create(K::kDipTurn, hold)),
        zv::Repeat::create(dipOnce, K::kDips), zv::RotateTo::create(K::kDipTurn, dip.rotationOut),
        zv::CallFunc::create([this] { showCompletion(); })));

    auto* coatOnce = zv::Sequence::create(zv::DelayTime::create(K::kCoatPause), zv::FadeTo::create(K::kCoatFade, K::kCoatStep),
                                          zv::DelayTime::create(K::kCoatPause));
    zv::Sprite* coat = treat_.coat;
    // Runs beside the treat's timeline and ends at 0.5 + 3 × (0.8 + 0.2 + 0.8) = 5.9 s. The last
    // call makes the coat opaque, 1.1 s before Next is offered, so the saved picture has the full
    // coat.
    coat->runAction(zv::Sequence::create(zv::DelayTime::create(K::kCoatWait), zv::Repeat::create(coatOnce, K::kDips),
                                         zv::CallFunc::create([coat] { coat->setOpacity(255); })));
    // Shown, no longer pulsing, when the treat's timeline ends.
    nextButton()->setTag(K::kNextFinish);
}

// ---------------------------------------------------------------- step 6: finish

void Coco_Layer::beforeNextView() { saveTreatPicture(); }

// Draws the coated treat alone, without its stick or cap (the next scenes
// stand their own there), where it stands on the screen at full height,
// on a transparent ground of the visible size, into the writable folder. The
// engine writes the file aside and renames it, so the next scene never reads
// a half-written picture.
bool Coco_Layer::saveTreatPicture() {
    zv::TextureCache::getInstance().removeAllTextures();
    const int w = int(ViewResolutionSize.width), h = int(ViewResolutionSize.height);
    zv::RenderTexture* target = zv::RenderTexture::create(w, h);
    if (!target) {
        ZV_LOG_WARN("Coco_Layer: no render target for %s", kTreatPicture);
        return false;
    }
    target->setPosition(float(w) * 0.5f, float(h) * 0.5f);
    if (zv::Scene* running = zv::Director::getInstance()->getRunningScene()) running->setScaleY(1.f);
    target->beginWithClear(0, 0, 0, 0);
    drawTreatWithoutStick(target, treat_);
    target->end();
    scale_Change();
    const bool saved = target->saveToFile(kTreatPicture, true);
    if (!saved) ZV_LOG_WARN("Coco_Layer: the treat picture %s was not saved", kTreatPicture);
    return saved;
}
