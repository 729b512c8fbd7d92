#include "game/scenes/fruit/Frute_View.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/BowlPour.h"
#include "game/core/mechanics/Fridge.h"
#include "game/core/mechanics/FruitCut.h"
#include "game/core/mechanics/Layout.h"
#include "game/core/mechanics/Pictures.h"

namespace {

using K = Frute_View_Layout;
using layout::L;
using layout::S;
using namespace frute_tables;

// Nodes made at creation, in the scene's order (the item panel is built by
// ItemPanel; the frame adds the particle, the settings panel and Next). The
// fill and the frozen flavour take Candy_1_flv's picture when built.
constexpr mech::NodeRow kNodes[] = {
    {.role = "cut line", .picture = "cut_line.png", .at = layout::Parked(), .z = 10},
    {.role = "knife", .picture = "knife.png", .at = layout::Parked(), .z = 10},
    {.role = "mold", .picture = "Candy_1_mold.png", .at = L(-500, 464), .z = 10, .opacity = mech::kBusy},
    {.role = "mold fill", .picture = "Mode_Flv_%d.png", .number = 1, .parent = "mold", .at = S(115, 180), .z = 2},
    {.role = "mold cap", .picture = "Candy_1_cap.png", .parent = "mold", .at = S(600, 630), .z = 2, .hidden = true},
    {.role = "mold piece", .picture = "Cut_Glass_Frute_%d.png", .number = 1, .parent = "mold", .at = S(130, 372),
     .z = 2, .scale = mech::screen(0.6f), .hidden = true, .count = kRows * kPiecesPerRow},
    {.role = "mold rim", .picture = "Candy_1_mold_up.png", .parent = "mold", .at = S(114, 231), .z = 3},
    {.role = "fridge", .picture = "friz.png", .at = L(1000, 695)},
    {.role = "frozen candy", .picture = "Candy_cap_up.png", .at = L(329, 698), .scale = mech::screen(0.3f),
     .hidden = true},
    {.role = "frozen flavour", .picture = "Mode_up_flv_%d.png", .number = 1, .parent = "frozen candy",
     .at = S(113, 256), .z = -1},
    // Placed row by row from kTreatRows when built.
    {.role = "frozen piece", .picture = "Cut_Glass_Frute_%d.png", .number = 1, .parent = "frozen flavour",
     .scale = mech::screen(0.6f), .hidden = true, .count = kRows * kPiecesPerRow},
    {.role = "door", .picture = "Friz_Door.png", .at = L(1000, 535).plusD(), .z = 5, .anchor = {0.5f, 0.f}},
    {.role = "frost 1", .picture = "Friz_Door_Fream_1.png", .at = L(1000, 695), .z = 5, .opacity = 0},
    {.role = "frost 2", .picture = "Friz_Door_Fream_2.png", .at = L(1000, 695), .z = 5, .opacity = 0},
    // Slots 1–3 at L(131, 328) +d, L(330, 328) +d, L(522, 328) +d.
    {.role = "bowl slot", .picture = "Dummy_Bowl_1.png", .z = 5, .hidden = true, .count = kRows},
};

// The cutting mechanic, the bowl and the fridge with this scene's pictures;
// every time and place is the mechanics' default, which is this scene's.
constexpr mech::CutConfig kCut{.slicePicture = "Frute_%d_%d.png"};
constexpr mech::BowlConfig kBowl{.back = "bowl_Back.png", .piece = "Cut_Glass_Frute_%d.png", .front = "bowl_up.png"};

constexpr int kDragBowl = 2, kDragMold = 3;
constexpr int kTagMold = 10, kTagFridge = 20, kTagLeave = 30;

zv::Vec2 Ld(float x, float y) { return L(x, y).plusD(); }

void play(const char* effect) { zv::AudioEngine::getInstance()->playEffect(effect); }

}  // namespace

// Named as its row, like the stand-in it replaces, so tools find it by name.
Frute_View::Frute_View(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}
Frute_View::~Frute_View() = default;

zv::Vec2 Frute_View::slicePosition(int F, int j) {
    const FruitRow* row = fruit(F);
    if (!row || j < 1 || j > row->pieceCount) return zv::Vec2();
    const float x0 = layout::rx() * row->X + layout::e();
    return zv::Vec2(x0 + row->dx[j - 1], row->y[j - 1] * layout::ry());
}

int Frute_View::Cut_No() const { return cutter_ ? cutter_->Cut_No : 0; }
int Frute_View::Cut_Pass() const { return cutter_ ? cutter_->Cut_Pass : 0; }
zv::Sprite* Frute_View::slice(int j) const { return cutter_ ? cutter_->slice(j) : nullptr; }
zv::Sprite* Frute_View::pouringBowl() const { return bowls_ ? bowls_->bowl() : nullptr; }
zv::Sprite* Frute_View::bowlPiece(int i) const { return bowls_ ? bowls_->bowlPiece(i) : nullptr; }

bool Frute_View::buildScene() {
    // Each visit starts with no fruit chosen: a one-fruit play after a
    // three-fruit one must not carry the earlier rows to the chocolate scene.
    Candy_1_selected_Frute.fill(0);
    panel_ = ItemPanel::build(kFruitPanel, this, L(K::kPanelX, K::kPanelAwayY), &lock_schemes::kFruit);
    if (!panel_.isBuilt()) return false;
    locks().addScrollView(panel_.scrollView());

    nodes_ = mech::buildNodes(this, kNodes);
    sprite("mold fill")->setTexture(mech::picture("Mode_Flv_%d.png", Candy_1_flv));
    sprite("frozen flavour")->setTexture(mech::picture("Mode_up_flv_%d.png", Candy_1_flv));
    for (int b = 1; b <= kRows; ++b) {
        sprite("bowl slot", b)->setPosition(Ld(K::kSlotX[b - 1], K::kSlotY));
        for (int i = 1; i <= kPiecesPerRow; ++i) {
            const Pt p = kTreatRows[b - 1][i - 1];
            frozenPiece(b, i)->setPosition(S(p.x, p.y));
        }
    }

    cutter_ = std::make_unique<mech::FruitCutter>(*this, kCut, Drag_Type, this, sprite("knife"), sprite("cut line"));
    cutter_->onFinished = [this] { parkBowl(); };
    bowls_ = std::make_unique<mech::BowlPour>(*this, kBowl, this);
    fridge_ = std::make_unique<mech::Fridge>(*this, mech::kFruitFridge, sprite("fridge"), sprite("door"),
                                             sprite("frost 1"), sprite("frost 2"));

    // The touch that begins is tested knife, bowl, mold, Next: the bowl is
    // registered before the mold.
    drag_ = mech::DragControl(Drag_Type, this);
    drag_.add({.type = kDragBowl, .rest = L(K::kBowlX, K::kBowlY), .restZ = 2,
               .target = L(K::kBowlDropX, K::kBowlDropY), .dragZ = 10,
               .onPick = [this] {
                   pouringBowl()->setLocalZOrder(10);
                   play("Cucumber pick out.mp3");
               },
               .onDrop = [this] { pourBowl(); }});
    drag_.add({.type = kDragMold, .node = sprite("mold"), .rest = L(K::kMoldX, K::kMoldY),
               .target = L(K::kCandyX, K::kCandyY), .onDrop = [this] { freeze(); }});
    return true;
}

zv::Vec2 Frute_View::completionParticlePosition() const { return S(K::kParticleX, K::kParticleY); }

// Step 0: the panel slides down into view while its row scrolls past once;
// the frame keeps the gate closed for 2.2 s.
void Frute_View::startScene() {
    panel_.panel()->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kPanelWait), zv::MoveTo::create(K::kPanelSlide, L(K::kPanelX, K::kPanelY)),
        nullptr));
    panel_.runOpeningScroll(0.f, K::kOpeningScroll);
}

void Frute_View::touchBegan(const TouchPoint& touch) {
    if (cutter_->touchBegan(touch.layer)) return;
    if (drag_.begin(touch.layer)) return;
    if (nextButtonHit(touch.layer)) pressNext();
}

void Frute_View::touchMoved(const TouchPoint& touch) {
    if (!cutter_->touchMoved(touch.layer)) drag_.move(touch.layer);
}

void Frute_View::touchEnded(const TouchPoint& touch) {
    const zv::Vec2 world = toWorld(touch.layer);
    if (choosingFruit_ && isTap(touch.layer) && panel_.windowContains(world)) {
        for (int i : panel_.itemsAt(world)) {
            if (!choosingFruit_) break;  // one fruit per tap
            if (panel_.isLocked(i))
                locks().offer(lock_schemes::kFruit, 0, i, panel_.badge(i));
            else
                chooseFruit(i);
        }
        return;
    }
    drag_.end();  // a bowl or the mold let go off its target goes back
}

// Step 1: a fruit is chosen; two of its kind are cut.
void Frute_View::chooseFruit(int fruitNumber) {
    // The mold has three rows: a fourth fruit has nowhere to go. (The panel
    // stays away after the third, so this only guards the table's bounds.)
    if (Frute_Count >= kRows || !fruit(fruitNumber)) return;

    nextButton()->setVisible(false);
    play("Tap-Battal.mp3");
    zv::Sprite* icon = panel_.item(fruitNumber);
    icon->runAction(zv::Sequence::create(zv::ScaleTo::create(K::kIconPulse, 0.9f * layout::sx(), 0.9f * layout::sy()),
                                         zv::ScaleTo::create(K::kIconPulse, layout::sx(), layout::sy()), nullptr));

    choosingFruit_ = false;
    ++Frute_Count;
    Candy_1_selected_Frute[size_t(Frute_Count)] = fruitNumber;
    sprite("bowl slot", Frute_Count)->setTexture(mech::picture("Dummy_Bowl_%d.png", fruitNumber));

    panel_.panel()->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kChoosePanelWait),
        zv::MoveTo::create(K::kPanelSlide, L(K::kPanelX, K::kPanelAwayY)), nullptr));

    std::vector<zv::Vec2> positions;
    for (int j = 1; j <= fruit(fruitNumber)->pieceCount; ++j) positions.push_back(slicePosition(fruitNumber, j));
    cutter_->choose(fruitNumber, std::move(positions));  // Cut_Pass = 0
    cutter_->scheduleFrute_Positon(K::kCutStart);
    set_touch_off();
    cancelTouchOn();
    scheduleTouchOn(K::kChooseTouchOn);
}

void Frute_View::Frute_Positon() { cutter_->Frute_Positon(); }
void Frute_View::Line_Funcion() { cutter_->Line_Funcion(); }

// Step 2: both fruits of the kind are cut; its bowl is parked on the table.
void Frute_View::parkBowl() {
    choosingFruit_ = Frute_Count != kRows;
    if (Frute_Count != kRows)
        panel_.panel()->runAction(zv::Sequence::create(
            zv::DelayTime::create(K::kParkWait), zv::MoveTo::create(K::kPanelSlide, L(K::kPanelX, K::kPanelY)),
            nullptr));
    sprite("bowl slot", Frute_Count)
        ->runAction(zv::Sequence::create(zv::DelayTime::create(K::kParkWait), zv::Show::create(), nullptr));
    nextButton()->setTag(kTagMold);
    nextButton()->runAction(zv::Sequence::create(zv::DelayTime::create(K::kParkWait), zv::Show::create(), nullptr));
    scheduleTouchOn(K::kParkTouchOn);
}

void Frute_View::onNext(int tag) {
    switch (tag) {
        case kTagMold: bringMold(); break;
        case kTagFridge: bringFridge(); break;
        case kTagLeave: leaveAfter(K::kLeave); break;
        default: break;  // Next is only shown with one of the three tags
    }
}

// Step 3: the mold comes in and the first bowl follows.
void Frute_View::bringMold() {
    choosingFruit_ = false;
    nextButton()->setTag(kTagFridge);
    Bowl_No = 1;
    for (int b = 1; b <= kRows; ++b)
        sprite("bowl slot", b)->runAction(
            zv::Sequence::create(zv::DelayTime::create(K::kSlotsHide), zv::Hide::create(), nullptr));
    sprite("mold")->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kMoldWait),
        zv::EaseElasticIn::create(zv::MoveTo::create(K::kMoldSlide, L(K::kMoldX, K::kMoldY)), K::kElasticPeriod),
        nullptr));
    panel_.panel()->stopAllActions();
    panel_.panel()->runAction(zv::MoveTo::create(K::kPanelSlide, L(K::kPanelX, K::kPanelAwayY)));
    scheduleOnce([this](float) { Bowl_Effect(); }, K::kFirstBowl, "Bowl_Effect");
}

// Step 4: bowl Bowl_No of its fruit slides in.
void Frute_View::Bowl_Effect() {
    if (Bowl_No < 1 || Bowl_No > Frute_Count) return;
    const int F = Candy_1_selected_Frute[size_t(Bowl_No)];
    const FruitRow* row = fruit(F);
    if (!row) return;
    drag_.setNode(kDragBowl, bowls_->Bowl_Effect(F, row->pieceCount));
}

// Step 5: the bowl was dropped over the mold; its pieces fly into row Bowl_No.
void Frute_View::pourBowl() {
    const int F = Candy_1_selected_Frute[size_t(Bowl_No)];
    zv::Sprite* pieces[kPiecesPerRow];
    zv::Vec2 places[kPiecesPerRow];
    for (int i = 1; i <= kPiecesPerRow; ++i) {
        pieces[i - 1] = moldPiece(Bowl_No, i);
        const Pt p = kMoldRows[Bowl_No - 1][i - 1];
        places[i - 1] = S(p.x, p.y);
    }
    bowls_->pour(sprite("mold"), pieces, places, F);
    if (Bowl_No == Frute_Count) {
        cancelTouchOn();
        scheduleTouchOn(K::kLastBowlTouchOn);
        nextButton()->runAction(
            zv::Sequence::create(zv::DelayTime::create(K::kLastBowlTouchOn), zv::Show::create(), nullptr));
    } else {
        ++Bowl_No;
        scheduleOnce([this](float) { Bowl_Effect(); }, K::kNextBowl, "Bowl_Effect");
    }
}

// Step 6: the cap closes the mold and the fridge comes in with its door open.
void Frute_View::bringFridge() {
    nextButton()->setTag(kTagLeave);
    zv::Sprite* cap = sprite("mold cap");
    cap->setVisible(true);
    cap->runAction(zv::MoveTo::create(K::kCapClose, S(K::kCapX, K::kCapY)));
    fridge_->arrive([this] { mech::setDraggable(sprite("mold"), true); });
}

// Step 7: the mold was dropped into the fridge; it freezes and the candy
// comes out with the rows of the chosen fruits.
void Frute_View::freeze() {
    zv::Sprite* mold = sprite("mold");
    mech::setDraggable(mold, false);
    const zv::Vec2 candyAt = L(K::kCandyX, K::kCandyY);
    auto* moldAfter = zv::Sequence::create(zv::DelayTime::create(K::kFreezeHold), zv::Place::create(layout::parkingPoint()),
                                           zv::ScaleTo::create(K::kMoldVanish, 0.f), nullptr);
    fridge_->freeze({{mold, moldAfter}}, candyAt);  // door, frost, sparkle at 7 s, Next at 9 s

    zv::Sprite* candy = sprite("frozen candy");
    candy->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kFreezeHold), zv::Show::create(), zv::DelayTime::create(K::kCandyHold),
        zv::Spawn::create(zv::RotateTo::create(K::kCandyGrow, K::kCandyTurn),
                          zv::ScaleTo::create(K::kCandyGrow, layout::sx(), layout::sy()), nullptr),
        nullptr));
    for (int b = 1; b <= Frute_Count; ++b)
        for (int i = 1; i <= kPiecesPerRow; ++i) {
            zv::Sprite* piece = frozenPiece(b, i);
            piece->setTexture(mech::picture("Cut_Glass_Frute_%d.png", Candy_1_selected_Frute[size_t(b)]));
            piece->setVisible(true);
        }
}
