// Phases 40 and the first part of 50: the stick blender swept through the
// soaked carrots until five juice layers are full; then the juice bowl poured
// through the sieve into the second bowl and the mash pressed through it with
// the masher, three passes of three presses, each press dropping juice.
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/base/Random.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/mechanics/Drag.h"
#include "game/scenes/kitchen/Candy_View_2.h"
#include "game/scenes/kitchen/Candy_View_2_Layout.h"
#include "game/scenes/kitchen/KitchenActions.h"

using namespace kitchen_actions;
using namespace kitchen_layout;
using layout::sx;
using layout::sy;

namespace {

// The masher's press: down onto the sieve, a drop of juice, up again.
zv::FiniteTimeAction* press(Candy_View_2* scene) {
    using K = Straining;
    // The press ends at kPressDown, so lifting the masher is left to whatever follows: the next
    // press's move to kPressUp, or the pass's last move to kGrillRest or kGrillAway. Each call
    // makes new actions, which is why a pass calls this three times instead of reusing one result.
    return zv::Sequence::create(zv::MoveTo::create(K::kPressMove, K::kPressUp),
                                zv::DelayTime::create(K::kPressHold),
                                zv::MoveTo::create(K::kPressMove, K::kPressDown),
                                zv::CallFunc::create([scene] { scene->Drop_Effect(); }),
                                zv::DelayTime::create(K::kPressAfter), nullptr);
}

}  // namespace

// Each rest point here is also the target of the slide that brings the node in (strainingEntry for
// the bowl, juiceBowlDropped for the masher). Keep them the same, or a missed drop would snap back
// to a different place from where the node first stood.
void Candy_View_2::registerBlenderDrags() {
    drags_->add({.type = kitchen_drag::kJuiceBowl,
                 .node = n_.juiceBowl,
                 .rest = Straining::kJuiceBowlRest,
                 .restZ = Straining::kBowlRestZ,
                 .dragZ = Straining::kBowlDragZ,
                 .needsOpacityFlag = false,
                 .onDrop = [this] { juiceBowlDropped(); },
                 .dropRect = Straining::kBowlDrop,
                 .snapTime = 0.5f});
    drags_->add({.type = kitchen_drag::kGrill,
                 .node = n_.grill,
                 .rest = Straining::kGrillRest,
                 .needsOpacityFlag = false,
                 .onDrop = [this] { grillDropped(); },
                 .dropRect = Straining::kGrillDrop,
                 .snapTime = 0.5f});
}

// --- phase 40: blending ------------------------------------------------------------------

void Candy_View_2::blenderEntry() {
    n_.blenderPanel->runAction(
        slideIn(Blending::kPanelWait, Blending::kPanelSlide, Blending::kPanelAt));
    // Opens the filling: at 0 moveBlender finds no layer to work on.
    Blend_Layer_No = 1;
    handLoop(Blending::kHandFrom, Blending::kHandTo, Blending::kHandWait, true);
}

void Candy_View_2::moveBlender(const TouchPoint& t) {
    using K = Blending;
    // Two spaces are in use. b is the finger in the juice bowl's own space, where the layers'
    // boxes are tested and the blender is placed; q is the finger in the game layer, compared with
    // kLeftX, kRightX and kHighY.
    const zv::Vec2 b = n_.juiceBowl->convertToNodeSpace(toWorld(t.layer));
    const zv::Vec2& q = t.game;
    // The square where the blade is, below the finger.
    const zv::Rect blade(b.x, b.y - K::kReach, K::kSquare * sx(), K::kSquare * sy());
    // Only the current layer can fill, so the layers fill in order. A number outside 1 to kLayers
    // gives null instead of an index outside the array.
    zv::Sprite* layer = Blend_Layer_No >= 1 && Blend_Layer_No <= K::kLayers
                            ? n_.blendLayer[Blend_Layer_No]
                            : nullptr;
    const bool inLayer = layer && blade.intersectsRect(layer->getBoundingBox());

    n_.blenderPanel->setVisible(false);
    n_.blender->setVisible(true);
    // While the finger is lower than kHighY, every branch below holds the blender at kLowY, so it
    // does not sink with the finger.
    const bool high = q.y >= K::kHighY;
    if (q.x < K::kLeftX && inLayer)
        n_.blender->setPosition(K::kSideLeft * sx(), high ? b.y : K::kLowY * sy());
    else if (q.x > K::kRightX && inLayer)
        n_.blender->setPosition(high ? zv::Vec2(K::kSideLeft * sx(), b.y)
                                     : zv::Vec2(K::kSideRight * sx(), K::kLowY * sy()));
    else
        n_.blender->setPosition(high ? b : zv::Vec2(b.x, K::kLowY * sy()));

    // The layer gains kRise with each touch move, not with time, so a finger held still adds
    // nothing. kFullFrom + kRise must not exceed 255, or the cast would wrap: 250 + 10 would
    // become 4 and a nearly full layer would turn faint.
    if (inLayer && layer->getTag() != 10) {
        if (layer->getOpacity() <= K::kFullFrom) {
            layer->setOpacity(uint8_t(layer->getOpacity() + K::kRise));
        } else {
            layer->setOpacity(255);
            layer->setTag(10);
            // With five layers, filling the fifth makes the number 6 and ends the phase. The
            // return matters, as blendingDone has already parked and hidden the blender.
            if (++Blend_Layer_No > K::kLayers) return blendingDone();
        }
    }
    const zv::Rect juice(K::kBladeInJuice.origin.x * sx(), K::kBladeInJuice.origin.y * sy(),
                         K::kBladeInJuice.size.width * sx(), K::kBladeInJuice.size.height * sy());
    // The blade shows through at opacity 100 while it is in the juice, and is solid outside it.
    n_.blade->setOpacity(blade.intersectsRect(juice) ? 100 : 255);
}

void Candy_View_2::blendingDone() {
    // This runs inside a touch move with the finger still down, so the drag is ended here and does
    // not wait for the release.
    Drag_Type = kitchen_drag::kNone;
    // One picture, bowlLiquid, takes over from the separate layers and the carrots. It is a
    // progress timer, so juiceBowlDropped can later drain it to 0.
    for (int i = 1; i <= Blending::kLayers; ++i) n_.blendLayer[i]->setOpacity(0);
    n_.bowlCarrots->setOpacity(0);
    n_.bowlLiquid->setTexture("bowl_blender_layer_5.png");  // keeps its 100 %
    n_.blenderPanel->setVisible(true);
    layout::park(n_.blender);
    n_.blender->setVisible(false);
    setPhase(kitchen_phase::kStraining);
    // Stops the effects before sparkle; the other way round would cut off the sparkle sound.
    audio()->stopAllEffects();
    sparkle();  // at the point the blender drag put it
    showNext();
    n_.blenderPanel->runAction(
        slideIn(Blending::kPanelWait, Blending::kPanelSlide, Blending::kPanelAway));
}

void Candy_View_2::blenderLetGo() {
    // The filled layers and Blend_Layer_No stay: the next sweep goes on from there.
    audio()->stopAllEffects();
    // Undoes the swap made in moveBlender: the panel shows while the blender is not held, the
    // blender while it is.
    n_.blenderPanel->setVisible(true);
    layout::park(n_.blender);
    n_.blender->setVisible(false);
}

// --- phase 50, first part: straining -----------------------------------------------------

void Candy_View_2::strainingEntry() {
    using K = Straining;
    // The second bowl and its rim are two sprites at one point, so they need the same wait, time
    // and target to stay together on the way in.
    n_.grillBowl->runAction(slideIn(K::kWait, K::kSlide, K::kGrillBowlAt));
    n_.grillBowlRim->runAction(slideIn(K::kWait, K::kSlide, K::kGrillBowlAt));
    n_.juiceBowl->runAction(slideIn(K::kWait, K::kSlide, K::kJuiceBowlRest));
    n_.griddle->runAction(slideIn(K::kWait, K::kSlide, K::kGriddleAt));
    n_.juiceBowl->setTag(10);
    handLoop(K::kHandFrom, K::kHandTo, K::kHandWait, true);
}

void Candy_View_2::juiceBowlDropped() {
    using K = Straining;
    const float base = layout::baseScale();
    // From here each node runs its own sequence, with waits counted from the drop. Nothing links
    // them, so a change to the tilt or hold must be carried into the stream, mash, fill and drain
    // times, and into kBowlTouchOn, which gives touches back.
    n_.juiceBowl->runAction(
        pourAndLeave(K::kPourAt, K::kPourAngle, K::kTilt, K::kHold, K::kBowlAway, K::kLeave));
    n_.bowlStream->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kStreamWait), zv::ScaleTo::create(K::kStreamGrow, base),
        zv::DelayTime::create(K::kStreamHold), zv::ScaleTo::create(K::kStreamShrink, 0.f),
        nullptr));
    n_.griddleLayer->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kMashWait), zv::ScaleTo::create(K::kMashGrow, base), nullptr));
    // The pour fills the second bowl only to kFillTo, leaving the rest of the rise to the masher's
    // drops.
    n_.grillFill->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kFillWait),
        zv::CallFunc::create([] { audio()->playEffect("Pouring Drink.mp3"); }),
        zv::ProgressTo::create(K::kFillRise, K::kFillTo), zv::CallFunc::create([this] {
            audio()->stopAllEffects();
            sparkle();
        }),
        nullptr));
    n_.bowlLiquid->runAction(zv::Sequence::create(zv::DelayTime::create(K::kLiquidWait),
                                                  zv::ProgressTo::create(K::kLiquidDrain, 0.f),
                                                  nullptr));
    n_.grill->runAction(slideIn(K::kGrillWait, K::kGrillSlide, K::kGrillRest));
    handLoop(K::kHandFrom, K::kHandTo, K::kBowlHandWait);
    set_touch_off();
    scheduleTouchOn(K::kBowlTouchOn);
}

void Candy_View_2::grillDropped() {
    using K = Straining;
    ++Press_Pass_Count;
    // Passes 1 and 2 bring the masher back to kGrillRest for another drag. Pass 3 sends it away,
    // takes the sieve out and brings in the orange juice for the next part. Each pass runs three
    // presses, so Drop_Effect is called nine times in all.
    if (Press_Pass_Count == K::kPasses) {
        n_.grill->runAction(zv::Sequence::create(press(this), press(this), press(this),
                                                 zv::MoveTo::create(K::kGrillLeave, K::kGrillAway),
                                                 zv::CallFunc::create([this] { sparkle(); }),
                                                 nullptr));
        n_.griddle->runAction(slideIn(K::kGriddleWait, K::kSlide, K::kGriddleAway));
        n_.orangeJuice->runAction(slideIn(K::kOrangeJuiceWait, K::kSlide, K::kOrangeJuiceRest));
        handLoop(K::kHandFrom, K::kHandTo, K::kLastHandWait);
        set_touch_off();
        scheduleTouchOn(K::kLastTouchOn);
    } else {
        n_.grill->runAction(zv::Sequence::create(press(this), press(this), press(this),
                                                 zv::MoveTo::create(K::kGrillLeave, K::kGrillRest),
                                                 nullptr));
        handLoop(K::kHandFrom, K::kHandTo, K::kPassHandWait);
        // Touches stay off while the presses run, so that the masher can't be dragged against its
        // own moves.
        set_touch_off();
        scheduleTouchOn(K::kPassTouchOn);
    }
    Drag_Type = kitchen_drag::kNone;
}

void Candy_View_2::Drop_Effect() {
    using K = Straining;
    // Counting from 1 gives the first drop a wait of one kDropStep as well, and spaces the others
    // evenly after it. Positions are in the bowl's own space, since the drops are its children,
    // and each falls straight down at its random x.
    for (int i = 1; i <= K::kDrops; ++i) {
        zv::Sprite* drop = zv::Sprite::create("grill_drop.png");
        const float x = float(zv::randomInt(K::kDropMinX, K::kDropMaxX));
        drop->setPosition(x, K::kDropFromY);
        n_.grillBowl->addChild(drop, 0);
        drop->runAction(zv::Sequence::create(
            zv::DelayTime::create(K::kDropStep * i),
            zv::CallFunc::create([] { audio()->playEffect("eye drop.mp3"); }),
            zv::MoveTo::create(K::kDropFall, zv::Vec2(x, K::kDropToY)),
            zv::CallFunc::create([this] { dropLanded(); }), zv::RemoveSelf::create(), nullptr));
    }
}

void Candy_View_2::dropLanded() {
    // Drops land 0.2 s apart and each rise takes 0.2 s: a rise still running
    // is finished first, so every drop counts its point and the bowl ends at 95 %.
    using K = Straining;
    zv::ProgressTimer* fill = n_.grillFill;
    // Stopping by tag ends only the last drop's rise and leaves the timer's other actions alone.
    fill->stopActionByTag(kDropRiseTag);
    // If a drop is worth 1 point and the next one lands while the fill is at 60.8 on its way to
    // 61, the fill jumps to 61 and then rises to 62. Without this step it would aim for 61.8 and
    // lose 0.2. For the first drop dropRiseTo_ is 0, so the level left by the pour stands.
    if (dropRiseTo_ > fill->getPercentage()) fill->setPercentage(dropRiseTo_);
    const float from = fill->getPercentage();
    dropRiseTo_ = from + K::kDropPercent;
    zv::Action* rise = zv::ProgressFromTo::create(K::kDropRise, from, dropRiseTo_);
    // The tag is what lets the next drop find and stop this rise.
    rise->setTag(kDropRiseTag);
    fill->runAction(rise);
}
