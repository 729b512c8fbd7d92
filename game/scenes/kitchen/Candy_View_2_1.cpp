/*
 * Pours juice into a mold on a fixed timetable, then lets the player drag mold and stick into a
 * fridge that freezes them. buildScene makes the nodes for shape_ and fails if one is missing.
 * startScene then launches separate action sequences whose waits all count from the same moment,
 * and the fridge's arrival ends that timetable by making the stick draggable. From there touches
 * take over: touchBegan sets Drag_Type, touchMoved carries both parts and calls freeze at the
 * fridge, and touchEnded puts them back if they were let go earlier.
 */
#include "game/scenes/kitchen/Candy_View_2_1.h"

#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Drag.h"
#include "game/core/mechanics/NodeTable.h"
#include "game/core/mechanics/Pictures.h"
#include "game/scenes/SceneTable.h"

using K = Candy_View_2_1_Layout;
using layout::S;
using layout::sx;
using layout::sy;
using mech::NodeKind;

namespace {

// The scene's nodes in creation order (background, game layer, completion
// particle, settings panel and Next button are the frame's). Pictures with
// "%d" take the shape.
// clang-format off
constexpr mech::NodeRow kIceShapeRows[] = {
    {.role = "stick", .picture = "Stick_%d.png", .at = K::kStickAt, .z = 10, .opacity = 254},
    {.role = "jugStream", .picture = "jug_layer_1.png", .at = K::kStreamAt, .scale = mech::screen(1, 0),
     .anchor = {0.1f, 0.5f}},
    {.role = "stickTop", .picture = "Stick_up_%d.png", .at = K::kStickAt, .z = 10},
    // the ice shape, a child of the top, is made in buildScene (its place depends on the shape)
    {.role = "jug", .picture = "jug.png", .at = K::kJugFrom},
    {.role = "fridge", .picture = "friz.png", .at = K::kFridgeFrom},
    {.role = "door", .picture = "Friz_Door.png", .at = K::kDoorFrom, .z = 5, .anchor = {0.5f, 0.f}},
    {.role = "frost1", .picture = "Friz_Door_Fream_1.png", .at = K::kFridgeFrom, .z = 5, .opacity = 0},
    {.role = "frost2", .picture = "Friz_Door_Fream_2.png", .at = K::kFridgeFrom, .z = 5, .opacity = 0},
};
// clang-format on

}  // namespace

Candy_View_2_1::Candy_View_2_1(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}

Candy_View_2_1::~Candy_View_2_1() = default;

bool Candy_View_2_1::buildScene() {
    // The kitchen always writes 1-4 before this scene opens; anything else
    // (a script, a stale global) shows the first shape rather than no picture.
    shape_ = Candy_2_Shape;
    // shape_ must be 1 to 4 from here on: it picks the picture names and indexes kShapeOffset,
    // which has five entries, so a larger value would read past its end.
    if (shape_ < 1 || shape_ > 4) {
        zv::log("Candy_View_2_1: Candy_2_Shape %d is not a shape (1-4); showing shape 1",
                Candy_2_Shape);
        shape_ = 1;
    }
    // With no game layer the scene itself is the parent. completionParticlePosition and freeze
    // compare game_ with this, so that they add the layer's offset only when there is a separate
    // layer.
    game_ = gameLayer() ? static_cast<zv::Node*>(gameLayer()) : this;

    // The row table is constexpr, so it is copied to give each row the shape number before the
    // nodes are built.
    mech::NodeRow rows[std::size(kIceShapeRows)];
    for (size_t i = 0; i < std::size(rows); ++i) {
        rows[i] = kIceShapeRows[i];
        rows[i].number = shape_;
    }
    mech::NodeSet set = mech::buildNodes(game_, rows);
    stick_ = set.sprite("stick");
    jugStream_ = set.sprite("jugStream");
    stickTop_ = set.sprite("stickTop");
    jug_ = set.sprite("jug");
    fridgeNode_ = set.sprite("fridge");
    door_ = set.sprite("door");
    frost1_ = set.sprite("frost1");
    frost2_ = set.sprite("frost2");
    if (!stick_ || !jugStream_ || !stickTop_ || !jug_ || !fridgeNode_ || !door_ || !frost1_ ||
        !frost2_)
        return false;
    // Both halves start at 180 degrees, upside down. They are separate sprites, so the stick can
    // lift out while the mold top stays for the pour.
    stick_->setRotation(K::kStickAngle);
    stickTop_->setRotation(K::kStickAngle);

    // The juice fills the mold from its closed end, which points down once the top is turned over.
    iceShape_ = static_cast<zv::ProgressTimer*>(mech::makeNode({.role = "iceShape",
                                                                .picture = "Ice_Shape_%d.png",
                                                                .number = shape_,
                                                                .at = K::kShapeOffset[shape_],
                                                                .kind = NodeKind::BarUp}));
    if (!iceShape_) return false;
    // Midpoint y 1 anchors the bar at the picture's upper edge, which the parent's 180 degree turn
    // puts at the bottom on screen.
    iceShape_->setMidpoint(zv::Vec2(0, 1));
    // As a child of the top, the juice follows it through the drag, and z -1 draws it behind the
    // top's own picture.
    stickTop_->addChild(iceShape_, -1);

    fridge_ = std::make_unique<mech::Fridge>(*this, kIceShapeFridge, fridgeNode_, door_, frost1_,
                                             frost2_);
    return true;
}

zv::Vec2 Candy_View_2_1::completionParticlePosition() const {
    const zv::Vec2 p = S(308, 316);
    return game_ && game_ != this ? game_->getPosition() + p : p;
}

void Candy_View_2_1::startScene() {
    // The stick rises at 1.5 s, stays out for 6 s and is back in the mold at 8.5 s, half a second
    // before the fridge's 9 s wait ends.
    stick_->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kLiftWait),
        zv::Spawn::create(zv::MoveTo::create(K::kLift, K::kLiftTo),
                          zv::RotateTo::create(K::kLift, K::kLiftAngle), nullptr),
        zv::DelayTime::create(K::kAway),
        zv::Spawn::create(zv::MoveTo::create(K::kLift, K::kStickAt),
                          zv::RotateTo::create(K::kLift, K::kStickAngle), nullptr),
        nullptr));
    // The jug is in place at 3 s, pours until 7 s and is gone at 7.5 s. The pouring sound is ended
    // by stopping all effects, so another effect playing at 7 s would be cut too.
    jug_->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kJugWait), zv::MoveTo::create(K::kJugSlide, K::kJugAt),
        zv::CallFunc::create(
            [] { zv::AudioEngine::getInstance()->playEffect("Pouring Drink.mp3"); }),
        zv::DelayTime::create(K::kJugPour),
        zv::CallFunc::create([] { zv::AudioEngine::getInstance()->stopAllEffects(); }),
        zv::MoveTo::create(K::kJugSlide, K::kJugFrom), nullptr));
    jugStream_->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kStreamWait), zv::ScaleTo::create(K::kStreamGrow, sx(), sy()),
        zv::DelayTime::create(K::kStreamHold), zv::ScaleTo::create(K::kStreamShrink, sx(), 0.f),
        nullptr));
    // The juice rises from 3.5 to 6.5 s, just while the stream above is at its full size: it has
    // grown by 3.5 s and starts to shrink at 6.5 s. Change these timings together.
    iceShape_->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kFillWait), zv::ProgressTo::create(K::kFillRise, 100.f), nullptr));
    // The door opens at 10.3 s; then the stick may be dragged.
    fridge_->arrive([this] { mech::setDraggable(stick_, true); });
}

void Candy_View_2_1::touchBegan(const TouchPoint& t) {
    // Until the stick is draggable, a touch on it falls through to the Next button test.
    if (stick_->getBoundingBox().containsPoint(t.game) && mech::isDraggable(stick_)) {
        Drag_Type = 1;
    } else if (nextButtonHit(t.layer)) {
        pressNext();
    }
}

void Candy_View_2_1::touchMoved(const TouchPoint& t) {
    if (Drag_Type != 1) return;
    // It keeps its upside-down turn while dragged; it turns upright on the way in.
    stick_->setPosition(t.game);
    stickTop_->setPosition(t.game);
    // Reaching the fridge is enough, with no need to let go. The test uses the finger's point,
    // which is also where both sprites have just been placed.
    if (layout::dropHit(t.game, K::kInFridge)) freeze();
}

void Candy_View_2_1::touchEnded(const TouchPoint&) {
    if (Drag_Type != 1) return;
    stick_->setPosition(K::kStickAt);
    stickTop_->setPosition(K::kStickAt);
    Drag_Type = 0;
}

void Candy_View_2_1::freeze() {
    mech::setDraggable(stick_, false);  // once only
    const zv::Vec2 into = K::kInFridge;
    // The particle's position is in its parent's space, so the game layer's offset is added only
    // when the particle hangs outside that layer.
    if (zv::ParticleSystem* p = completionParticle())
        p->setPosition(game_ != this && p->getParent() != game_ ? game_->getPosition() + into
                                                                : into);
    // Builds a new sequence on each call, because the stick and its top each need an action of
    // their own.
    auto growBack = [] {
        return zv::Sequence::create(zv::DelayTime::create(K::kGrowBackWait),
                                    zv::ScaleTo::create(K::kGrowBack, sx(), sy()), nullptr);
    };
    fridge_->freeze({{stick_, growBack()}, {stickTop_, growBack()}}, into, [this] {
        // The frozen picture replaces the top's texture, so the juice under it goes. Clearing
        // iceShape_ keeps iceShape() from handing out a removed node.
        stickTop_->setTexture(mech::picture("Ice_Shape_Change_%d.png", shape_));
        if (iceShape_) {
            iceShape_->removeFromParent();
            iceShape_ = nullptr;
        }
    });
    // The finger may still be down. With Drag_Type at 0, further moves can't start a second freeze
    // and the release can't send the stick back to kStickAt.
    Drag_Type = 0;
}

void Candy_View_2_1::onNext(int) {
    leaveAfter(K::kLeaveDelay);
}
