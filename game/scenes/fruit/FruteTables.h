#pragma once
// The fruit scene's tables, in the units and order of the scene's own
// description: the ten fruits' slice counts and places, where the cut pieces
// lie in the pouring bowl, and the three rows of pieces in the mold and in the
// frozen candy. Plain data with no engine types, so the art's fit tests read
// the very numbers the scene places pictures by.

namespace frute_tables {

struct Pt {
    float x, y;
};

inline constexpr int kFruitCount = 10;
inline constexpr int kMaxSlices = 4;
inline constexpr int kRows = 3;           // fruits per candy, one row of pieces each
inline constexpr int kPiecesPerRow = 4;

// Fruit F (1..10, the icon number): slice j stands at (x0 + dx[j], y[j]·ry)
// with x0 = rx·X + LongdeviceScaleXDiff; the dx are plain layer units.
struct FruitRow {
    int pieceCount;
    float X;
    float dx[kMaxSlices];
    float y[kMaxSlices];
};

inline constexpr FruitRow kFruits[kFruitCount] = {
    {3, 216, {0, 68, 136}, {646, 647, 652}},
    {4, 190, {0, 72, 154, 223}, {589, 608, 612, 596}},
    {2, 242, {0, 78}, {657, 664}},
    {2, 240, {0, 80}, {665, 664}},
    {2, 225, {0, 78}, {635, 635}},
    {3, 227, {0, 63, 135}, {621, 622, 625}},
    {3, 223, {0, 67, 140}, {640, 622, 647}},
    {3, 200, {0, 90, 169}, {607, 622, 626}},
    {3, 206, {0, 68, 141}, {650, 652, 659}},
    {2, 243, {0, 89}, {638, 640}},
};

// The row of fruit F, 1-based; nullptr outside 1..10.
constexpr const FruitRow* fruit(int F) { return (F >= 1 && F <= kFruitCount) ? &kFruits[F - 1] : nullptr; }

// Pieces in the pouring bowl (every fruit).
inline constexpr Pt kBowlPieces[kPiecesPerRow] = {{117, 92}, {177, 96}, {141, 123}, {88, 127}};

// Mold rows: row b = bowl b, in the mold.
inline constexpr Pt kMoldRows[kRows][kPiecesPerRow] = {
    {{106, 79}, {129, 94}, {93, 102}, {123, 120}},
    {{88, 131}, {145, 144}, {114, 147}, {81, 163}},
    {{107, 176}, {139, 180}, {84, 204}, {160, 196}},
};

// The frozen candy's rows, in the frozen flavour (the chocolate scene draws
// the recipe-1 treat with the same rows).
inline constexpr Pt kTreatRows[kRows][kPiecesPerRow] = {
    {{103, 456}, {85, 417}, {116, 424}, {127, 397}},
    {{99, 392}, {75, 382}, {102, 370}, {133, 366}},
    {{77, 342}, {109, 340}, {140, 330}, {80, 320}},
};

}  // namespace frute_tables

// Places and times of the fruit scene: L(x, y) points as (x, y) pairs (the
// comment says which take +d or +e), plain points in the parent's space,
// seconds as the scene's steps give them.
struct Frute_View_Layout {
    // Nodes at creation.
    static constexpr float kPanelX = 312, kPanelAwayY = 1500, kPanelY = 925;  // L(312, 1500) -> L(312, 925)
    static constexpr float kScrollX = 20, kScrollY = 18;                     // in the panel
    static constexpr float kIconFirstX = 50, kIconGap = 40, kIconY = 50;     // in the scroll content
    static constexpr float kParticleX = 384, kParticleY = 512;              // plain (384, 512)
    static constexpr float kMoldAwayX = -500, kMoldX = 320, kMoldY = 464;   // L(−500, 464) -> L(320, 464)
    static constexpr float kFillX = 115, kFillY = 180;                      // in the mold
    static constexpr float kCapStartX = 600, kCapStartY = 630;              // in the mold
    static constexpr float kCapX = 114, kCapY = 231;                        // cap closed; the rim
    static constexpr float kMoldPieceX = 130, kMoldPieceY = 372;            // pieces wait here, in the mold
    static constexpr float kPieceScale = 0.6f;
    static constexpr float kFridgeAwayX = 1000, kFridgeX = 358, kFridgeY = 695;  // L(1000, 695) -> L(358, 695)
    static constexpr float kCandyX = 329, kCandyY = 698, kCandySmall = 0.3f;     // L(329, 698)
    static constexpr float kFlavourX = 113, kFlavourY = 256;                     // in the frozen candy
    static constexpr float kDoorY = 535;                                          // L(…, 535) +d, anchor (0.5, 0)
    static constexpr float kSlotY = 328;                                          // L(x, 328) +d
    static constexpr float kSlotX[frute_tables::kRows] = {131, 330, 522};
    static constexpr float kParkMin = 9000, kParkMax = 9999;

    // Pouring bowl.
    static constexpr float kBowlAwayX = 1000, kBowlX = 488, kBowlY = 630;  // L(1000, 630) -> L(488, 630)
    static constexpr float kBowlUpX = 145, kBowlUpY = 94;                  // in the bowl
    static constexpr float kBowlDropX = 316, kBowlDropY = 556;             // drop test at L(316, 556)
    static constexpr float kBowlPourX = 488, kBowlPourY = 733;             // L(488, 733)
    static constexpr float kBowlPourAngle = -45, kBowlExitX = -500;        // exit (−500·rx, y at the drop)
    static constexpr float kDropBox = 50;                                  // 50·sx x 50·sy

    // Knife and cut line.
    static constexpr float kKnifeOffset = 50;     // knife at the cut point + (50, 50)
    static constexpr float kSlideFrom = 1000;     // slices come from x − 1000, leave to x + 1000
    static constexpr float kSwipe = 10;           // a move more than 10 points down cuts
    static constexpr float kSliceFall = 20;       // the cut slice moves left by 20 × its z
    static constexpr float kSliceTilt = -5;

    // The cutting mechanic's times.
    static constexpr float kSlideWait = 0.5f, kSlide = 0.5f;
    static constexpr float kLineWait = 1.2f, kKnifeWait = 1.3f, kCutTouchOn = 1.3f;
    static constexpr float kStroke = 1.0f, kCutSound = 0.5f, kFallWait = 1.0f, kFall = 0.2f;
    static constexpr float kNextCut = 1.5f, kNextCutTouchOn = 0.2f;
    static constexpr float kSlideOutWait = 1.0f, kSlideOut = 0.5f, kSecondFruit = 1.5f;

    // Scene steps.
    static constexpr float kPanelWait = 1.0f, kPanelSlide = 0.5f, kOpeningScroll = 2.0f;
    static constexpr float kIconPulse = 0.2f;
    static constexpr float kChoosePanelWait = 0.5f, kCutStart = 1.0f, kChooseTouchOn = 1.0f;
    static constexpr float kParkWait = 2.0f, kParkTouchOn = 2.5f;
    static constexpr float kSlotsHide = 0.5f, kMoldWait = 0.5f, kMoldSlide = 0.5f, kElasticPeriod = 0.3f;
    static constexpr float kFirstBowl = 1.0f;
    static constexpr float kBowlWait = 0.5f, kBowlSlide = 0.5f, kBowlTouchOn = 1.0f;
    static constexpr float kPourTilt = 0.5f, kPourHold = 1.0f, kBowlLeave = 0.5f;
    static constexpr float kPieceWait = 0.5f, kPieceStep = 0.2f, kPieceFly = 0.5f, kPieceTurn = 720;
    static constexpr float kLastBowlTouchOn = 1.0f, kNextBowl = 2.0f;
    static constexpr float kCapClose = 0.5f;
    static constexpr float kFridgeWait = 1.0f, kFridgeSlide = 0.5f;
    static constexpr float kDoorHold = 0.3f, kDoorOpen = 0.5f, kDoorOpenScale = 0.2f, kFridgeTouchOn = 1.7f;
    static constexpr float kFreezeFly = 0.5f, kFreezeHold = 6.7f, kMoldVanish = 0.5f;
    static constexpr float kCandyHold = 2.0f, kCandyGrow = 0.5f, kCandyTurn = 720;
    static constexpr float kDoorCloseWait = 0.5f, kDoorClose = 0.5f, kDoorShut = 7.0f;
    static constexpr float kFrost1Wait = 1.0f, kFrost2Wait = 4.0f, kFrostFade = 3.0f;
    static constexpr float kFrost1Hold = 3.8f, kFrost2Hold = 0.8f;
    static constexpr float kFrozenNext = 9.0f;
    static constexpr float kLeave = 1.5f;
};
