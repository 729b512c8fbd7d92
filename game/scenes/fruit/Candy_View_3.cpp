#include "game/scenes/fruit/Candy_View_3.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/scenes/fruit/Candy_View_3_Steps.h"

using namespace candy3;
using K = Candy_View_3_Layout;

namespace {

// The item panel's three rows: fruits, flowers, candies.
constexpr ItemPanelLayout itemRow(const char* format) {
    return {"Frute_Penal.png", nullptr, zv::Vec2(K::kItemParkX, K::kItemParkY), /*fullWidthView*/ false, 0,
            format, 10, /*firstX*/ 50, /*gap*/ 40, /*itemY*/ 50, /*itemScale*/ 1, /*trim*/ 50};
}
constexpr ItemPanelLayout kItemRows[3] = {
    itemRow("Lvel_4_penal_icon_1_%d.png"),
    itemRow("Lvel_4_penal_icon_2_%d.png"),
    itemRow("Lvel_4_penal_icon_3_%d.png"),
};

}  // namespace

// --- nodes ------------------------------------------------------------------------

zv::Vec2 Candy_View_3::panelPlace(float y) const {
    // Centred on the screen: 320·sx − GameLayerPositionX on the board. The wide
    // panel picture is wider than 640, so it moves right by half the difference
    // to keep its left edge (and its full-width scroll window) on the screen's,
    // as the flavour scene does; phones are unchanged.
    const float extra = isPad ? (852.f - 640.f) * 0.5f : 0.f;
    return zv::Vec2(320.f * sx() - GameLayerPositionX + extra * sx(), y * sy());
}

bool Candy_View_3::buildScene() {
    zv::Node* b = board();
    if (!b) return false;

    // The mold panel, on screen at start: each shape shows its back and front.
    moldPanel_ = ItemPanel::build(kMoldPanel, b, panelPlace(K::kPanelY));
    if (!moldPanel_.isBuilt()) return false;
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

    cutLine_ = zv::Sprite::create("cut_line.png");
    cutLine_->setPosition(parkedPoint());
    cutLine_->runAction(zv::RepeatForever::create(zv::Blink::create(1.f, 1)));
    b->addChild(cutLine_, K::kCutZ);

    knife_ = zv::Sprite::create("knife.png");
    knife_->setPosition(parkedPoint());
    b->addChild(knife_, K::kCutZ);

    pouringBottle_ = zv::Sprite::create("Candy_Botal_1.png");
    pouringBottle_->setScale(sx(), sy());
    pouringBottle_->setPosition(parkedPoint());
    b->addChild(pouringBottle_, 0);

    fridge_ = zv::Sprite::create("friz.png");
    fridge_->setScale(sx(), sy());
    fridge_->setPosition(S(K::kFridgeAwayX, K::kFridgeY));
    b->addChild(fridge_, 0);

    door_ = zv::Sprite::create("Friz_Door.png");
    door_->setAnchorPoint(zv::Vec2(0.5f, 0.f));
    door_->setScale(sx(), sy());
    door_->setPosition(S(K::kFridgeAwayX, K::kDoorY));
    b->addChild(door_, K::kFridgeZ);

    for (int i = 0; i < 2; ++i) {
        frost_[size_t(i)] = zv::Sprite::create(i == 0 ? "Friz_Door_Fream_1.png" : "Friz_Door_Fream_2.png");
        frost_[size_t(i)]->setScale(sx(), sy());
        frost_[size_t(i)]->setPosition(S(K::kFridgeAwayX, K::kFridgeY));
        frost_[size_t(i)]->setOpacity(0);
        b->addChild(frost_[size_t(i)], K::kFridgeZ);
    }

    bowlSlot_ = zv::Sprite::create("Dummy_Bowl_1.png");
    bowlSlot_->setScale(sx(), sy());
    bowlSlot_->setPosition(S(K::kBowlSlotX, K::kBowlSlotY));
    bowlSlot_->setVisible(false);
    b->addChild(bowlSlot_, K::kFridgeZ);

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

void Candy_View_3::startScene() { moldPanel_.runOpeningScroll(0.f, K::kMoldScroll); }

// --- touch routing -------------------------------------------------------------------

void Candy_View_3::touchBegan(const TouchPoint& touch) {
    const zv::Vec2& p = touch.game;
    if (knife_->getBoundingBox().containsPoint(p)) {
        Drag_Type = 100;
    } else if (bowl_ && bowl_->getBoundingBox().containsPoint(p) && bowl_->getOpacity() == 255) {
        zv::AudioEngine::getInstance()->playEffect("Cucumber pick out.mp3");
        Drag_Type = 2;
    } else if (moldBack_ && moldBack_->getBoundingBox().containsPoint(p) && moldBack_->getOpacity() == 255) {
        Drag_Type = 3;
    } else if (nextButtonHit(touch.layer)) {
        pressNext();
    }
    tapFlower(p);
}

void Candy_View_3::touchMoved(const TouchPoint& touch) {
    switch (Drag_Type) {
        case 100: swipeKnife(touch); break;
        case 2: dragBowl(touch); break;
        case 3: dragMold(touch); break;
        default: break;
    }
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
        if (nextHidden && moldPanel_.windowContains(world)) {
            for (int s : moldPanel_.itemsAt(world)) chooseMold(s, touch.game);
            return;
        }
        if (Layer_No >= 1 && choose(itemPanel(Layer_No), Pending::Item, lock_schemes::kFlower, Layer_No, world,
                                    &Candy_View_3::chooseItem, touch))
            return;
        if (nextHidden && choose(bottlePanel_, Pending::Bottle, lock_schemes::kFlavourBottle, 0, world,
                                 &Candy_View_3::chooseBottle, touch))
            return;
        if (nextHidden && choose(stickPanel_, Pending::Stick, lock_schemes::kStick, 0, world,
                                 &Candy_View_3::chooseStick, touch))
            return;
    }
    // Released anywhere but on its target: the bowl or the mold snaps back.
    if (Drag_Type == 2 && bowl_) {
        bowl_->setPosition(S(K::kBowlX, K::kBowlY));
        bowl_->setLocalZOrder(2);
    } else if (Drag_Type == 3 && moldBack_) {
        moldBack_->setPosition(S(K::kMoldX, K::kMoldWorkY));
        moldFront_->setPosition(S(K::kMoldX, K::kMoldWorkY));
    }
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
    moldBack_->setScale(0.f);
    moldBack_->setOpacity(254);
    moldBack_->setPosition(at);
    b->addChild(moldBack_, 0);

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
