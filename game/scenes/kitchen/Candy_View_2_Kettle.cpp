// Phases 10-30: the kettle filled at the tub, the lid put on and the kettle
// boiled on the burner, then the hot water poured over the cut carrots while
// the clock turns.
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Drag.h"
#include "game/scenes/kitchen/Candy_View_2.h"
#include "game/scenes/kitchen/Candy_View_2_Layout.h"
#include "game/scenes/kitchen/KitchenActions.h"

using namespace kitchen_actions;
using namespace kitchen_layout;
using layout::sx;
using layout::sy;

// Carries the kettle through three phases, each built as an entry method that lays out the tools
// and a handler that plays the result. The handlers start timed actions that run side by side and
// are matched only by their durations, so changing one time means checking the others. Each
// phase's work sets the next phase code and then calls showNext() once its animation is over. The
// kettle, its water stream and the effects channel are shared by the phases, and the burner
// button's tag keeps the order of lid first, knob second.
void Candy_View_2::registerKettleDrags() {
    drags_->add({.type = kitchen_drag::kLid,
                 .node = n_.looseLid,
                 .rest = Boiling::kLidRest,
                 .needsOpacityFlag = false,
                 .onDrop = [this] { lidDropped(); },
                 .dropRect = Boiling::kLidDrop,
                 .snapTime = 0.5f});
    // The rest point is the soaking one, where pouringEntry() slides the kettle, not its places at
    // the tub or on the burner.
    drags_->add({.type = kitchen_drag::kKettle,
                 .node = n_.kettle,
                 .rest = Soaking::kKettleRest,
                 .needsOpacityFlag = false,
                 .onDrop = [this] { kettleDropped(); },
                 .dropRect = Soaking::kKettleDrop,
                 .snapTime = 0.5f});
}

// --- phase 10: water -----------------------------------------------------------------

void Candy_View_2::waterEntry() {
    n_.tub->setVisible(true);
    n_.tubButton->setVisible(true);
    n_.kettle->runAction(slideIn(Water::kKettleWait, Water::kKettleSlide, Water::kKettleAt));
    n_.carrotBowl->setVisible(false);
    // The hand waits 1.0 s, which is when the kettle arrives: 0.5 s of delay plus 0.5 s of slide.
    handBlink(Water::kHand, Water::kHandWait);
}

void Candy_View_2::fillKettle() {
    set_touch_off();
    stopHand();
    n_.waterStream->runAction(
        zv::Sequence::create(zv::DelayTime::create(Water::kStreamWait),
                             zv::ScaleTo::create(Water::kStreamGrow, sx(), sy()),
                             zv::DelayTime::create(Water::kStreamHold),
                             zv::ScaleTo::create(Water::kStreamShrink, sx(), 0.f), nullptr));
    moveParticle(Water::kParticle);
    n_.tubButton->setTexture("Woter_Tub_Btn_2.png");
    n_.kettleWater->runAction(zv::Sequence::create(
        zv::DelayTime::create(Water::kWaterWait),
        zv::CallFunc::create([] { audio()->playEffect("Pouring Drink.mp3"); }),
        zv::ProgressTo::create(Water::kWaterRise, 100.f), zv::CallFunc::create([this] {
            audio()->stopAllEffects();
            sparkle();
            showNext();
        }),
        nullptr));
    // The phase code changes at once, while showNext() waits for the end of the fill.
    setPhase(kitchen_phase::kBoiling);
    scheduleTouchOn(Water::kTouchOn);
}

// --- phase 20: boiling ----------------------------------------------------------------

void Candy_View_2::burnerEntry() {
    n_.burner->setVisible(true);
    n_.burnerButton->setVisible(true);
    n_.tub->setVisible(false);
    n_.tubButton->setVisible(false);
    // Place moves the kettle from the tub to x 1000 first, so that it slides in from there and not
    // from where it stood.
    n_.kettle->runAction(zv::Sequence::create(
        zv::Place::create(Boiling::kKettleFrom),
        slideIn(Boiling::kKettleWait, Boiling::kKettleSlide, Boiling::kKettleAt), nullptr));
    n_.looseLid->runAction(slideIn(Boiling::kLidWait, Boiling::kLidSlide, Boiling::kLidRest));
    // Starts at 1.5 s, just as the lid ends its slide (1.0 + 0.5).
    handLoop(Boiling::kHandFrom, Boiling::kHandTo, Boiling::kHandWait, true);
}

void Candy_View_2::lidDropped() {
    // The drop ends the lid's slide-in (the gate opens before it is over),
    // or the slide would bring a second loose lid back beside the kettle.
    n_.looseLid->stopAllActions();
    layout::park(n_.looseLid);
    // The knob's tag goes from 0 to 10 below and to 20 in boil(). Without this return, another
    // drop after the press would put it back to 10 and arm the knob again.
    if (n_.burnerButton->getTag() != 0) return;  // already on: the knob is armed or pressed
    n_.kettleLid->setVisible(true);
    // Moved before sparkle() so that the burst shows on the kettle.
    moveParticle(Boiling::kLidParticle);
    sparkle();
    n_.burnerButton->setTag(10);
    handBlink(Boiling::kKnobHand, Boiling::kKnobHandWait);
}

// Starts the looped boiling sound, then steam at 3.0 s and the finish at 3.0 + 1.0 = 4.0 s.
void Candy_View_2::boil() {
    audio()->playEffect("boil_Machine.mp3", true);
    stopHand();
    n_.burnerButton->setTag(20);
    n_.burnerButton->runAction(layout::bounce(layout::baseScale(), Boiling::kKnobBounce));
    setPhase(kitchen_phase::kSoaking);
    n_.burnerButton->setTexture("burner_btn_2.png");
    // The gate stays open while it boils; nothing else is armed.
    runAction(zv::Sequence::create(zv::DelayTime::create(Boiling::kSteamAt),
                                   zv::CallFunc::create([this] { n_.kettleSteam->resetSystem(); }),
                                   zv::DelayTime::create(Boiling::kDoneAfterSteam),
                                   zv::CallFunc::create([this] {
                                       // The boiling sound loops, so it plays on until this call.
                                       audio()->stopAllEffects();
                                       sparkle();
                                       showNext();
                                   }),
                                   nullptr));
}

// --- phase 30: soaking -----------------------------------------------------------------

void Candy_View_2::pouringEntry() {
    n_.kettle->runAction(zv::Sequence::create(
        zv::Place::create(Soaking::kKettleFrom),
        slideIn(Soaking::kKettleWait, Soaking::kKettleSlide, Soaking::kKettleRest), nullptr));
    n_.kettle->setTag(10);
    // The tub's stream becomes the spout's: mirrored, and tilted so it hangs
    // straight down once the kettle leans over the bowl.
    n_.waterStream->setRotation(Soaking::kSpoutAngle);
    // Zero height keeps the stream unseen until the pour. The negative x scale mirrors it, and the
    // later ScaleTo calls must keep -sx() or the stream would turn over as it grows. Its 45° and
    // the kettle's -45° add up to 0°.
    n_.waterStream->setScale(-sx(), 0.f);
    n_.waterStream->setPosition(Soaking::kSpout);
    n_.burner->setVisible(false);
    n_.burnerButton->setVisible(false);
    n_.juiceBowl->runAction(slideIn(Soaking::kBowlWait, Soaking::kBowlSlide, Soaking::kBowlAt));
    handLoop(Soaking::kHandFrom, Soaking::kHandTo, Soaking::kHandWait, true);
}

void Candy_View_2::kettleDropped() {
    n_.kettle->setTag(0);
    n_.kettle->runAction(pourAndLeave(Soaking::kPourAt, Soaking::kPourAngle, Soaking::kTilt,
                                      Soaking::kHold, Soaking::kKettleAway, Soaking::kLeave));
    // Ends at 0.8 + 0.5 + 2.7 + 0.5 = 4.5 s, the moment the kettle starts to tilt back. The bowl's
    // steam starts at 1.3 s, once the stream has its full length.
    n_.waterStream->runAction(
        zv::Sequence::create(zv::DelayTime::create(Soaking::kStreamWait),
                             zv::ScaleTo::create(Soaking::kStreamGrow, -sx(), sy()),
                             zv::CallFunc::create([this] { n_.bowlSteam->resetSystem(); }),
                             zv::DelayTime::create(Soaking::kStreamHold),
                             zv::ScaleTo::create(Soaking::kStreamShrink, -sx(), 0.f), nullptr));
    // The bowl is full at 1.0 + 3.0 = 4.0 s. stopAllEffects() silences every effect, so this must
    // end before the clock's looped sound begins at 5.5 s.
    n_.bowlLiquid->runAction(
        zv::Sequence::create(zv::DelayTime::create(Soaking::kLiquidWait),
                             zv::CallFunc::create([] { audio()->playEffect("Pouring Drink.mp3"); }),
                             zv::ProgressTo::create(Soaking::kLiquidRise, 100.f),
                             zv::CallFunc::create([] { audio()->stopAllEffects(); }), nullptr));
    Drag_Type = kitchen_drag::kNone;
    scheduleOnce([this](float) { clock_Visibal(); }, Soaking::kClockAt, "clock_Visibal");
    // Touch opens at 4.0 s and is closed again by clock_Visibal() at 5.5 s.
    scheduleTouchOn(Soaking::kTouchOn);
}

// Shows the clock and closes touch until close_Clock(). The hour hand's sequence decides when that
// runs: 0.5 + 4.0 + 2.0 = 6.5 s after the clock opens.
void Candy_View_2::clock_Visibal() {
    audio()->playEffect("Time clock.mp3", true);
    set_touch_off();
    n_.clockOverlay->setPosition(screenSize.width / 2, screenSize.height / 2);
    n_.clockOverlay->runAction(zv::ScaleTo::create(Soaking::kClockGrow, sx(), sy()));
    n_.hourHand->runAction(
        zv::Sequence::create(zv::DelayTime::create(Soaking::kHandsWait),
                             zv::RotateBy::create(Soaking::kHourTurn, Soaking::kHourAngle),
                             zv::DelayTime::create(Soaking::kHourHold),
                             zv::CallFunc::create([this] { close_Clock(); }), nullptr));
    // Two turns of two 1.0 s half turns take 4.0 s, the same as the hour hand's 60°, so both hands
    // show two hours passing and stop together at 4.5 s.
    n_.minuteHand->runAction(zv::Sequence::create(
        zv::DelayTime::create(Soaking::kHandsWait),
        zv::Repeat::create(
            zv::Sequence::create(zv::RotateTo::create(Soaking::kMinuteHalfTurn, 180.f),
                                 zv::RotateTo::create(Soaking::kMinuteHalfTurn, 360.f), nullptr),
            Soaking::kMinuteTurns),
        nullptr));
}

void Candy_View_2::close_Clock() {
    set_touch_on();
    // Back to zero scale as well as off the screen, since the clock opens by growing.
    n_.clockOverlay->setScale(0.f);
    n_.clockOverlay->setPosition(10000, 10000);
    setPhase(kitchen_phase::kBlending);
    n_.bowlSteam->stopSystem();
    audio()->stopAllEffects();
    sparkle();  // the particle is still where the kettle drag put it
    showNext();
}
