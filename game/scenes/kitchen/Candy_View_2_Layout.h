#pragma once
// Places and times of the kitchen's steps, in the order the steps run. Points
// are plain points in the game layer (x·sx, y·sy) unless marked; times are
// seconds from the start of the step that names them.

#include "engine/base/Geometry.h"
#include "game/core/mechanics/Layout.h"

namespace kitchen_layout {

using layout::Pos;
using layout::S;

struct Frame {
    static constexpr float kFirstCarrot = 1.0f;   // Frute_Positon after creation
    static constexpr float kEntryTouchOn = 1.0f;  // every phase entry opens the gate after
    static constexpr float kLeave = 0.5f;         // phase 70: next_View after
    static constexpr float kFrame = 0.2f;         // every looping frame animation
    static constexpr float kHandMove = 1.0f;      // a hand loop's move A -> B
};

// Where the completion particle goes when a drag starts (it is restarted where the step ends).
inline constexpr Pos kParticleAtDrag[] = {S(410, 359) /*1*/, S(305, 349) /*2, 3*/,
                                          S(312, 352) /*4-9*/};

// Carrot cutting: the pieces' home positions.
inline constexpr Pos kCutPoint[3] = {S(187, 617), S(296, 629), S(401, 635)};
struct Carrots {
    static constexpr float kBowlWait = 2.0f, kNextWait = 2.0f, kTouchOn = 2.5f;
};

// Water: the tub's tap, a rectangle over the tub's button.
inline constexpr zv::Rect kTubTap{300, 400, 150, 150};
struct Water {
    static constexpr Pos kKettleAt = S(405, 373);
    static constexpr float kKettleWait = 0.5f, kKettleSlide = 0.5f;
    static constexpr Pos kHand = S(367, 419);
    static constexpr float kHandWait = 1.0f;
    // Filling, from the tap.
    static constexpr Pos kParticle = S(410, 359);
    static constexpr float kStreamWait = 0.3f, kStreamGrow = 0.5f, kStreamHold = 3.0f,
                           kStreamShrink = 0.5f;
    static constexpr float kWaterWait = 1.0f, kWaterRise = 3.0f;
    static constexpr float kTouchOn = 4.0f;
};

// Boiling.
struct Boiling {
    static constexpr Pos kKettleFrom = S(1000, 412), kKettleAt = S(315, 412);
    static constexpr float kKettleWait = 0.5f, kKettleSlide = 0.5f;
    static constexpr Pos kLidRest = S(528, 621);
    static constexpr float kLidWait = 1.0f, kLidSlide = 0.5f;
    static constexpr Pos kHandFrom = S(558, 591), kHandTo = S(351, 442);
    static constexpr float kHandWait = 1.5f;
    // The lid dropped.
    static constexpr zv::Rect kLidDrop{350, 442, 100, 100};
    static constexpr Pos kLidParticle = S(315, 412);
    static constexpr Pos kKnobHand = S(355, 218);
    static constexpr float kKnobHandWait = 1.0f;
    // The knob pressed.
    static constexpr float kKnobBounce = 0.2f;
    static constexpr float kSteamAt = 3.0f, kDoneAfterSteam = 1.0f;
};

// Soaking: the kettle poured over the carrots, then the clock.
struct Soaking {
    static constexpr Pos kKettleFrom = S(1000, 709), kKettleRest = S(494, 709);
    static constexpr float kKettleWait = 0.5f, kKettleSlide = 0.5f;
    static constexpr Pos kSpout = S(7, 187);  // in the kettle
    static constexpr float kSpoutAngle = 45;
    static constexpr Pos kBowlAt = S(300, 340);
    static constexpr float kBowlWait = 0.5f, kBowlSlide = 0.5f;
    static constexpr Pos kHandFrom = S(527, 665), kHandTo = S(335, 328);
    static constexpr float kHandWait = 1.5f;
    // The kettle dropped.
    static constexpr zv::Rect kKettleDrop{306, 347, 100, 100};
    static constexpr Pos kPourAt = S(470, 604), kKettleAway = S(1300, 604);
    static constexpr float kTilt = 0.5f, kPourAngle = -45, kHold = 4.0f, kLeave = 0.5f;
    static constexpr float kStreamWait = 0.8f, kStreamGrow = 0.5f, kStreamHold = 2.7f,
                           kStreamShrink = 0.5f;
    static constexpr float kLiquidWait = 1.0f, kLiquidRise = 3.0f;
    static constexpr float kClockAt = 5.5f, kTouchOn = 4.0f;
    // The clock, from clock_Visibal.
    static constexpr float kClockGrow = 0.5f;
    static constexpr float kHandsWait = 0.5f, kHourTurn = 4.0f, kHourAngle = 60, kHourHold = 2.0f;
    static constexpr float kMinuteHalfTurn = 1.0f;
    static constexpr int kMinuteTurns = 2;
};

// Blending.
struct Blending {
    static constexpr Pos kPanelAt = S(546, 779), kPanelAway = S(1000, 779);
    static constexpr float kPanelWait = 0.5f, kPanelSlide = 0.5f;
    static constexpr Pos kHandFrom = S(572, 788), kHandTo = S(335, 328);
    static constexpr float kHandWait = 1.5f;
    // A sweep: the test square lies this far below the touch, in the bowl.
    static constexpr float kReach = 150, kSquare = 50;
    static constexpr float kLeftX = 260, kRightX = 355, kHighY = 500;      // game points
    static constexpr float kSideLeft = 84, kSideRight = 187, kLowY = 275;  // in the bowl
    static constexpr int kRise = 3, kFullFrom = 249;                       // opacity steps
    static constexpr zv::Rect kBladeInJuice{28, 100, 200, 50};             // in the bowl
    static constexpr int kLayers = 5;
};

// Straining.
struct Straining {
    static constexpr Pos kGrillBowlAt = S(308, 346), kJuiceBowlRest = S(480, 650),
                         kGriddleAt = S(323, 470);
    static constexpr float kWait = 0.5f, kSlide = 0.5f;
    static constexpr Pos kHandFrom = S(519, 618), kHandTo = S(343, 425);
    static constexpr float kHandWait = 1.5f;
    // The juice bowl dropped.
    static constexpr zv::Rect kBowlDrop{320, 407, 100, 100};
    static constexpr int kBowlDragZ = 10, kBowlRestZ = 1;
    static constexpr Pos kPourAt = S(458, 592), kBowlAway = S(1000, 592);
    static constexpr float kTilt = 0.5f, kPourAngle = -45, kHold = 3.0f, kLeave = 0.5f;
    static constexpr float kStreamWait = 0.7f, kStreamGrow = 0.5f, kStreamHold = 2.0f,
                           kStreamShrink = 0.5f;
    static constexpr float kMashWait = 0.7f, kMashGrow = 2.0f;
    static constexpr float kFillWait = 1.0f, kFillRise = 2.0f, kFillTo = 50;
    static constexpr float kLiquidWait = 1.0f, kLiquidDrain = 2.0f;
    static constexpr Pos kGrillRest = S(523, 699);
    static constexpr float kGrillWait = 4.0f, kGrillSlide = 0.5f;
    static constexpr float kBowlHandWait = 4.5f, kBowlTouchOn = 4.5f;
    // The grill dropped: three presses per pass.
    static constexpr zv::Rect kGrillDrop{320, 507, 100, 100};
    static constexpr Pos kPressUp = S(314, 610), kPressDown = S(309, 556);
    static constexpr float kPressMove = 0.5f, kPressHold = 0.5f, kPressAfter = 0.5f;
    static constexpr int kPresses = 3, kPasses = 3;
    static constexpr Pos kGrillAway = S(1000, 556), kGriddleAway = S(1500, 470),
                         kOrangeJuiceRest = S(515, 723);
    static constexpr float kGrillLeave = 0.5f, kGriddleWait = 7.5f, kOrangeJuiceWait = 8.0f;
    static constexpr float kLastHandWait = 8.5f, kLastTouchOn = 8.5f, kPassHandWait = 7.0f,
                           kPassTouchOn = 7.0f;
    // Drop_Effect: five drops from (x, 140) to (x, 50) in the grill bowl, unscaled.
    static constexpr int kDrops = 5, kDropMinX = 120, kDropMaxX = 205;
    static constexpr float kDropFromY = 140, kDropToY = 50, kDropStep = 0.2f, kDropFall = 0.5f;
    static constexpr float kDropRise = 0.2f, kDropPercent = 1;
};

// Flavouring.
struct Flavouring {
    static constexpr zv::Rect kDrop{308, 345, 100, 100};  // orange juice, lemon and sugar
    // Orange juice.
    static constexpr Pos kJuicePourAt = S(456, 507), kJuiceAway = S(1000, 507);
    static constexpr float kTilt = 0.5f, kJuiceAngle = -70, kJuiceHold = 3.0f, kLeave = 0.5f;
    static constexpr float kStreamWait = 0.7f, kStreamGrow = 0.5f, kStreamHold = 2.0f,
                           kStreamShrink = 0.5f;
    static constexpr float kLayerWait = 1.0f, kLayerFade = 2.0f;
    static constexpr float kSoundWait = 1.0f, kSoundFor = 2.5f;
    static constexpr Pos kLemonPanelAt = S(484, 621);
    static constexpr float kLemonPanelWait = 4.0f, kLemonPanelSlide = 0.5f;
    static constexpr Pos kHandFrom = S(519, 618), kHandTo = S(343, 425);
    static constexpr float kJuiceHandWait = 4.5f, kJuiceTouchOn = 4.5f;
    // Lemon.
    static constexpr Pos kLemonAt = S(322, 574), kLemonHand = S(344, 533);
    static constexpr float kLemonSlide = 0.5f, kLemonHandWait = 1.5f;
    static constexpr float kSqueezeStep = 0.1f, kSqueezeRest = 1.2f;
    static constexpr int kSqueezeDrops = 3, kDropMinX = 50, kDropMaxX = 148, kDropRise = 28,
                         kSqueezes = 3;
    static constexpr float kDropFromY = 40, kDropToY = -50, kDropStep = 0.2f,
                           kDropFall = 0.5f;  // in the lemon, unscaled
    static constexpr float kSqueezedSparkle = 1.0f, kLemonLeaveWait = 1.5f, kLemonLeave = 0.5f,
                           kLemonAwayX = 1500;
    static constexpr Pos kSugarRest = S(532, 664);
    static constexpr float kSugarWait = 2.0f, kSugarSlide = 0.5f, kSqueezedHandWait = 4.5f;
    // Sugar.
    static constexpr Pos kSugarPourAt = S(408, 548), kSugarAway = S(1000, 548);
    static constexpr float kSugarAngle = -150, kSugarHold = 3.0f;
    static constexpr float kGrainsWait = 1.0f, kGrainsFor = 2.0f;
    static constexpr float kHeapWait = 1.2f, kHeapGrow = 2.0f;
    static constexpr Pos kSpoonRest = S(360, 600);
    static constexpr float kSpoonWait = 4.5f, kSpoonSlide = 0.5f, kSugarTouchOn = 5.0f;
    // Stirring: thresholds on the game point, offsets in plain units.
    static constexpr float kStirLeftX = 360, kStirRightX = 450, kStirHighY = 400;
    static constexpr int kStirFull = 250;  // chocolate opacity reached, one step a move
    static constexpr float kSpoonAwayX = -500, kSpoonLeave = 0.5f;
    static constexpr float kTopFaded = 100;
};

// The stick.
struct Stick {
    static constexpr float kPanelX = 320, kPanelHighY = 1500,
                           kPanelY = 635;  // (320·sx − GameLayerPositionX, y·sy)
    static constexpr Pos kGrillBowlAway = S(1000, 346);
    static constexpr float kBowlWait = 0.5f, kBowlSlide = 0.5f, kPanelWait = 1.5f,
                           kOpeningScroll = 2.0f;
    static constexpr Pos kParticle = S(322, 480), kChosenAt = S(320, 470);
    static constexpr float kFly = 0.5f, kSpin = 900, kTouchOn = 1.5f;
};

}  // namespace kitchen_layout
