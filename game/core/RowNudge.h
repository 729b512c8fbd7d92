#pragma once
// A cue for a child who cannot read: an item row that holds more than its
// window shows, once its opening scroll is over, slides a little way on and
// back, twice, so the child sees that it scrolls. It changes no touch: a tap
// still picks the item under the finger, and a row the child scrolls is left
// alone. The places it serves:
//
//   scene              row           starts when
//   Candy_View_2       sticks        the panel is placed and its row is home
//   Candy_View_3       molds         the fade is over and the row is home
//   Candy_View_4       glasses       the row is home
//   Candy_View_4       sticks        the row is home
//   Decoration         stickers      tab 1's opening scroll is over (first touch stops it)

class ItemPanel;

namespace row_nudge {

inline constexpr float kDistance = 120;  // at most; never past the row's end
inline constexpr float kSlide = 0.4f, kHold = 0.2f, kGap = 1.0f, kSettle = 0.1f;
inline constexpr int kTimes = 2;

// Starts the nudge `delay` seconds from now (nothing when the row fits its window).
void nudgeAfter(const ItemPanel& row, float delay);
// Ends a running nudge where the row stands, so a touch picks the item under
// the finger and the row moves no more (nothing when no nudge runs).
void stop(const ItemPanel& row);
// The offset x the nudge slides the row to (0 when it fits).
float nudgeOffset(const ItemPanel& row);

}  // namespace row_nudge
