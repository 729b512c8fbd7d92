#include "game/scenes/fruit/Candy_View_3.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/mechanics/Layout.h"
#include "game/core/Globals.h"
#include "game/scenes/fruit/Candy_View_3_Steps.h"
#include "game/core/RowNudge.h"

using namespace candy3;
using K = Candy_View_3_Layout;

namespace {

// The item panel's three rows: fruits, flowers, candies.
constexpr ItemPanelLayout itemRow(const char* format) {
    return {"Frute_Penal.png", nullptr, zv::Vec2(K::kItemParkX, K::kItemParkY), /*fullWidthView*/ false, 0,
            format, 10, /*firstX*/ 50, /*gap*/ 40, /*itemY*/ 50, /*itemScale*/ 1, /*trim*/ 50,
            /*firstXTimesRx*/ false};
}
constexpr ItemPanelLayout kItemRows[3] = {
    itemRow("Lvel_4_penal_icon_1_%d.png"),
    itemRow("Lvel_4_penal_icon_2_%d.png"),
    itemRow("Lvel_4_penal_icon_3_%d.png"),
};

}  // namespace

// --- nodes ------------------------------------------------------------------------

zv::Vec2 Candy_View_3::panelPlace(float y) const {
    // Centred on the screen: 320·sx − GameLayerPositionX on the board, plus the
    // wide picture's correction (see buildScene).
    return zv::Vec2(320.f * sx() - GameLayerPositionX + wideShift_, y * sy());
}

bool Candy_View_3::buildScene() {
    zv::Node* b = board();
    if (!b) return false;

    // The mold panel, on screen at start: each shape shows its back and front.
    moldPanel_ = ItemPanel::build(kMoldPanel, b, panelPlace(K::kPanelY));
    if (!moldPanel_.isBuilt()) return false;
    // The wide panel picture is wider than 640: centred as written it would hang
    // off the screen's left edge. It moves right by half the difference, so its
    // left edge and full-width scroll window stay on the screen's, as the
    // flavour scene's do; phones are unchanged. The bottle and stick panels
    // share the picture and the rule.
    wideShift_ = moldPanel_.wideShift();
    moldPanel_.panel()->setPosition(panelPlace(K::kPanelY));
    for (int s = 1; s <= moldPanel_.itemCount(); ++s) {
        zv::Sprite* front = moldPanel_.item(s);
        zv::Sprite* back = zv::Sprite::create(numbered("mold_back_%d.png", s));
        back->setScale(front->getScaleX(), front->getScaleY());
        back->setPosition(front->getPosition());
        moldPanel_.scrollView()->addChild(back, -1);  // behind its front
        moldBacksInPanel_.push_back(back);
    }

    // The item panel holds one row per layer; the row not in use is parked.
    itemPanel_ = zv::Sprite::create("Frute_Penal.png");
    itemPanel_->setScale(sx(), sy());
    itemPanel_->setPosition(S(K::kItemPanelX, K::kPanelAwayY));
    b->addChild(itemPanel_, K::kItemPanelZ);
    for (int g = 1; g <= 3; ++g) {
        items_[size_t(g - 1)] = ItemPanel::buildInPanel(kItemRows[g - 1], itemPanel_, &lock_schemes::kFlower, g);
        if (!items_[size_t(g - 1)].isBuilt()) return false;
        locks().addScrollView(items_[size_t(g - 1)].scrollView());
    }

    bottlePanel_ = ItemPanel::build(kBottlePanel, b, panelPlace(K::kPanelAwayY), &lock_schemes::kFlavourBottle);
    stickPanel_ = ItemPanel::build(kStickPanel, b, panelPlace(K::kPanelAwayY), &lock_schemes::kStick);
    if (!bottlePanel_.isBuilt() || !stickPanel_.isBuilt()) return false;
    // The stick row has no opening scroll: it waits at its start.
    stickPanel_.scrollView()->setContentOffset(zv::Vec2::ZERO);
    locks().addScrollView(moldPanel_.scrollView());
    locks().addScrollView(bottlePanel_.scrollView());
    locks().addScrollView(stickPanel_.scrollView());

    const mech::NodeSet nodes = mech::buildNodes(b, kCandyView3Nodes);
    cutLine_ = nodes.sprite("cut line");
    knife_ = nodes.sprite("knife");
    pouringBottle_ = nodes.sprite("pouring bottle");
    fridge_ = nodes.sprite("fridge");
    door_ = nodes.sprite("fridge door");
    frost_ = {nodes.sprite("frost 1"), nodes.sprite("frost 2")};
    bowlSlot_ = nodes.sprite("fruit bowl slot");
    if (!cutLine_ || !knife_ || !pouringBottle_ || !fridge_ || !door_ || !frost_[0] || !frost_[1] || !bowlSlot_)
        return false;

    cutter_ = std::make_unique<mech::FruitCutter>(*this, kCandyView3Cut, Drag_Type, b, knife_, cutLine_);
    cutter_->onFinished = [this] { parkBowl(); };
    bowls_ = std::make_unique<mech::BowlPour>(*this, kCandyView3Bowl, b);
    fridgeDoor_ = std::make_unique<mech::Fridge>(*this, kCandyView3Fridge, fridge_, door_, frost_[0], frost_[1]);

    // The bowl and the mold are dragged on the board; the mold's front follows its back.
    drag_ = mech::DragControl(Drag_Type, this);
    drag_.add({.type = 2, .rest = layout::S(K::kBowlX, K::kBowlY), .restZ = 2,
               .target = layout::S(K::kBowlDropX, K::kBowlDropY), .dragZ = 10,
               .onPick = [] { zv::AudioEngine::getInstance()->playEffect("Cucumber pick out.mp3"); },
               .onDrop = [this] { pourBowl(); }});
    drag_.add({.type = 3, .rest = layout::S(K::kMoldX, K::kMoldWorkY),
               .target = layout::S(K::kFreezeX, K::kFreezeY), .onDrop = [this] { freeze(); }});

    setGameSpace(b);
    return true;
}

zv::Vec2 Candy_View_3::completionParticlePosition() const {
    return convertToNodeSpace(board()->convertToWorldSpace(S(K::kParticleX, K::kParticleY)));
}

void Candy_View_3::moveParticleTo(const zv::Vec2& boardPoint) {
    if (completionParticle()) completionParticle()->setPosition(convertToNodeSpace(board()->convertToWorldSpace(boardPoint)));
}

zv::Vec2 Candy_View_3::moldPoint() const { return moldFront_ ? moldFront_->getPosition() : S(K::kMoldX, K::kMoldY); }

void Candy_View_3::startScene() {
    // After the fade, so the child sees the row slide past the molds it holds.
    const float fade = RecipeFrameLayout::kFadeSeconds;
    moldPanel_.runOpeningScroll(fade, K::kMoldScroll);
    row_nudge::nudgeAfter(moldPanel_, fade + K::kMoldScroll);
}

// --- touch routing -------------------------------------------------------------------

void Candy_View_3::touchBegan(const TouchPoint& touch) {
    // The knife, the bowl, the mold, Next: the first that holds the touch acts.
    if (!cutter_->touchBegan(touch.layer) && !drag_.begin(touch.layer) && nextButtonHit(touch.layer)) pressNext();
    tapFlower(touch.game);
}

void Candy_View_3::touchMoved(const TouchPoint& touch) {
    if (Drag_Type == mech::kKnifeDrag)
        cutter_->touchMoved(touch.layer);
    else
        drag_.move(touch.layer);
}

bool Candy_View_3::choose(const ItemPanel& panel, Pending kind, const LockKeyScheme& scheme, int group,
                          const zv::Vec2& world, void (Candy_View_3::*make)(int, const TouchPoint&),
                          const TouchPoint& touch) {
    if (!panel.windowContains(world)) return false;
    for (int i : panel.itemsAt(world)) {
        if (panel.isLocked(i)) {
            pendingKind_ = kind;
            locks().offer(scheme, group, i, panel.badge(i));
        } else {
            (this->*make)(i, touch);
        }
    }
    return true;
}

void Candy_View_3::touchEnded(const TouchPoint& touch) {
    const bool nextHidden = !nextButton()->isVisible();
    if (isTap(touch.layer)) {
        const zv::Vec2 world = toWorld(touch.layer);
        // Only the panel of the current stage takes the tap.
        if (stage_ == Stage::Mold && nextHidden && moldPanel_.windowContains(world)) {
            for (int s : moldPanel_.itemsAt(world)) {
                chooseMold(s, touch.game);
                break;  // one mold per tap
            }
            return;
        }
        if (stage_ == Stage::Items && choose(itemPanel(Layer_No), Pending::Item, lock_schemes::kFlower, Layer_No,
                                             world, &Candy_View_3::chooseItem, touch))
            return;
        if (stage_ == Stage::Bottles && nextHidden &&
            choose(bottlePanel_, Pending::Bottle, lock_schemes::kFlavourBottle, 0, world,
                   &Candy_View_3::chooseBottle, touch))
            return;
        if (stage_ == Stage::Sticks && nextHidden &&
            choose(stickPanel_, Pending::Stick, lock_schemes::kStick, 0, world, &Candy_View_3::chooseStick, touch))
            return;
    }
    // Released anywhere but on its target: the bowl or the mold snaps back.
    drag_.end();
    Drag_Type = 0;
}

// --- the stage sequence ------------------------------------------------------------------

void Candy_View_3::onNext(int tag) {
    switch (tag) {
        case 10: startFruitLayer(); break;
        case 20: bringInBowl(); break;
        case 30: case 60: case 90: bringInBottles(tag); break;
        case 40: case 70: case 110: bringInFridge(tag); break;
        case 50: case 80: nextLayer(); break;
        case 100: bringInSticks(); break;
        case 120: leaveAfter(kLeaveDelay); break;
        default: break;  // no stage: the press only bounced the button
    }
}

// --- the mold choice -----------------------------------------------------------------------

void Candy_View_3::chooseMold(int s, const zv::Vec2& at) {
    auto* audio = zv::AudioEngine::getInstance();
    zv::Node* b = board();
    audio->playEffect("Tap-Battal.mp3");
    Candy_3_Shape = s;
    moveParticleTo(S(K::kMoldChoiceParticleX, K::kMoldChoiceParticleY));
    moldPanel_.item(s)->setVisible(false);
    moldBacksInPanel_[size_t(s - 1)]->setVisible(false);

    // A second shape in the same tap cannot happen (the panel's molds do not
    // overlap), but a mold chosen again would leave the first one behind.
    if (moldBack_) moldBack_->removeFromParent();
    if (moldFront_) moldFront_->removeFromParent();

    moldBack_ = zv::Sprite::create(numbered("mold_back_%d.png", s));
    drag_.setNode(3, moldBack_);
    moldBack_->setScale(0.f);
    moldBack_->setOpacity(254);
    moldBack_->setPosition(at);
    b->addChild(moldBack_, 0);
    stage_ = Stage::None;

    stick_ = zv::Sprite::create("Level_3_Stick_1.png");
    stick_->setScale(sx(), sy());
    stick_->setPosition(Stick_Pos(s).x, K::kStickStartY * sy());
    stick_->setVisible(false);
    moldBack_->addChild(stick_, 0);

    stream_ = zv::Sprite::create("Flv_1_1.png");
    stream_->setAnchorPoint(zv::Vec2(K::kStreamAnchorX, K::kStreamAnchorY));
    stream_->setScale(sx(), 0.f);
    stream_->setPosition(Stream_Pos(s).x * sx(), Stream_Pos(s).y * sy());
    moldBack_->addChild(stream_, 0);

    // Layer 3 first, so layer 1 is drawn on top: the mold fills from the bottom.
    for (int k = 3; k >= 1; --k) {
        zv::ProgressTimer* layer = zv::ProgressTimer::create(zv::Sprite::create(numbered2("Progress_Flv_%d_%d.png", s, k)));
        layer->setType(zv::ProgressTimer::Type::BAR);
        layer->setMidpoint(zv::Vec2(0, 0));
        layer->setBarChangeRate(zv::Vec2(0, 1));
        layer->setPercentage(0);
        layer->setScale(sx(), sy());
        layer->setPosition(Layer_Pos(s).x * sx(), Layer_Pos(s).y * sy());
        moldBack_->addChild(layer, 0);
        layers_[size_t(k - 1)] = layer;
    }
    for (int k = 0; k < kFruitPieces; ++k) {
        zv::Sprite* piece = zv::Sprite::create("Cut_Glass_Frute_1.png");
        piece->setScale(K::kPieceScale);
        piece->setPosition(K::kFruitPieceX, K::kFruitPieceY);
        piece->setVisible(false);
        layers_[0]->addChild(piece, 2);
        fruitPieces_[size_t(k)] = piece;
    }

    moldFront_ = zv::Sprite::create(numbered("mold_%d.png", s));
    moldFront_->setScale(0.f);
    moldFront_->setPosition(at);
    b->addChild(moldFront_, 0);
    drag_.find(3)->followers = {moldFront_};

    auto flyIn = [this] {
        return zv::Spawn::create(zv::MoveTo::create(K::kMoldIn, S(K::kMoldX, K::kMoldY)),
                                 zv::RotateTo::create(K::kMoldIn, K::kMoldTurn),
                                 zv::ScaleTo::create(K::kMoldIn, sx(), sy()), nullptr);
    };
    moldBack_->runAction(flyIn());
    moldFront_->runAction(zv::Sequence::create(flyIn(), zv::CallFunc::create([this] { showCompletion(); }), nullptr));

    nextButton()->setTag(10);
    set_touch_off();
    cancelTouchOn();
    scheduleTouchOn(kMoldChosenGate);
}

void Candy_View_3::startFruitLayer() {
    const auto out = S(K::kMoldOutX, K::kMoldY);
    moldBack_->runAction(zv::MoveTo::create(K::kMoldIn, out));
    moldFront_->runAction(zv::MoveTo::create(K::kMoldIn, out));
    moldPanel_.panel()->runAction(zv::MoveTo::create(kPanelAway, panelPlace(K::kPanelAwayY)));
    itemPanel_->runAction(zv::Sequence::create(zv::DelayTime::create(kPanelWait),
                                               zv::MoveTo::create(kPanelSlide, S(K::kItemPanelX, K::kItemPanelY)),
                                               nullptr));
    Layer_No = 1;
    stage_ = Stage::Items;
    showItemRow(items_[0]);
    scheduleTouchOn(kLayerGate);
}

zv::Sprite* Candy_View_3::flowerPart(int k) const {
    return k >= 0 && k < int(flowerParts_.size()) ? flowerParts_[size_t(k)] : nullptr;
}
zv::Sprite* Candy_View_3::flowerPiece(int k) const {
    return k >= 1 && k <= int(flowerPieces_.size()) ? flowerPieces_[size_t(k - 1)] : nullptr;
}
zv::Sprite* Candy_View_3::candyPiece(int k) const {
    return k >= 1 && k <= int(candyPieces_.size()) ? candyPieces_[size_t(k - 1)] : nullptr;
}
