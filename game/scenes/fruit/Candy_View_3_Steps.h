#pragma once
// What the three files of the layered mold scene share: the timings of its
// steps (seconds, in the order the steps name them) and small helpers for its
// notation. Only the scene's own .cpp files include it.

#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/ScrollView.h"
#include "game/core/ItemPanel.h"
#include "game/core/mechanics/Layout.h"
#include "game/scenes/fruit/Candy_View_3.h"

namespace {

using layout::baseScale;
using layout::sx;
using layout::sy;

// --- timings ---------------------------------------------------------------------------
// The cut, the bowl, the pour and the fridge keep their times in the shared
// mechanics (the fruit scene's and the flavour scene's); these are this scene's own.
// Mold choice and stage changes.
constexpr float kMoldChosenGate = 1.0f;                  // touch on after the choice
constexpr float kPanelAway = 0.2f;                       // a panel leaves upwards
constexpr float kPanelWait = 0.5f, kPanelSlide = 0.5f;   // a panel comes down
constexpr float kLayerGate = 1.5f;                       // touch on after a layer starts
constexpr float kLeaveDelay = 1.5f;                      // last Next -> next_View
// Item choice.
constexpr float kPulse = 0.2f, kChosenHide = 0.5f, kChoiceGate = 1.0f;
// Fruit: the cut starts a second after the choice; the bowl after both fruits.
constexpr float kFrutePositonDelay = 1.0f;
constexpr float kParkWait = 2.0f, kParkGate = 2.5f;
constexpr float kBowlMoldMove = 0.5f, kBowlEffectDelay = 1.0f;
constexpr float kPouredGate = 1.0f, kNextWait = 1.0f;
// Flowers, candies and the stick.
constexpr float kFlowerGrow = 0.5f, kFlowerFly = 0.5f, kBigFlowerWait = 0.5f, kBigFlowerLeave = 0.2f;
constexpr float kSparkleDelay = 1.0f;
constexpr float kStickPanelGate = 2.0f, kStickWait = 0.5f, kStickFall = 0.5f, kStickGate = 1.5f;
// Bottles and the fridge.
constexpr float kBottlesGate = 2.0f, kFridgeGate = 2.0f;
// In the fridge the mold waits, then grows back (and the candy rises).
constexpr float kFreezeHold = 8.2f, kFreezeGrow = 0.5f, kCandyRise = 0.5f;
constexpr float kMoldBack = 0.5f;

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
