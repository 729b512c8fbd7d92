// The toppings of the layered mold and its stick: the fruit of layer 1 (cut
// twice, then poured from a bowl), the flowers of layer 2 (tapped in one by
// one), the candy pieces of layer 3 (they fly in) and the stick.

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/scenes/fruit/Candy_View_3.h"
#include "game/scenes/fruit/Candy_View_3_Steps.h"

using namespace candy3;
using K = Candy_View_3_Layout;

// --- the item choice ------------------------------------------------------------------

void Candy_View_3::chooseItem(int item, const TouchPoint&) {
    nextButton()->setVisible(false);
    zv::AudioEngine::getInstance()->playEffect("Tap-Battal.mp3");
    if (zv::Sprite* icon = itemPanel(Layer_No).item(item)) icon->runAction(pulse());
    itemPanel_->runAction(zv::Sequence::create(zv::DelayTime::create(kPanelWait),
                                               zv::MoveTo::create(kPanelSlide, S(K::kItemPanelX, K::kPanelAwayY)),
                                               nullptr));
    set_touch_off();
    cancelTouchOn();
    scheduleTouchOn(kChoiceGate);
    switch (Layer_No) {
        case 1: chooseFruit(item); break;
        case 2: chooseFlower(item); break;
        case 3: chooseCandy(item); break;
        default: break;
    }
}

// --- layer 1: the fruit ---------------------------------------------------------------------

void Candy_View_3::chooseFruit(int fruit) {
    Cut_Pass = 0;
    Candy_1_selected_Frute[1] = fruit;
    bowlSlot_->setTexture(numbered("Dummy_Bowl_%d.png", fruit));
    scheduleOnce([this](float) { Frute_Positon(); }, kFrutePositonDelay, "Frute_Positon");
}

// The cut point: the right edge of slice Cut_No, at the height of the next slice.
zv::Vec2 Candy_View_3::cutPoint() const {
    const int F = Candy_1_selected_Frute[1];
    const zv::Sprite* left = slices_[size_t(Cut_No - 1)];
    const float half = left ? left->getContentSize().width * left->getScaleX() * 0.5f : 0.f;
    return zv::Vec2(Piece_Pos(F, Cut_No).x * sx() + half, Piece_Pos(F, Cut_No + 1).y * sy());
}

void Candy_View_3::Frute_Positon() {
    const int F = Candy_1_selected_Frute[1];
    const int n = Piece_Count(F);
    for (int j = 1; j <= kMaxSlices; ++j) {
        if (slices_[size_t(j - 1)]) slices_[size_t(j - 1)]->removeFromParent();
        slices_[size_t(j - 1)] = nullptr;
    }
    for (int j = 1; j <= n; ++j) {
        zv::Sprite* slice = zv::Sprite::create(numbered2("Frute_%d_%d.png", F, j));
        slice->setScale(sx(), sy());
        const zv::Vec2 rest = S(Piece_Pos(F, j).x, Piece_Pos(F, j).y);
        slice->setPosition(rest - zv::Vec2(kSlideOffset, 0));
        board()->addChild(slice, n + 1 - j);  // slice 1 on top
        slice->runAction(zv::Sequence::create(
            zv::DelayTime::create(kSlideWait),
            zv::CallFunc::create([] { zv::AudioEngine::getInstance()->playEffect("fold_1.mp3"); }),
            zv::MoveTo::create(kSlideMove, rest), nullptr));
        slices_[size_t(j - 1)] = slice;
    }
    Cut_No = 1;
    knife_->setLocalZOrder(K::kCutZ);
    const zv::Vec2 p = cutPoint();
    cutLine_->runAction(zv::Sequence::create(zv::DelayTime::create(kLineWait), zv::Place::create(p), nullptr));
    knife_->runAction(zv::Sequence::create(zv::DelayTime::create(kKnifeWait),
                                           zv::Place::create(p + S(50, 50)), nullptr));
    scheduleTouchOn(kCutGate);
}

void Candy_View_3::swipeKnife(const TouchPoint& touch) {
    // Both points in the scene layer: the cut starts once the finger is more
    // than 10 points below where it went down; the knife then cuts by itself.
    if (Touch_Start.y - touch.layer.y <= kSwipe) return;
    zv::Sprite* left = slices_[size_t(Cut_No - 1)];
    zv::Sprite* right = slices_[size_t(Cut_No)];
    if (!left || !right) return;
    set_touch_off();
    cutLine_->setPosition(parkedPoint());
    knife_->setLocalZOrder(right->getLocalZOrder());
    const float height = left->getContentSize().height * left->getScaleY();
    knife_->runAction(zv::MoveBy::create(kKnifeStroke, zv::Vec2(0, -height)));
    scheduleOnce([](float) { zv::AudioEngine::getInstance()->playEffect("cut.mp3"); }, kCutSound, "cut_sound");
    const float step = kSliceStep * float(left->getLocalZOrder());
    left->runAction(zv::Sequence::create(
        zv::DelayTime::create(kSliceFall),
        zv::Spawn::create(zv::RotateTo::create(kSliceFallMove, kSliceAngle),
                          zv::MoveBy::create(kSliceFallMove, zv::Vec2(-step, 0)), nullptr),
        nullptr));
    Drag_Type = 0;
    scheduleOnce([this](float) { Line_Funcion(); }, kLineFuncionDelay, "Line_Funcion");
}

void Candy_View_3::Line_Funcion() {
    const int F = Candy_1_selected_Frute[1];
    const int n = Piece_Count(F);
    if (Cut_No < n - 1) {
        ++Cut_No;
        knife_->setLocalZOrder(slices_[size_t(Cut_No)]->getLocalZOrder());
        const zv::Vec2 p = cutPoint();
        cutLine_->setPosition(p);
        knife_->setPosition(p + S(50, 50));
        scheduleTouchOn(kNextCutGate);
        return;
    }
    // The fruit is cut: the slices slide away to the right.
    knife_->setPosition(parkedPoint());
    for (int j = 1; j <= n; ++j) {
        const zv::Vec2 away = S(Piece_Pos(F, j).x, Piece_Pos(F, j).y) + zv::Vec2(kSlideOffset, 0);
        slices_[size_t(j - 1)]->runAction(
            zv::Sequence::create(zv::DelayTime::create(kSlideOutWait), zv::MoveTo::create(kSlideMove, away), nullptr));
    }
    if (Cut_Pass == 0) {
        Cut_No = 0;
        Cut_Pass = 1;
        scheduleOnce([this](float) { Frute_Positon(); }, kSecondFruitDelay, "Frute_Positon");
        return;
    }
    // Both fruits cut: the bowl of pieces waits on the table; the panel stays away.
    bowlSlot_->runAction(zv::Sequence::create(zv::DelayTime::create(kParkWait), zv::Show::create(), nullptr));
    nextButton()->setTag(20);
    nextButton()->runAction(zv::Sequence::create(zv::DelayTime::create(kParkWait), zv::Show::create(), nullptr));
    scheduleTouchOn(kParkGate);
}

void Candy_View_3::bringInBowl() {
    bowlSlot_->setVisible(false);
    const zv::Vec2 work = S(K::kMoldX, K::kMoldWorkY);
    moldBack_->runAction(zv::MoveTo::create(kBowlMoldMove, work));
    moldFront_->runAction(zv::MoveTo::create(kBowlMoldMove, work));
    scheduleOnce([this](float) { Bowl_Effect(); }, kBowlEffectDelay, "Bowl_Effect");
}

void Candy_View_3::Bowl_Effect() {
    const int F = Candy_1_selected_Frute[1];
    if (bowl_) bowl_->removeFromParent();
    bowl_ = zv::Sprite::create("bowl_Back.png");
    bowl_->setScale(sx(), sy());
    bowl_->setPosition(S(K::kBowlStartX, K::kBowlY));
    bowl_->setOpacity(255);
    board()->addChild(bowl_, 2);
    for (int j = 1; j <= kFruitPieces; ++j) {
        zv::Sprite* piece = zv::Sprite::create(numbered("Cut_Glass_Frute_%d.png", F));
        piece->setScale(1.f, 1.f);
        piece->setPosition(kBowlPieces[j - 1]);
        bowl_->addChild(piece, 2 * Piece_Count(F) + 1 - j);
        bowlPieces_[size_t(j - 1)] = piece;
    }
    zv::Sprite* rim = zv::Sprite::create("bowl_up.png");
    rim->setScale(1.f, 1.f);
    rim->setPosition(K::kBowlUpX, K::kBowlUpY);
    bowl_->addChild(rim, 10);
    bowl_->runAction(zv::Sequence::create(zv::DelayTime::create(kBowlWait),
                                          zv::MoveTo::create(kBowlSlide, S(K::kBowlX, K::kBowlY)), nullptr));
    cancelTouchOn();
    scheduleTouchOn(kBowlGate);
}

void Candy_View_3::dragBowl(const TouchPoint& touch) {
    bowl_->setPosition(touch.game);
    bowl_->setLocalZOrder(10);
    if (!dropsOn(touch.game, S(K::kBowlDropX, K::kBowlDropY))) return;

    const int F = Candy_1_selected_Frute[1];
    const int s = Candy_3_Shape;
    Drag_Type = 0;
    set_touch_off();
    moveParticleTo(moldPoint());
    bowl_->setOpacity(254);  // poured: it cannot be dragged again

    const float droppedY = bowl_->getPositionY();
    bowl_->runAction(zv::Sequence::create(
        zv::Spawn::create(zv::RotateTo::create(kBowlTiltTime, K::kBowlTilt),
                          zv::MoveTo::create(kBowlTiltTime, S(K::kBowlPourX, K::kBowlPourY)), nullptr),
        zv::DelayTime::create(kBowlHold),
        zv::CallFunc::create([this] {
            bowl_->setRotation(0);
            showSparkle();
        }),
        zv::MoveTo::create(kBowlLeave, zv::Vec2(K::kBowlLeaveX * sx(), droppedY)), nullptr));

    for (int k = 1; k <= kFruitPieces; ++k) {
        zv::Sprite* piece = fruitPieces_[size_t(k - 1)];
        piece->setTexture(numbered("Cut_Glass_Frute_%d.png", F));
        const float wait = kPieceWait + kPieceStep * float(k);
        piece->runAction(zv::Sequence::create(
            zv::DelayTime::create(wait), zv::Show::create(),
            zv::Spawn::create(zv::MoveTo::create(kPieceFly, Topping_Pos(1, s, k)),
                              zv::RotateTo::create(kPieceFly, kPieceTurn), nullptr),
            zv::CallFunc::create([] { zv::AudioEngine::getInstance()->playEffect("fruit put in jar.mp3"); }),
            nullptr));
        bowlPieces_[size_t(k - 1)]->runAction(
            zv::Sequence::create(zv::DelayTime::create(wait), zv::Hide::create(), nullptr));
    }
    cancelTouchOn();
    scheduleTouchOn(kPouredGate);
    showNextAfter(30, kNextWait);
}

// --- layer 2: the flowers ---------------------------------------------------------------------

void Candy_View_3::chooseFlower(int kind) {
    const int n = Flower_Count(kind);
    Flover_Slecet_int = kind;
    for (zv::Sprite* old : flowerParts_) old->removeFromParent();
    for (zv::Sprite* old : flowerPieces_) old->removeFromParent();
    flowerParts_.clear();
    flowerPieces_.clear();
    Flower_Placed = 0;

    for (int k = 0; k <= n; ++k) {
        zv::Sprite* part = zv::Sprite::create(numbered2("flower_main_%d_%d.png", kind, k));
        part->setPosition(S(Flower_Pos(kind, k).x, Flower_Pos(kind, k).y));
        part->setScale(0.f);
        const bool bigOnTop = k == 0 && !bigFlowerBelow(kind);
        board()->addChild(part, bigOnTop ? K::kBigFlowerZ : 0);
        part->runAction(zv::Sequence::create(zv::DelayTime::create(kFlowerGrow),
                                             zv::ScaleTo::create(0.f, sx(), sy()), nullptr));
        flowerParts_.push_back(part);
    }
    for (int k = 1; k <= n; ++k) {
        zv::Sprite* piece = zv::Sprite::create(numbered2("flower_main_%d_%d.png", kind, k));
        piece->setScale(K::kPieceScale);
        piece->setPosition(K::kFlowerPieceX, K::kFlowerPieceY);
        piece->setVisible(false);
        layers_[1]->addChild(piece, 2);
        flowerPieces_.push_back(piece);
    }
}

bool Candy_View_3::tapFlower(const zv::Vec2& p) {
    const int n = int(flowerPieces_.size());
    for (int k = 1; k <= n; ++k) {
        zv::Sprite* part = flowerParts_[size_t(k)];
        if (!part->getBoundingBox().containsPoint(p)) continue;
        ++Flower_Placed;
        part->setPosition(parkedPoint());
        zv::Sprite* piece = flowerPieces_[size_t(k - 1)];
        piece->setVisible(true);
        piece->runAction(zv::MoveTo::create(kFlowerFly, Topping_Pos(2, Candy_3_Shape, k)));
        if (Flower_Placed == n) {
            zv::Sprite* big = flowerParts_[0];
            big->runAction(zv::Sequence::create(
                zv::DelayTime::create(kBigFlowerWait),
                zv::MoveTo::create(kBigFlowerLeave, zv::Vec2(K::kFlowerAwayX * sx(), big->getPositionY())), nullptr));
            moveParticleTo(moldPoint());
            scheduleOnce([this](float) { showSparkle(); }, kSparkleDelay, "sparkle");
            showNextAfter(60, kNextWait);
        }
        return true;  // one touch places one flower
    }
    return false;
}

// --- layer 3: the candy ------------------------------------------------------------------------

void Candy_View_3::chooseCandy(int candy) {
    Candy_3_Candy = candy;
    for (zv::Sprite* old : candyPieces_) old->removeFromParent();
    candyPieces_.clear();
    for (int k = 1; k <= kCandyPieces; ++k) {
        zv::Sprite* piece = zv::Sprite::create(numbered("Decoration_Use_item_1_%d.png", candy));
        piece->setScale(1.f, 1.f);
        piece->setPosition(K::kCandyPieceX, K::kCandyPieceY);
        layers_[2]->addChild(piece, 2);
        piece->runAction(zv::MoveTo::create(kFlowerFly, Topping_Pos(3, Candy_3_Shape, k)));
        candyPieces_.push_back(piece);
    }
    moveParticleTo(moldPoint());
    scheduleOnce([this](float) { showSparkle(); }, kSparkleDelay, "sparkle");
    showNextAfter(90, kNextWait);
}

// --- the stick -------------------------------------------------------------------------------------

void Candy_View_3::bringInSticks() {
    bottlePanel_.panel()->runAction(zv::MoveTo::create(kPanelAway, panelPlace(K::kPanelAwayY)));
    stickPanel_.panel()->runAction(zv::Sequence::create(zv::DelayTime::create(kPanelWait),
                                                        zv::MoveTo::create(kPanelSlide, panelPlace(K::kPanelY)),
                                                        nullptr));
    scheduleTouchOn(kStickPanelGate);
}

void Candy_View_3::chooseStick(int t, const TouchPoint&) {
    zv::AudioEngine::getInstance()->playEffect("Tap-Battal.mp3");
    Candy_3_Stick = t;
    zv::Sprite* chosen = stickPanel_.item(t);
    chosen->runAction(pulse());
    chosen->runAction(zv::Sequence::create(zv::DelayTime::create(kChosenHide), zv::Hide::create(), nullptr));
    moveParticleTo(moldBack_->getPosition());

    const zv::Vec2 rest = Stick_Pos(Candy_3_Shape);
    stick_->setTexture(numbered("Level_3_Stick_%d.png", t));
    stick_->setPosition(rest.x, Candy_View_3_Layout::kStickStartY * sy());
    stick_->setVisible(true);
    stick_->runAction(zv::Sequence::create(zv::DelayTime::create(kStickWait), zv::MoveTo::create(kStickFall, rest),
                                           zv::CallFunc::create([this] { showCompletion(); }), nullptr));
    nextButton()->setTag(110);
    set_touch_off();
    cancelTouchOn();
    scheduleTouchOn(kStickGate);
}
