// The rest of phase 50 and phase 60: orange juice poured into the second bowl,
// a lemon dropped over it and squeezed three times, sugar poured, chocolate
// stirred in with the spoon; then the stick panel comes down and the tapped
// stick becomes Candy_2_Shape.
#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Drag.h"
#include "game/core/mechanics/Pictures.h"
#include "game/core/mechanics/Progress.h"
#include "game/scenes/kitchen/Candy_View_2.h"
#include "game/scenes/kitchen/Candy_View_2_Layout.h"
#include "game/scenes/kitchen/KitchenActions.h"
#include "game/core/RowNudge.h"

using namespace kitchen_actions;
using namespace kitchen_layout;
using layout::sx;
using layout::sy;

// Each drop handler started from here plays its step and brings in what the next step needs, so
// the order juice, lemon, sugar, spoon comes from the handlers and not from this table. drags_
// must exist before the call. The spoon has no entry: stir() moves it and spoonLetGo() puts it
// back.
void Candy_View_2::registerFlavourDrags() {
    using K = Flavouring;
    drags_->add({.type = kitchen_drag::kOrangeJuice,
                 .node = n_.orangeJuice,
                 .rest = Straining::kOrangeJuiceRest,
                 .needsOpacityFlag = false,
                 .onDrop = [this] { orangeJuiceDropped(); },
                 .dropRect = K::kDrop,
                 .snapTime = 0.5f});
    // The drag begins on the lemon's saucer; the lemon itself follows the finger.
    drags_->add({.type = kitchen_drag::kLemon,
                 .node = n_.lemon,
                 .rest = layout::Parked(),
                 .needsOpacityFlag = false,
                 .onDrop = [this] { lemonDropped(); },
                 .onSnapBack = [this] { n_.lemonPanel->setVisible(true); },
                 .dropRect = K::kDrop});
    drags_->add({.type = kitchen_drag::kSugar,
                 .node = n_.sugar,
                 .rest = K::kSugarRest,
                 .needsOpacityFlag = false,
                 .onDrop = [this] { sugarDropped(); },
                 .dropRect = K::kDrop});
    // The one threshold lies a move above kStirFull, the cap stir() puts on the chocolate's
    // opacity. The two callbacks send the stirring sound through the scene's sound guard, which
    // Mix_Sound_On() reports.
    stir_ = std::make_unique<mech::RubProgress>(
        mech::RubConfig{
            .sound = "spoonmixing.mp3", .stopEffectsFirst = true, .thresholds = {K::kStirFull + 1}},
        [this](const char* file, float guard) { return playGuardedEffect(file, guard); },
        [this] { return soundGuard(); });
}

// --- orange juice ------------------------------------------------------------------------

void Candy_View_2::orangeJuiceDropped() {
    using K = Flavouring;
    // The pour, the stream, the rising layer, the sound and the lemon panel are separate actions
    // all started at the drop. Only their delays keep them in step, so a change to one wait
    // usually means changing the others.
    n_.orangeJuice->runAction(pourAndLeave(K::kJuicePourAt, K::kJuiceAngle, K::kTilt, K::kJuiceHold,
                                           K::kJuiceAway, K::kLeave));
    n_.orangeStream->runAction(
        zv::Sequence::create(zv::DelayTime::create(K::kStreamWait),
                             zv::ScaleTo::create(K::kStreamGrow, layout::baseScale()),
                             zv::DelayTime::create(K::kStreamHold),
                             zv::ScaleTo::create(K::kStreamShrink, 0.f), nullptr));
    n_.orangeLayer->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kLayerWait), zv::FadeTo::create(K::kLayerFade, 255), nullptr));
    runAction(
        zv::Sequence::create(zv::DelayTime::create(K::kSoundWait),
                             zv::CallFunc::create([] { audio()->playEffect("Pouring Drink.mp3"); }),
                             zv::DelayTime::create(K::kSoundFor), zv::CallFunc::create([this] {
                                 // Stopping comes before sparkle(), because it ends every effect
                                 // and would cut off the sparkle sound as well.
                                 audio()->stopAllEffects();
                                 sparkle();
                             }),
                             nullptr));
    n_.lemonPanel->runAction(slideIn(K::kLemonPanelWait, K::kLemonPanelSlide, K::kLemonPanelAt));
    handLoop(K::kHandFrom, K::kHandTo, K::kJuiceHandWait);
    // Touch stays off while the juice pours and the lemon panel arrives; without the scheduled
    // switch-on the scene would stay deaf to the player.
    set_touch_off();
    scheduleTouchOn(K::kJuiceTouchOn);
}

// --- lemon -------------------------------------------------------------------------------

void Candy_View_2::lemonDropped() {
    using K = Flavouring;
    layout::park(n_.lemonPanel);
    n_.lemon->runAction(zv::MoveTo::create(K::kLemonSlide, K::kLemonAt));
    n_.lemon->setTag(10);
    // The loop started by orangeJuiceDropped() must be stopped first, or it would go on moving the
    // hand away from the lemon. The blink is started from a callback because a RepeatForever has
    // no end and cannot be a step of a Sequence.
    if (zv::Sprite* hand = hintHand()) {
        hand->stopAllActions();
        hand->setVisible(false);
        hand->setPosition(K::kLemonHand);
        hand->runAction(zv::Sequence::create(
            zv::DelayTime::create(K::kLemonHandWait), zv::CallFunc::create([hand] {
                hand->runAction(zv::RepeatForever::create(zv::Blink::create(1.f, 1)));
            }),
            nullptr));
    }
}

// One squeeze squashes the lemon and lets kSqueezeDrops drops fall, each raising the lemon layer's
// opacity as it lands. The squeeze that brings the count to kSqueezes also sends the lemon away
// and brings the sugar. The opacity flag is set here but not tested here, so the caller has to
// check it.
void Candy_View_2::squeeze() {
    using K = Flavouring;
    stopHand();
    ++Squeeze_Count;
    // Opacity 254 keeps the lemon from another squeeze until it is back to 255.
    n_.lemon->setOpacity(254);
    // Narrow, then flat, then back to normal size. The fade of 0 seconds serves as a delayed set,
    // so the lemon is ready again after three kSqueezeStep plus kSqueezeRest.
    n_.lemon->runAction(zv::Sequence::create(
        zv::ScaleTo::create(K::kSqueezeStep, 0.9f * sx(), sy()),
        zv::ScaleTo::create(K::kSqueezeStep, sx(), 0.9f * sy()),
        zv::ScaleTo::create(K::kSqueezeStep, layout::baseScale()),
        zv::DelayTime::create(K::kSqueezeRest), zv::FadeTo::create(0.f, 255), nullptr));
    zv::Sprite* layer = n_.lemonLayer;
    for (int i = 1; i <= K::kSqueezeDrops; ++i) {
        zv::Sprite* drop = zv::Sprite::create("grill_drop.png");
        // The same random x is used for the start and the end of the fall, so the drop falls
        // straight down.
        const float x = float(zv::randomInt(K::kDropMinX, K::kDropMaxX));
        drop->setPosition(x, K::kDropFromY);
        // As a child of the lemon the drop is placed in the lemon's own coordinates and is
        // squashed and moved with it; z order -1 draws it behind the lemon.
        n_.lemon->addChild(drop, -1);
        // Counting from 1 makes even the first drop wait one kDropStep, and the others follow a
        // step apart. RemoveSelf must stay last, since it takes the drop out of the scene.
        drop->runAction(zv::Sequence::create(
            zv::DelayTime::create(K::kDropStep * i),
            zv::CallFunc::create([] { audio()->playEffect("eye drop.mp3"); }),
            zv::MoveTo::create(K::kDropFall, zv::Vec2(x, K::kDropToY)),
            zv::CallFunc::create([layer] {
                // The sum is an int and is capped before the cast; uncapped, 256 would wrap to 0
                // and the full layer would vanish.
                layer->setOpacity(uint8_t(std::min(255, layer->getOpacity() + K::kDropRise)));
            }),
            zv::RemoveSelf::create(), nullptr));
    }
    // Equality, not "at least", lets the closing steps below start once only, however high the
    // count goes.
    if (Squeeze_Count != K::kSqueezes) return;
    runAction(zv::Sequence::create(zv::DelayTime::create(K::kSqueezedSparkle),
                                   zv::CallFunc::create([this] {
                                       audio()->stopAllEffects();
                                       sparkle();
                                   }),
                                   nullptr));
    // This runs beside the squash, which changes scale and opacity but not position. The wait has
    // to outlast the falling drops, or they would travel off with the lemon. The target height is
    // read now, so the lemon leaves level.
    n_.lemon->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kLemonLeaveWait),
        zv::MoveTo::create(K::kLemonLeave,
                           zv::Vec2(K::kLemonAwayX * sx(), n_.lemon->getPositionY())),
        nullptr));
    // The slide ends at the rest place registered for the sugar's drag, so a missed drop returns
    // it to where it came in.
    n_.sugar->runAction(slideIn(K::kSugarWait, K::kSugarSlide, K::kSugarRest));
    handLoop(K::kHandFrom, K::kHandTo, K::kSqueezedHandWait);
}

// --- sugar -------------------------------------------------------------------------------

void Candy_View_2::sugarDropped() {
    using K = Flavouring;
    n_.sugar->runAction(pourAndLeave(K::kSugarPourAt, K::kSugarAngle, K::kTilt, K::kSugarHold,
                                     K::kSugarAway, K::kLeave));
    zv::ParticleSystem* grains = n_.sugarParticle;
    grains->runAction(zv::Sequence::create(
        zv::DelayTime::create(K::kGrainsWait), zv::CallFunc::create([grains] {
            grains->resetSystem();
            // The effect is started as a loop and goes on until the stopAllEffects() after
            // kGrainsFor.
            audio()->playEffect("add sugar.mp3", true);
        }),
        zv::DelayTime::create(K::kGrainsFor), zv::CallFunc::create([this, grains] {
            // This ends the emission only; grains already in the air live out their time.
            grains->stopSystem();
            audio()->stopAllEffects();
            sparkle();
        }),
        nullptr));
    n_.sugarHeap->runAction(zv::Sequence::create(zv::DelayTime::create(K::kHeapWait),
                                                 zv::ScaleTo::create(K::kHeapGrow, sx(), sy()),
                                                 nullptr));
    n_.spoon->runAction(slideIn(K::kSpoonWait, K::kSpoonSlide, K::kSpoonRest));
    set_touch_off();
    scheduleTouchOn(K::kSugarTouchOn);  // no hint for the spoon
}

// --- stirring ----------------------------------------------------------------------------

void Candy_View_2::stir(const TouchPoint& t) {
    using K = Flavouring;
    const zv::Vec2& q = t.game;
    // The bowl is tested against the small probe that goes with the spoon, not against the spoon's
    // own picture.
    auto overBowl = [this] {
        return n_.spoonProbe->getBoundingBox().intersectsRect(n_.grillBowl->getBoundingBox());
    };
    auto place = [this](float spoonX, float spoonY, float probeX, float probeY) {
        n_.spoon->setPosition(spoonX, spoonY);
        n_.spoonProbe->setPosition(probeX, probeY);
    };
    // Over the bowl the spoon keeps to its rim at either side; the probe is
    // tested where the previous move left it.
    const bool over = overBowl();
    // A high finger carries the spoon 50 units below it; lower down the spoon's height is fixed at
    // 350. At scale 1 a high finger at y 500 puts the spoon at 450 and the probe at 410.
    const bool high = q.y >= K::kStirHighY;
    const float X = sx(), Y = sy();
    if (q.x < K::kStirLeftX && over) {
        if (high)
            place(320 * X, q.y - 50 * Y, 280 * X, q.y - 90 * Y);
        else
            place(320 * X, 350 * Y, 280 * X, 310 * Y);
    } else if (q.x > K::kStirRightX && over) {
        if (high)
            place(320 * X, q.y - 50 * Y, 280 * X, q.y - 90 * Y);
        else
            place(390 * X, 350 * Y, 370 * X, 310 * Y);
    } else {
        if (high)
            place(q.x - 50 * X, q.y - 50 * Y, q.x - 80 * X, q.y - 90 * Y);
        else
            place(q.x - 50 * X, 350 * Y, q.x - 80 * X, 310 * Y);
    }
    // Tested again after the move, so only a move that ends with the probe over the bowl counts as
    // stirring.
    if (overBowl()) {
        stir_->step();
        if (stir_->done()) {
            stirringDone();
        } else {
            // Each counted move is one level of opacity: 40 moves show the chocolate at 40 of 255.
            // The finishing move skips this line, so the 255 set by stirringDone() stays.
            n_.chocolateLayer->setOpacity(uint8_t(std::min(stir_->moves(), K::kStirFull)));
        }
    }
    // A patch 50 units square whose lower right corner is the bowl's position. With the bowl at
    // (320, 300) and scale 1 it covers x 270 to 320 and y 300 to 350, and the spoon's top is faded
    // while the probe touches it.
    const zv::Vec2 bowl = n_.grillBowl->getPosition();
    const zv::Rect rim(bowl.x - 50 * X, bowl.y, 50 * X, 50 * Y);
    n_.spoonTop->setOpacity(
        n_.spoonProbe->getBoundingBox().intersectsRect(rim) ? uint8_t(K::kTopFaded) : uint8_t(255));
}

// Ends the drag from inside a touch move, without waiting for the finger to lift. The phase is set
// before Next is shown, since Next's tag is the code its press delivers.
void Candy_View_2::stirringDone() {
    using K = Flavouring;
    n_.chocolateLayer->setOpacity(255);
    audio()->stopAllEffects();
    setPhase(kitchen_phase::kStick);
    showNext();
    Drag_Type = kitchen_drag::kNone;
    moveParticle(n_.grillBowl->getPosition());
    sparkle();
    n_.spoon->runAction(zv::MoveTo::create(
        K::kSpoonLeave, zv::Vec2(K::kSpoonAwayX * sx(), n_.spoon->getPositionY())));
    n_.chocolateLayer->stopAllActions();  // the swirl stops on the frame it shows
}

// The spoon jumps back with no slide. Its top is made opaque again because the last move may have
// left it faded. stir_ is left alone, so the moves counted so far stand.
void Candy_View_2::spoonLetGo() {
    audio()->stopAllEffects();
    n_.spoonTop->setOpacity(255);
    n_.spoon->setPosition(Flavouring::kSpoonRest);
}

// --- phase 60: the stick -----------------------------------------------------------------

void Candy_View_2::stickEntry() {
    using K = Stick;
    // The bowl and its rim are separate sprites and need the same wait, time and target to leave
    // as one.
    n_.grillBowl->runAction(slideIn(K::kBowlWait, K::kBowlSlide, K::kGrillBowlAway));
    n_.grillBowlRim->runAction(slideIn(K::kBowlWait, K::kBowlSlide, K::kGrillBowlAway));
    zv::Vec2 down(K::kPanelX * sx() - GameLayerPositionX, K::kPanelY * sy());
    // The wide panel keeps its left edge, and stick 1, on the screen.
    down.x += sticks_.wideShift();
    sticks_.panel()->runAction(zv::Sequence::create(zv::DelayTime::create(K::kPanelWait),
                                                    zv::Place::create(down), nullptr));
    // Once the panel is placed, so the child sees the row slide past stick 4.
    sticks_.runOpeningScroll(K::kPanelWait, K::kOpeningScroll);
    // The nudge waits for both the panel's delay and the opening scroll; with 1 s and 2 s it would
    // begin at 3 s, so the two never move the row together.
    row_nudge::nudgeAfter(sticks_, K::kPanelWait + K::kOpeningScroll);
    sticks_.scrollView()->setScale(layout::baseScale());
}

// Takes a tap on the stick panel, stores the stick's number and flies its two pieces to the
// middle.
void Candy_View_2::chooseStick(const zv::Vec2& layerPoint) {
    using K = Stick;
    if (!isTap(layerPoint)) return;  // a longer move scrolled the panel
    // Next is shown when the chosen stick lands, so from then on another tap cannot replace the
    // choice.
    if (nextButton() && nextButton()->isVisible()) return;
    const zv::Vec2 world = toWorld(layerPoint);
    // The row is wider than its window, so a stick scrolled out of view must not be taken by a tap
    // outside it.
    if (!sticks_.windowContains(world)) return;
    // Every stick under the finger is taken, as the row is tested in full.
    for (int i : sticks_.itemsAt(world)) {
        audio()->playEffect("Tap-Battal.mp3");
        // The number also picks the pictures below, and the ice-shape scene reads it for its mold.
        // If several sticks are hit, the last in the list decides.
        Candy_2_Shape = i;
        moveParticle(K::kParticle);
        sticks_.item(i)->setVisible(false);  // its mold top with it
        // It flies from the finger (the layer point, taken as it is) to the middle, turning upside
        // down.
        for (zv::Sprite* piece : {n_.chosenStick, n_.chosenStickTop}) {
            piece->setPosition(layerPoint);
            piece->setTexture(
                mech::picture(piece == n_.chosenStick ? "Stick_%d.png" : "Stick_up_%d.png", i));
        }
        // An action can run on one node only, so each call builds a fresh one for its piece.
        auto fly = [] {
            return zv::Spawn::create(zv::MoveTo::create(K::kFly, K::kChosenAt),
                                     zv::RotateTo::create(K::kFly, K::kSpin),
                                     zv::ScaleTo::create(K::kFly, sx(), sy()), nullptr);
        };
        // Only the stick's flight carries the callback, so the sparkle and Next come once for the
        // pair.
        n_.chosenStick->runAction(zv::Sequence::create(fly(), zv::CallFunc::create([this] {
                                                           sparkle();
                                                           showNext();
                                                       }),
                                                       nullptr));
        n_.chosenStickTop->runAction(fly());
        // Touch goes off for the flight, when Next is not yet visible to block a second choice.
        // The phase is set now so that Next already has its leaving code when it appears. Any
        // earlier switch-on is cancelled first, as it could bring touch back in mid-flight.
        set_touch_off();
        setPhase(kitchen_phase::kLeaving);
        cancelTouchOn();
        scheduleTouchOn(K::kTouchOn);
    }
}
