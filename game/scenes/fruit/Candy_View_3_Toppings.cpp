// The toppings of the layered mold and its stick: the fruit of layer 1 (cut
// twice, then poured from a bowl), the flowers of layer 2 (tapped in one by
// one), the candy pieces of layer 3 (they fly in) and the stick.

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Layout.h"
#include "game/scenes/fruit/Candy_View_3.h"
#include "game/scenes/fruit/Candy_View_3_Steps.h"

using namespace candy3;
using K = Candy_View_3_Layout;

// --- the item choice ------------------------------------------------------------------

void Candy_View_3::chooseItem(int item, const TouchPoint&) {
    stage_ = Stage::None;  // one item per layer
    nextButton()->setVisible(false);
    zv::AudioEngine::getInstance()->playEffect("Tap-Battal.mp3");
    if (zv::Sprite* icon = itemPanel(Layer_No).item(item)) icon->runAction(pulse());
    // The pulse lasts 0.4 s (0.2 s down, 0.2 s back) and the panel starts to leave at 0.5 s, so
    // the tapped icon finishes its pulse in place.
    itemPanel_->runAction(zv::Sequence::create(zv::DelayTime::create(kPanelWait),
                                               zv::MoveTo::create(kPanelSlide, S(K::kItemPanelX, K::kPanelAwayY)),
                                               nullptr));
    // The pending touch-on of an earlier step has to go before the new one is set, or touch could
    // come back sooner than 1 s after this choice.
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
    // Bowl_Effect and pourBowl read this slot again later, so it must keep the choice until the
    // bowl has been poured.
    Candy_1_selected_Frute[1] = fruit;
    bowlSlot_->setTexture(numbered("Dummy_Bowl_%d.png", fruit));
    // The fruit scene's cut with this board's slice table; Cut_Pass starts at 0.
    std::vector<zv::Vec2> slices;
    // The number of slices depends on the fruit: fruit 2 gives four, the first at (190, 589)
    // before scaling, while fruit 3 gives only two.
    for (int j = 1; j <= Piece_Count(fruit); ++j) slices.push_back(S(Piece_Pos(fruit, j).x, Piece_Pos(fruit, j).y));
    cutter_->choose(fruit, std::move(slices));
    cutter_->scheduleFrute_Positon(kFrutePositonDelay);
}

void Candy_View_3::Frute_Positon() { cutter_->Frute_Positon(); }
void Candy_View_3::Line_Funcion() { cutter_->Line_Funcion(); }

// The bowl and the Next button both appear after 2 s and touch returns at 2.5 s, so neither can be
// pressed before it is seen.
void Candy_View_3::parkBowl() {
    // Both fruits cut: the bowl of pieces waits on the table; the panel stays away.
    bowlSlot_->runAction(zv::Sequence::create(zv::DelayTime::create(kParkWait), zv::Show::create(), nullptr));
    showNextAfter(20, kParkWait);
    scheduleTouchOn(kParkGate);
}

void Candy_View_3::bringInBowl() {
    bowlSlot_->setVisible(false);
    const zv::Vec2 work = S(K::kMoldX, K::kMoldWorkY);
    // Back and front are separate sprites and need the same move and time to stay together. They
    // arrive after 0.5 s, half a second before Bowl_Effect runs.
    moldBack_->runAction(zv::MoveTo::create(kBowlMoldMove, work));
    moldFront_->runAction(zv::MoveTo::create(kBowlMoldMove, work));
    scheduleOnce([this](float) { Bowl_Effect(); }, kBowlEffectDelay, "Bowl_Effect");
}

void Candy_View_3::Bowl_Effect() {
    const int F = Candy_1_selected_Frute[1];
    drag_.setNode(2, bowls_->Bowl_Effect(F, Piece_Count(F)));
}

void Candy_View_3::pourBowl() {
    const int s = Candy_3_Shape;
    std::array<zv::Vec2, kFruitPieces> rest;
    // Topping_Pos counts from 1 and the array from 0. Four resting places are filled whatever the
    // fruit's slice count; for shape 1 the first is (83, 70), left unscaled because it is in the
    // layer sprite's own units.
    for (int k = 1; k <= kFruitPieces; ++k) rest[size_t(k - 1)] = Topping_Pos(1, s, k);
    bowls_->pour(moldFront_, fruitPieces_, rest, Candy_1_selected_Frute[1]);
    moveParticleTo(moldPoint());  // the sparkle plays over the mold
    cancelTouchOn();
    scheduleTouchOn(kPouredGate);
    showNextAfter(30, kNextWait);
}

// --- layer 2: the flowers ---------------------------------------------------------------------

void Candy_View_3::chooseFlower(int kind) {
    // A kind with n small flowers gets n + 1 parts on the board, part 0 being the big one, and n
    // hidden pieces in the layer. Kind 1 makes 8 parts and 7 pieces. tapFlower relies on this
    // pairing: part k belongs to piece k - 1.
    const int n = Flower_Count(kind);
    Flover_Slecet_int = kind;
    // Sprites of an earlier choice leave their parents before the lists are cleared; the other way
    // round they would stay on screen with nothing here to find them by.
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
        // The scale takes no time, so the flowers stay at size zero for 0.5 s and then stand at
        // full size at once.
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

// Returns true only when a small flower was hit. The search starts at 1, so the big flower is no
// target, and where boxes overlap the lowest k wins.
bool Candy_View_3::tapFlower(const zv::Vec2& p) {
    const int n = int(flowerPieces_.size());
    for (int k = 1; k <= n; ++k) {
        zv::Sprite* part = flowerParts_[size_t(k)];
        if (!part->getBoundingBox().containsPoint(p)) continue;
        ++Flower_Placed;
        // Once parked, the part is out of reach of further taps. Otherwise one flower could be
        // counted twice and Flower_Placed would reach n too early.
        layout::park(part);
        zv::Sprite* piece = flowerPieces_[size_t(k - 1)];
        piece->setVisible(true);
        piece->runAction(zv::MoveTo::create(kFlowerFly, Topping_Pos(2, Candy_3_Shape, k)));
        // After the last flower the big one waits 0.5 s and slides off level in 0.2 s, so it is
        // gone by 0.7 s, before the sparkle and Next come at 1 s.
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
        // The pieces share one starting point and fan out to their own places in 0.5 s, which
        // leaves half a second before the sparkle.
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
    // The stick panel sets off at 0.5 s, when the bottle panel has been away for 0.3 s, and is
    // down at 1 s.
    stickPanel_.panel()->runAction(zv::Sequence::create(zv::DelayTime::create(kPanelWait),
                                                        zv::MoveTo::create(kPanelSlide, panelPlace(K::kPanelY)),
                                                        nullptr));
    stage_ = Stage::Sticks;
    scheduleTouchOn(kStickPanelGate);
}

void Candy_View_3::chooseStick(int t, const TouchPoint&) {
    stage_ = Stage::None;
    zv::AudioEngine::getInstance()->playEffect("Tap-Battal.mp3");
    Candy_3_Stick = t;
    zv::Sprite* chosen = stickPanel_.item(t);
    chosen->runAction(pulse());
    // This runs beside the pulse, which ends at 0.4 s, so the item hides just after it.
    chosen->runAction(zv::Sequence::create(zv::DelayTime::create(kChosenHide), zv::Hide::create(), nullptr));
    moveParticleTo(moldBack_->getPosition());

    const zv::Vec2 rest = Stick_Pos(Candy_3_Shape);
    stick_->setTexture(numbered("Level_3_Stick_%d.png", t));
    // The start has the same x as the resting place, so the stick drops straight down.
    stick_->setPosition(rest.x, Candy_View_3_Layout::kStickStartY * sy());
    stick_->setVisible(true);
    stick_->runAction(zv::Sequence::create(zv::DelayTime::create(kStickWait), zv::MoveTo::create(kStickFall, rest),
                                           zv::CallFunc::create([this] { showCompletion(); }), nullptr));
    // bringInFridge checks for 110 to send away the stick panel instead of the bottle panel.
    nextButton()->setTag(110);
    set_touch_off();
    cancelTouchOn();
    scheduleTouchOn(kStickGate);
}
