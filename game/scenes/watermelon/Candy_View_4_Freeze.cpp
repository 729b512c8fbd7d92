// The end of the watermelon scene: three times the fridge comes in and the
// glass is dragged inside to freeze; between the freezes a stick goes in and
// a lemon is cut and two pieces drop into the glass. After the third freeze
// the treat, out of its cup, is saved as the picture the eating scene shows.
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/FruitCut.h"
#include "game/core/mechanics/Fridge.h"
#include "game/core/mechanics/Layout.h"
#include "game/core/mechanics/NodeTable.h"
#include "game/core/mechanics/Pictures.h"
#include "game/scenes/watermelon/Candy_View_4.h"
#include "game/core/RowNudge.h"

using namespace candy_view_4;

namespace {

using mech::NodeRow;
// Takes the glass through three freezes, with the stick and the lemon between them, and ends by
// saving the treat as a picture. In each round fridgeArrives raises Fridge_Count and lets the
// glass be dragged, the drop calls freezeGlass, and the phase code set there decides what Next
// starts. Fridge_Count picks the fridge object, the frozen fill and the phase, so it may change
// only on an arrival. The cutter runs the lemon step and reports back through lemonDone. The glass
// group these steps move is made earlier, when a glass is chosen.
constexpr layout::Pos S(P p) { return layout::S(p.x, p.y); }

// The jugs, the knife and its cut line, the fridge and the lemon bowl, after the panels.
constexpr NodeRow kLaterNodes[] = {
    {.role = "juice jug", .picture = "watermalone_Layer_jug.png", .at = S(Pours::kJuiceJug), .z = 2},
    {.role = "milk jug", .picture = "Milk.png", .at = S(Pours::kMilkJug)},
    {.role = "cut line", .picture = "cut_line.png", .at = layout::Parked(), .z = 10},
    {.role = "knife", .picture = "knife.png", .at = layout::Parked(), .z = 10},
    {.role = "fridge", .picture = "friz.png", .at = S(Fridge::kStart)},
    {.role = "fridge door", .picture = "Friz_Door.png", .at = S(Fridge::kDoorStart), .z = 5, .anchor = {0.5f, 0}},
    {.role = "frost 1", .picture = "Friz_Door_Fream_1.png", .at = S(Fridge::kStart), .z = 5, .opacity = 0},
    {.role = "frost 2", .picture = "Friz_Door_Fream_2.png", .at = S(Fridge::kStart), .z = 5, .opacity = 0},
    {.role = "lemon bowl", .picture = "Lemon_bowl.png", .at = S(Lemon::kLemonBowl), .z = 5, .hidden = true},
};

// Sticks 1–10 in a row at y 160, 40 apart, starting at 50·rx.
constexpr ItemPanelLayout kStickPanel{
    "HM_panel.png", "HM_panel_IPAD.png", Glass::kScrollView, /*fullWidthView*/ true, Glass::kViewHeight,
    "Level_3_Stick_%d.png", Stick::kCount, Stick::kFirstX, Stick::kGap, Stick::kItemY, /*itemScale*/ 1,
    Stick::kContentTrim,
};

// The glass's fridge comes in after half a second and leaves the gate to the
// scene; the first two freezes stand the glass upright, the third turns it
// upside down so the treat comes out of its cup.
constexpr mech::FridgeConfig kGlassFridge = [] {
    mech::FridgeConfig c = mech::kQuickFridge;
    c.fridgeAt = S(P(Fridge::kX, Fridge::kY));
    c.doorAt = S(P(Fridge::kX, Fridge::kDoorY));
    c.frostAt = S(P(Fridge::kX, Fridge::kY));
    c.spin = Fridge::kUpright;
    return c;
}();
// After the third freeze the treat still grows and moves after 9 s; Next
// waits until it is at rest (the freeze below shows it), so the picture
// Next takes is of the whole treat where it stands.
constexpr mech::FridgeConfig kLastFridge = [] {
    mech::FridgeConfig c = kGlassFridge;
    c.spin = Fridge::kUpsideDown;
    c.nextAt = 0;
    return c;
}();

// The lemon: four pieces, one picture each, slice 1 on top; one lemon, three cuts.
constexpr mech::CutConfig kLemonPieces{.slicePicture = "lemon_Frute_%d.png", .pictureHasKind = false, .zTop = 3,
                                    .fruitsPerChoice = 1};

}  // namespace

void Candy_View_4::buildFridgeAndLemon() {
    // 320 is half the 640-wide design. The panel is a child of the game layer, so the layer's own
    // x is taken off: with sx 1.5 and a layer at x 40, 480 - 40 = 440 in the layer stands at 480
    // in the scene.
    const zv::Vec2 panelAt(320 * layout::sx() - GameLayerPositionX, Glass::kPanelY);
    stickPanel_ = ItemPanel::build(kStickPanel, gameLayer(), panelAt, &lock_schemes::kGlassStick);
    if (stickPanel_.isBuilt()) {
        stickPanel_.panel()->setPositionX(panelAt.x + stickPanel_.wideShift());
        locks().addScrollView(stickPanel_.scrollView());
    }
    if (glassPanel_.isBuilt()) locks().addScrollView(glassPanel_.scrollView());

    mech::NodeSet nodes = mech::buildNodes(gameLayer(), kLaterNodes);
    juiceJug_ = nodes.sprite("juice jug");
    milkJug_ = nodes.sprite("milk jug");
    milkJug_->setRotation(Pours::kMilkRotation);
    cutLine_ = nodes.sprite("cut line");
    knife_ = nodes.sprite("knife");
    fridge_ = nodes.sprite("fridge");
    fridgeDoor_ = nodes.sprite("fridge door");
    frost1_ = nodes.sprite("frost 1");
    frost2_ = nodes.sprite("frost 2");
    lemonBowl_ = nodes.sprite("lemon bowl");

    // Both objects drive the same four sprites and differ only in their spin; freezer() hands out
    // one at a time.
    freezer_ = std::make_unique<mech::Fridge>(*this, kGlassFridge, fridge_, fridgeDoor_, frost1_, frost2_);
    lastFreezer_ = std::make_unique<mech::Fridge>(*this, kLastFridge, fridge_, fridgeDoor_, frost1_, frost2_);
    cutter_ = std::make_unique<mech::FruitCutter>(*this, kLemonPieces, Drag_Type, gameLayer(), knife_, cutLine_);
    cutter_->onFinished = [this] { lemonDone(); };
}

zv::Sprite* Candy_View_4::lemonSlice(int n) const { return cutter_ ? cutter_->slice(n) : nullptr; }

// --- the fridge ----------------------------------------------------------------------

mech::Fridge& Candy_View_4::freezer() { return Fridge_Count >= 3 ? *lastFreezer_ : *freezer_; }

void Candy_View_4::fridgeArrives(int code) {
    // This arrival follows the stick choice, so the stick panel is still down; it goes back up at
    // its own x, which keeps the wide picture's shift.
    if (code == kStickChosen && stickPanel_.isBuilt()) {
        zv::Sprite* panel = stickPanel_.panel();
        panel->runAction(zv::MoveTo::create(Stick::kPanelAway, zv::Vec2(panel->getPositionX(), Glass::kPanelY)));
    }
    // Raised before freezer() is asked: arrivals 1 and 2 get freezer_, arrival 3 gets
    // lastFreezer_.
    Fridge_Count += 1;
    zv::Sprite* back = glass_.back;
    // Dragging is switched on in the fridge's callback, not here, so the glass stays put until the
    // fridge is ready for it. The first arrival follows the juice and passes closeFirst false; the
    // two later ones pass true.
    freezer().arrive([back] { if (back) mech::setDraggable(back, true); }, /*closeFirst*/ code != kJuicePoured);
    if (glass_.back) {
        glass_.back->setLocalZOrder(Fridge::kGlassZ);
        glass_.front->setLocalZOrder(Fridge::kGlassZ);
    }
    scheduleTouchOn(kGateAfterNext);
}

// Goes by the present count, so it has to be called before the next arrival raises it; pourMilk
// calls it at 1 and startLemon at 2.
void Candy_View_4::freezerLeaves() { freezer().leave(); }

void Candy_View_4::freezeGlass() {
    using zv::DelayTime, zv::ScaleTo, zv::CallFunc;
    moveParticleTo(Fridge::kTarget);
    mech::setDraggable(glass_.back, false);
    const float sx = layout::sx(), sy = layout::sy();
    zv::FiniteTimeAction* backAfter = nullptr;
    zv::FiniteTimeAction* frontAfter = nullptr;
    const char* frozenFill = "Plastic_Glass_layer_4.png";
    if (Fridge_Count < 3) {
        backAfter = zv::Sequence::create(DelayTime::create(Fridge::kInside), ScaleTo::create(Fridge::kGrow, sx, sy), nullptr);
        frontAfter = backAfter->clone();
        if (Fridge_Count == 1) frozenFill = "Plastic_Glass_layer_2.png";
        setPhase(Fridge_Count == 1 ? kFirstFreeze : kSecondFreeze);
    } else {
        // The treat leaves its cup: the inside becomes frost, the front goes away.
        zv::Sprite* back = glass_.back;
        zv::Sprite* front = glass_.front;
        zv::Sprite* next = nextButton();
        backAfter = zv::Sequence::create(DelayTime::create(Fridge::kInside),
                                         CallFunc::create([back] { back->setTexture("Plastic_Glass_back_1.png"); }),
                                         ScaleTo::create(Fridge::kGrow, sx, sy),
                                         zv::MoveTo::create(Fridge::kGrow, S(Fridge::kTreatAt)),
                                         CallFunc::create([next] { if (next) next->setVisible(true); }), nullptr);
        frontAfter = zv::Sequence::create(DelayTime::create(Fridge::kInside), CallFunc::create([front] { layout::park(front); }),
                                          ScaleTo::create(Fridge::kGrow, sx, sy), nullptr);
        setPhase(kThirdFreeze);
    }
    zv::ProgressTimer* fill = glass_.fill;
    freezer().freeze({{glass_.back, backAfter}, {glass_.front, frontAfter}}, S(Fridge::kTarget),
                     [fill, frozenFill] { fill->setTexture(frozenFill); });
}

// --- the sticks --------------------------------------------------------------------------

void Candy_View_4::openStickPanel() {
    offer_ = Offer::Sticks;
    if (stickPanel_.isBuilt()) {
        zv::Sprite* panel = stickPanel_.panel();
        panel->runAction(zv::Sequence::create(zv::DelayTime::create(Stick::kPanelWait),
                                              zv::MoveTo::create(Stick::kPanelMove, zv::Vec2(panel->getPositionX(), Glass::kPanelInY)),
                                              nullptr));
        stickPanel_.runOpeningScroll(Stick::kScrollWait, Stick::kScroll);
        row_nudge::nudgeAfter(stickPanel_, Stick::kScrollWait + Stick::kScroll);
    }
    // Opened after 1.5 s and again after 2 s: the later call replaces the earlier.
    scheduleTouchOn(Stick::kGateOpen1);
    scheduleTouchOn(Stick::kGateOpen2);
}

bool Candy_View_4::stickPanelTap(const TouchPoint& touch) {
    if (offer_ != Offer::Sticks || !stickPanel_.isBuilt() || (nextButton() && nextButton()->isVisible()))
        return false;
    const zv::Vec2 world = toWorld(touch.layer);
    if (!stickPanel_.windowContains(world)) return false;
    for (int j : stickPanel_.itemsAt(world)) {
        if (stickPanel_.isLocked(j)) {
            locks().offer(lock_schemes::kGlassStick, 0, lock_schemes::kGlassStick.pendingForItem(j), stickPanel_.badge(j));
        } else {
            chooseStick(j);
        }
        return true;
    }
    return true;
}

void Candy_View_4::chooseStick(int stick) {
    using zv::DelayTime;
    if (!glass_.back) return;
    offer_ = Offer::None;
    zv::AudioEngine::getInstance()->playEffect("Tap-Battal.mp3");
    Candy_4_Stick = stick;
    zv::Sprite* chosen = stickPanel_.item(stick);
    chosen->runAction(layout::bounce(layout::baseScale(), Stick::kPulse));
    chosen->runAction(zv::Sequence::create(DelayTime::create(Stick::kHideWait), zv::Hide::create(), nullptr));
    moveParticleTo(glass_.back->getPosition());

    zv::Sprite* s = glass_.stick;
    s->setTexture(mech::picture("Level_3_Stick_%d.png", stick));
    s->setPosition(S(Glass::kStickStart));
    s->setVisible(true);
    s->runAction(zv::Sequence::create(DelayTime::create(Stick::kDropWait), zv::MoveTo::create(Stick::kDrop, S(Stick::kInGlass)),
                                      zv::CallFunc::create([this] { showCompletion(); }), nullptr));
    setPhase(kStickChosen);
    set_touch_off();
    cancelTouchOn();
    scheduleTouchOn(Stick::kGateAfterChoice);
}

// --- the lemon ----------------------------------------------------------------------------

void Candy_View_4::startLemon() {
    freezerLeaves();
    runOnGlass(zv::MoveTo::create(Lemon::kGlassAwayMove, S(Lemon::kGlassAway)));
    std::vector<zv::Vec2> places;
    // kSlicePos is read from 1 to 4, so places[0] holds slice 1's point.
    for (int n = 1; n <= 4; ++n) places.push_back(S(Lemon::kSlicePos[n]));
    cutter_->choose(1, places);
    cutter_->scheduleFrute_Positon(Lemon::kStartAfter);
    // The gate stays closed until the knife is ready.
}

void Candy_View_4::Frute_Positon() { cutter_->Frute_Positon(); }

void Candy_View_4::Line_Funcion() { cutter_->Line_Funcion(); }

int Candy_View_4::lemonCut() const { return cutter_ ? cutter_->Cut_No : 0; }

void Candy_View_4::lemonDone() {
    // The cutter has parked the knife and sends the pieces off to the right.
    lemonBowl_->runAction(zv::Sequence::create(zv::DelayTime::create(Lemon::kBowlWait), zv::Show::create(), nullptr));
    // The code goes on the tag before Next is timed to appear, so a press finds kLemonCut.
    setPhase(kLemonCut);
    showNextAfter(Lemon::kNextWait);
    scheduleTouchOn(Lemon::kGateAfterLast);
}

void Candy_View_4::lemonIntoGlass() {
    using zv::DelayTime, zv::MoveTo;
    lemonBowl_->setVisible(false);
    setPhase(kLemonInGlass);
    if (!glass_.back) return;
    runOnGlass(MoveTo::create(Lemon::kGlassAwayMove, S(Glass::kPlace)));
    // Makes a new sequence at each call, since the two pieces can't share one action. The pieces
    // are children of the glass back, so their points are in the glass and they travel with it.
    // With a wait of 0.5 s and a move of 1 s, a drop would take 0.5 + 1 + 0.5 + 1 = 3 s.
    auto drop = [] {
        return zv::Sequence::create(DelayTime::create(Lemon::kPieceWait), zv::Show::create(),
                                    MoveTo::create(Lemon::kPieceMove, S(Lemon::kPieceAbove)), DelayTime::create(Lemon::kPieceWait),
                                    MoveTo::create(Lemon::kPieceMove, S(Lemon::kPieceIn)), nullptr);
    };
    glass_.lemonDown->runAction(drop());
    zv::Sprite* next = nextButton();
    // Both drops last equally long, so Next, tied to the top piece, comes when both are in.
    glass_.lemonUp->runAction(zv::Sequence::create(drop(), zv::CallFunc::create([next] { if (next) next->setVisible(true); }),
                                                   nullptr));
}

// --- the end --------------------------------------------------------------------------------

void Candy_View_4::beforeNextView() {
    if (!saveTreatPicture()) {
        // An older treat's picture must not stand in for this one: without
        // a file the eating scene takes its missing-picture path.
        const std::string old = zv::FileUtils::getInstance()->getWritablePath() + kTreatPicture;
        std::remove(old.c_str());
        zv::logAt(zv::LogLevel::Warn, "Candy_View_4: the treat picture was not saved; the eating scene shows none");
    }
}

bool Candy_View_4::saveTreatPicture() {
    if (!glass_.back) return false;
    zv::TextureCache::getInstance().removeAllTextures();
    const zv::Size view = ViewResolutionSize;
    zv::RenderTexture* target = zv::RenderTexture::create(int(view.width), int(view.height));
    if (!target) return false;
    target->setPosition(int(view.width) / 2.f, int(view.height) / 2.f);
    zv::Scene* running = zv::Director::getInstance()->getRunningScene();
    if (running) running->setScaleY(1.0f);
    // The treat at rest: its full size at its place, whatever is still running.
    if (Fridge_Count >= 3) {
        glass_.back->stopAllActions();
        glass_.back->setScale(layout::sx(), layout::sy());
        glass_.back->setPosition(S(Fridge::kTreatAt));
    }
    target->beginWithClear(0, 0, 0, 0);
    // Drawn where it stands on the screen, so the eating scene, which lays
    // the picture over the whole screen, shows the treat where it stood; the
    // stick stays out of it: the eating scene stands its own there, the one
    // left when the treat is eaten.
    const bool stickShown = glass_.stick && glass_.stick->isVisible();
    if (glass_.stick) glass_.stick->setVisible(false);
    target->drawNodeAsOnScreen(glass_.back);
    if (glass_.stick) glass_.stick->setVisible(stickShown);
    target->end();
    scale_Change();
    return target->saveToFile(kTreatPicture);
}
