#pragma once
// What the three files of the layered mold scene share: the timings of its
// steps (seconds, in the order the steps name them) and small helpers for its
// notation. Only the scene's own .cpp files include it.

#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/ScrollView.h"
#include "game/core/ItemPanel.h"
#include "game/core/RecipeLayout.h"
#include "game/scenes/fruit/Candy_View_3.h"

namespace {

using recipe_layout::baseScale;
using recipe_layout::sx;
using recipe_layout::sy;

// --- timings ---------------------------------------------------------------------------
// Mold choice and stage changes.
constexpr float kMoldChosenGate = 1.0f;                  // touch on after the choice
constexpr float kPanelAway = 0.2f;                       // a panel leaves upwards
constexpr float kPanelWait = 0.5f, kPanelSlide = 0.5f;   // a panel comes down
constexpr float kLayerGate = 1.5f;                       // touch on after a layer starts
constexpr float kLeaveDelay = 1.5f;                      // last Next -> next_View
// Item choice.
constexpr float kPulse = 0.2f, kChosenHide = 0.5f, kChoiceGate = 1.0f;
// Cutting (the fruit scene's mechanic with this board's tables).
constexpr float kFrutePositonDelay = 1.0f;
constexpr float kSlideWait = 0.5f, kSlideMove = 0.5f, kSlideOffset = 1000.f;
constexpr float kLineWait = 1.2f, kKnifeWait = 1.3f, kCutGate = 1.3f;
constexpr float kSwipe = 10.f, kKnifeStroke = 1.0f, kCutSound = 0.5f;
constexpr float kSliceFall = 1.0f, kSliceFallMove = 0.2f, kSliceAngle = -5.f, kSliceStep = 20.f;
constexpr float kLineFuncionDelay = 1.5f, kNextCutGate = 0.2f;
constexpr float kSlideOutWait = 1.0f, kSecondFruitDelay = 1.5f;
constexpr float kParkWait = 2.0f, kParkGate = 2.5f;
// The bowl.
constexpr float kBowlMoldMove = 0.5f, kBowlEffectDelay = 1.0f;
constexpr float kBowlWait = 0.5f, kBowlSlide = 0.5f, kBowlGate = 1.0f;
constexpr float kBowlTiltTime = 0.5f, kBowlHold = 1.0f, kBowlLeave = 0.5f;
constexpr float kPieceWait = 0.5f, kPieceStep = 0.2f, kPieceFly = 0.5f, kPieceTurn = 720.f;
constexpr float kPouredGate = 1.0f, kNextWait = 1.0f;
// Flowers, candies and the stick.
constexpr float kFlowerGrow = 0.5f, kFlowerFly = 0.5f, kBigFlowerWait = 0.5f, kBigFlowerLeave = 0.2f;
constexpr float kSparkleDelay = 1.0f;
constexpr float kStickPanelGate = 2.0f, kStickWait = 0.5f, kStickFall = 0.5f, kStickGate = 1.5f;
// The pour (the flavour scene's timeline).
constexpr float kBottlesGate = 2.0f;
constexpr float kStreamFrame = 0.2f, kStreamWait = 1.7f, kStreamGrow = 0.5f, kStreamHold = 3.2f,
                kStreamShrink = 0.2f;
constexpr float kBottleArrive = 0.5f, kBottleFly = 0.5f, kBottleTilt = 0.5f, kBottlePour = 4.0f;
constexpr float kFillWait = 2.3f, kFillRise = 3.0f, kPourTotal = 6.5f;
// The fridge and the freeze.
constexpr float kFridgeWait = 0.5f, kFridgeSlide = 0.5f, kDoorOpenWait = 0.3f, kDoorSwing = 0.5f;
constexpr float kDoorOpenScale = 0.2f, kFridgeGate = 2.0f;
constexpr float kFreezeFly = 0.5f, kFreezeShrink = 0.3f, kFreezeHold = 8.2f, kFreezeGrow = 0.5f;
constexpr float kCandyRise = 0.5f;
constexpr float kDoorCloseWait = 0.5f, kDoorShut = 7.0f;
constexpr float kFrost1Wait = 1.0f, kFrostFade = 3.0f, kFrost1Hold = 3.8f, kFrost2Wait = 4.0f, kFrost2Hold = 0.8f;
constexpr float kFrozenNext = 9.0f;
constexpr float kTurnPlain = 360.f, kTurnUpsideDown = 540.f;
constexpr float kFridgeLeave = 0.2f, kMoldBack = 0.5f;

// --- notation ----------------------------------------------------------------------------
inline zv::Vec2 S(float x, float y) { return zv::Vec2(x * sx(), y * sy()); }

inline std::string numbered(const char* format, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}
inline std::string numbered2(const char* format, int a, int b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// A random point off screen, x and y each in [9000, 9999].
inline zv::Vec2 parkedPoint() {
    const int x = zv::randomInt(9000, 9999);
    const int y = zv::randomInt(9000, 9999);
    return zv::Vec2(float(x), float(y));
}

// The drop test: the 50 x 50 box at the touch overlaps the one at `target`.
inline bool dropsOn(const zv::Vec2& touch, const zv::Vec2& target) {
    const zv::Rect a(touch.x, touch.y, Candy_View_3_Layout::kDropBox * sx(), Candy_View_3_Layout::kDropBox * sy());
    const zv::Rect b(target.x, target.y, Candy_View_3_Layout::kDropBox * sx(), Candy_View_3_Layout::kDropBox * sy());
    return a.intersectsRect(b);
}

// Scale to 0.9 and back: the tap on a panel item.
inline zv::FiniteTimeAction* pulse() {
    return zv::Sequence::create(zv::ScaleTo::create(kPulse, 0.9f * sx(), 0.9f * sy()),
                                zv::ScaleTo::create(kPulse, sx(), sy()), nullptr);
}

// An item row comes into the item panel and runs its 2 s opening scroll.
inline void showItemRow(const ItemPanel& row) {
    row.scrollView()->setPosition(S(Candy_View_3_Layout::kItemScrollX, Candy_View_3_Layout::kItemScrollY));
    ItemPanel handle = row;  // shares the row's nodes
    handle.runOpeningScroll(0.f, Candy_View_3_Layout::kItemScroll);
}
inline void parkItemRow(const ItemPanel& row) {
    row.scrollView()->setPosition(S(Candy_View_3_Layout::kItemParkX, Candy_View_3_Layout::kItemParkY));
}

}  // namespace
