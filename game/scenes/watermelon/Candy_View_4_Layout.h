#pragma once
// Places and timings of the watermelon scene, in the units of its own tables:
// plain points in the parent's space (game layer unless a table says
// otherwise), seconds from the step's start. Kept as data so the scene's
// steps and the art fit tests read the same numbers.

#include "engine/base/Geometry.h"

namespace candy_view_4 {

using P = zv::Vec2;

// --- phase codes on the Next button's tag ---------------------------------------
enum Phase : int {
    kScooped = 10,        // four balls in the bowl
    kJuiced = 20,         // the juicer has run
    kGlassChosen = 30,
    kJuicePoured = 40,
    kFirstFreeze = 50,
    kMilkPoured = 60,
    kStickChosen = 70,
    kSecondFreeze = 80,
    kLemonCut = 90,
    kLemonInGlass = 100,
    kThirdFreeze = 110,
};

// Most Next presses open the touch gate again this long after the tap.
inline constexpr float kGateAfterNext = 1.5f;

// What the current touch drives.
enum DragType : int { kDragNone = 0, kDragSpoon = 1, kDragGlass = 3, kDragKnife = 100 };

// --- the melon, the bowl and the spoon -----------------------------------------
struct Scoop {
    static constexpr P kMelon{320, 668};
    static constexpr P kHoles[4] = {{73, 184}, {98, 230}, {191, 256}, {162, 205}};       // in the melon
    static constexpr P kHintCircles[4] = {{242, 705}, {266, 754}, {361, 780}, {331, 729}};
    static constexpr P kBowl{208, 344};
    static constexpr P kBowlFront{137, 103};                                           // in the bowl
    static constexpr P kSpoonStart{1500, 103};                                         // in the bowl
    static constexpr P kSpoonRest{415, 130};
    static constexpr P kSpoonGone{1500, 130};
    static constexpr float kSpoonAngle = -15;
    static constexpr P kSpoonBall{29, 41};                                             // in the spoon
    static constexpr P kProbeOffset{50, 50};                                           // game point − this
    static constexpr float kProbeScale = 0.5f;
    static constexpr P kParticle{308, 316};
    // In the bowl: [0] above the bowl, [1..4] above holes 1 to 4.
    static constexpr P kScoopPoint[5] = {{208, 272}, {209, 524}, {232, 574}, {325, 600}, {298, 544}};
    // In the bowl: [0] where a ball is first shown, [1..4] where the first to
    // fourth scooped balls come to rest.
    static constexpr P kBallRest[5] = {{159, 208}, {110, 82}, {170, 77}, {113, 123}, {176, 133}};
    static constexpr P kHandFrom{511, 328}, kHandTo{332, 716};

    static constexpr float kSpoonWait = 1.5f, kSpoonArrive = 0.5f;
    static constexpr float kHandWait = 2.5f, kHandMove = 1.0f;
    static constexpr float kCirclePulse = 0.5f, kPulseScale = 0.9f;
    static constexpr float kLetGoReturn = 0.2f;
    static constexpr float kStroke = 0.5f;        // each move and turn of the scoop
    static constexpr float kBackToRest = 0.2f;
    static constexpr float kSparkleAt = 3.5f;     // sparkle and gate reopened
    static constexpr float kLeaveWait = 4.0f, kLeave = 0.5f;  // after the fourth ball
    // Next of code 10.
    static constexpr P kBowlGone{-500, 344}, kMelonGone{1500, 668};
    static constexpr float kClearWait = 0.5f, kClear = 0.5f;
    static constexpr float kJuicersWait = 1.0f, kJuicersArrive = 0.5f;
};

// --- the juicers ------------------------------------------------------------------
struct JuicerParts {
    P start, chooseAt;          // off screen; side by side for the choice
    P jugBack, jugCap, layers, jugFront, button;  // in the juicer
    P hand;                     // where the hint hand points at the button
};
struct Juicer {
    static constexpr JuicerParts kParts[2] = {
        {{-500, 385}, {158, 385}, {154, 400}, {156, 533}, {154, 375}, {185, 398}, {150, 117}, {352, 328}},
        {{1000, 428}, {487, 428}, {135, 503}, {137, 634}, {135, 470}, {159, 500}, {134, 162}, {352, 340}},
    };
    static constexpr float kMiddleX = 320;
    static constexpr int kArmed = 10;             // the button's tag when it may be pressed
    // The choice.
    static constexpr float kLeaveWait = 0.5f, kLeave = 0.5f;
    static constexpr float kReturnWait = 1.0f, kReturn = 0.5f;
    static constexpr float kBallsInAt = 0.8f;
    static constexpr float kHandWait = 2.0f;
    // The run.
    static constexpr float kPress = 0.2f;
    static constexpr int kShakes = 60;
    static constexpr float kShake = 0.05f, kShakeAngle = -1;
    static constexpr float kJuiceRise = 3.0f;
    static constexpr float kDoneAt = 6.5f;
    // Next of code 20.
    static constexpr float kAwayWait = 0.5f, kAway = 0.2f, kAwayX = -500;
};

// --- the glasses, the jugs and the pours -----------------------------------------
struct Glass {
    static constexpr int kCount = 11;
    static constexpr float kPanelY = 1500, kPanelInY = 635;  // x: 320·sx − GameLayerPositionX
    static constexpr P kScrollView{0, 20};
    static constexpr float kViewHeight = 315, kItemY = 160, kItemScale = 0.6f;
    static constexpr float kFirstX = 100, kGap = 20, kContentTrim = 150;
    static constexpr P kPlace{320, 440};
    static constexpr P kParticle{322, 480};
    static constexpr P kLemonStart{1000, 625};                // in the glass back
    static constexpr P kStickStart{156, 2000};
    static constexpr P kStream{150, 440};
    static constexpr P kStreamAnchor{0.2f, 1};
    static constexpr P kFill{147, 170};
    static constexpr float kStreamFrame = 0.2f;
    static constexpr float kFlight = 0.5f, kFlightAngle = 720;
    static constexpr float kGateAfterChoice = 1.0f;
    // Next of code 20: the panel comes and the row slides past once.
    static constexpr float kPanelWait = 1.0f, kPanelMove = 0.5f;
    static constexpr float kScrollWait = 1.5f, kScroll = 1.0f;
};

struct Pour {
    P jugStart, jugAt;
    float jugRotation;
    const char* streamPicture;       // first frame; the frames are "%s_1..3"
    const char* fillPicture;         // the fill's picture during this pour
    float fillTo;                    // percent
};
struct Pours {
    static constexpr P kJuiceJug{1000, 736}, kMilkJug{1000, 700};
    static constexpr float kMilkRotation = -45;
    static constexpr P kJuiceAt{502, 705}, kJuiceAway{1000, 705};
    static constexpr P kMilkAt{422, 700}, kMilkAway{1000, 700};
    static constexpr float kPanelAwayWait = 0.5f, kPanelAway = 0.2f;
    static constexpr float kJugWait = 1.0f, kJugMove = 0.5f, kJugHold = 4.0f;  // back at 6 s
    static constexpr float kStreamWait = 1.7f, kStreamGrow = 0.5f, kStreamHold = 2.5f, kStreamShrink = 0.5f;
    static constexpr float kFillWait = 2.0f, kFillRise = 3.0f;
    static constexpr float kJuiceTo = 80, kMilkTo = 100;
    static constexpr float kGateAfterPour = 5.0f;
    static constexpr float kGlassBack = 0.5f;                 // milk: the glass back to its place
};

// --- the fridge -------------------------------------------------------------------------
struct Fridge {
    static constexpr P kStart{1000, 695}, kDoorStart{1000, 535};
    static constexpr float kX = 358, kY = 695, kDoorY = 535;
    static constexpr float kGoneX = 1500;
    static constexpr float kArriveWait = 0.5f, kArrive = 0.5f;
    static constexpr float kOpenWait = 0.3f, kOpen = 0.5f, kAjar = 0.2f;  // door height while open
    static constexpr float kGoneMove = 0.2f;
    static constexpr int kGlassZ = 10, kInsideZ = 4;
    // The drop square and where the glass shrinks to.
    static constexpr P kTarget{316, 690};
    static constexpr float kTargetSize = 50, kDropBox = 50;
    static constexpr float kShrink = 0.3f, kIntoFridge = 0.5f;
    static constexpr float kUpright = 360, kUpsideDown = 540;
    static constexpr float kInside = 8.2f, kGrow = 0.5f;
    static constexpr P kTreatAt{320, 600};                     // the third freeze's treat
    static constexpr float kDoorCloseWait = 0.5f, kDoorClose = 0.5f, kDoorShut = 7.0f, kDoorOpen = 0.5f;
    static constexpr float kFrost1Wait = 1.0f, kFrostIn = 3.0f, kFrost1Hold = 3.8f;
    static constexpr float kFrost2Wait = 4.0f, kFrost2Hold = 0.8f;
    static constexpr float kNextAfterDrop = 9.0f;
};

// --- the sticks --------------------------------------------------------------------------
struct Stick {
    static constexpr int kCount = 10;
    static constexpr float kFirstX = 50, kGap = 40, kItemY = 160, kContentTrim = 50;
    static constexpr P kInGlass{156, 336};
    static constexpr float kPanelWait = 0.5f, kPanelMove = 0.5f;
    static constexpr float kScrollWait = 1.5f, kScroll = 1.0f;
    static constexpr float kGateOpen1 = 1.5f, kGateOpen2 = 2.0f;
    static constexpr float kPulse = 0.2f, kHideWait = 0.5f;
    static constexpr float kDropWait = 0.5f, kDrop = 0.5f;
    static constexpr float kGateAfterChoice = 1.5f;
    static constexpr float kPanelAway = 0.2f;
};

// --- the lemon -------------------------------------------------------------------------------
struct Lemon {
    static constexpr P kSlicePos[5] = {{0, 0}, {253, 628}, {296, 629}, {328, 630}, {371, 630}};  // [1..4]
    static constexpr float kSliceOffX = 1000;
    static constexpr P kGlassAway{-320, 690};
    static constexpr float kGlassAwayMove = 0.5f;
    static constexpr float kStartAfter = 1.5f;                  // Frute_Positon after the tap
    static constexpr float kSliceWait = 0.5f, kSliceMove = 0.5f;
    static constexpr float kLineWait = 1.2f, kKnifeWait = 1.3f, kGateOpen = 1.3f;
    static constexpr P kKnifeOffset{50, 50};
    static constexpr int kKnifeZ = 10;
    static constexpr float kStrokeMin = 10;
    static constexpr float kKnifeDown = 1.0f, kCutSoundAt = 0.5f;
    static constexpr float kFallWait = 1.0f, kFall = 0.2f, kFallAngle = -5, kFallPerZ = 20;
    static constexpr float kNextCutAfter = 1.5f, kRearm = 0.2f;
    static constexpr float kSlicesAwayWait = 1.0f, kSlicesAway = 0.5f;
    static constexpr float kBowlWait = 2.0f, kNextWait = 2.0f, kGateAfterLast = 2.5f;
    static constexpr P kLemonBowl{330, 328};
    // Next of code 90: the pieces drop into the glass (in the glass back).
    static constexpr P kPieceAbove{147, 625}, kPieceIn{147, 305};
    static constexpr float kPieceWait = 0.5f, kPieceMove = 0.5f;
};

// --- the end ---------------------------------------------------------------------------------
inline constexpr const char* kTreatPicture = "Eting_ToSave_2.png";

}  // namespace candy_view_4
