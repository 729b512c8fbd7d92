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

// Places and times of the fruit scene's own steps: L(x, y) points as (x, y)
// pairs (the comment says which take +d), plain points in the parent's space,
// seconds as the steps give them. The node table beside the scene holds the
// places at creation; the cutting, the bowl pour and the freeze run on the
// mechanics' defaults, which are this scene's times.
struct Frute_View_Layout {
    static constexpr float kPanelX = 312, kPanelAwayY = 1500, kPanelY = 925;  // L(312, 1500) <-> L(312, 925)
    static constexpr float kScrollX = 20, kScrollY = 18;                     // in the panel
    static constexpr float kIconFirstX = 50, kIconGap = 40, kIconY = 50;     // in the scroll content
    static constexpr float kParticleX = 384, kParticleY = 512;              // plain (384, 512)
    static constexpr float kMoldX = 320, kMoldY = 464;                      // L(320, 464): rest
    static constexpr float kFillX = 115, kFillY = 180;                      // in the mold
    static constexpr float kCapX = 114, kCapY = 231;                        // cap closed, in the mold
    static constexpr float kPieceScale = 0.6f;                              // pieces in mold and candy
    static constexpr float kFridgeX = 358, kFridgeY = 695;                  // L(358, 695)
    static constexpr float kDoorY = 535;                                    // L(358, 535) +d, anchor (0.5, 0)
    static constexpr float kCandyX = 329, kCandyY = 698, kCandySmall = 0.3f;  // L(329, 698): the mold's target
    static constexpr float kFlavourX = 113, kFlavourY = 256;                // in the frozen candy
    static constexpr float kSlotY = 328;                                    // L(x, 328) +d
    static constexpr float kSlotX[frute_tables::kRows] = {131, 330, 522};
    static constexpr float kBowlX = 488, kBowlY = 630;                      // L(488, 630): the bowl's rest
    static constexpr float kBowlUpX = 145, kBowlUpY = 94;                   // "bowl_up.png" in the bowl
    static constexpr float kBowlDropX = 316, kBowlDropY = 556;              // drop test at L(316, 556)
    static constexpr float kKnifeOffset = 50;                               // knife at the cut point + (50, 50)

    // Step 0.
    static constexpr float kPanelWait = 1.0f, kPanelSlide = 0.5f, kOpeningScroll = 2.0f;
    // Step 1, from the tap.
    static constexpr float kIconPulse = 0.2f, kChoosePanelWait = 0.5f, kCutStart = 1.0f, kChooseTouchOn = 1.0f;
    // Step 2, from the last cut's Line_Funcion.
    static constexpr float kParkWait = 2.0f, kParkTouchOn = 2.5f;
    // Step 3, from the press.
    static constexpr float kSlotsHide = 0.5f, kMoldWait = 0.5f, kMoldSlide = 0.5f, kElasticPeriod = 0.3f;
    static constexpr float kFirstBowl = 1.0f;
    // Step 5, from the drop.
    static constexpr float kLastBowlTouchOn = 1.0f, kNextBowl = 2.0f;
    // Step 6, from the press.
    static constexpr float kCapClose = 0.5f;
    // Step 7, from the drop.
    static constexpr float kFreezeHold = 6.7f, kMoldVanish = 0.5f;
    static constexpr float kCandyHold = 2.0f, kCandyGrow = 0.5f, kCandyTurn = 720;
    // Step 8.
    static constexpr float kLeave = 1.5f;
};
