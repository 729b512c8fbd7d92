#pragma once
// How the 640 x 1136 design space is fitted to a screen: the numbers start-up
// publishes in the screen-metric globals. A pure function so that the table of
// devices can be checked without a window.
//
// The game is portrait. A screen wider than 3:4 (a tablet lying down, a
// desktop monitor) shows it in a centred 3:4 play area with bars at the sides;
// a screen taller than 9:21 (taller than any phone the layouts were made for)
// in a centred 9:21 area with bars above and below. The fitting formulas then
// see the play area as the device, so every layout figure stays within the
// range between those two shapes (visible width 640..852, height 1136..1491).

#include "engine/base/Geometry.h"

struct ScreenFit {
    zv::Size screen;               // the whole frame in pixels
    // Where the game is shown in the frame, in whole pixels, origin at the
    // frame's bottom-left corner (the GL convention); the rest is bars.
    zv::Rect playArea;
    zv::Size device;               // the size the formulas fit: the play area's
    float deviceResolutionScale = 0;
    float designResolutionScale = 0;
    zv::Size view{640.f, 1136.f};  // ViewResolutionSize
    bool tall = false;             // fixed-width policy (isiPhoneX), else fixed height (isPad)
    float gameLayerX = 0;
    float gameLayerY = 0;
    float backgroundScale = 1.0f;
    float longXDiff = 0;
    float longYDiff = 0;
};

// The widest and the tallest shape the game is shown in, width : height.
struct PlayShape {
    float width, height;
};
inline constexpr PlayShape kWidestPlayShape{3.f, 4.f};
inline constexpr PlayShape kTallestPlayShape{9.f, 21.f};

// The play area of a frame of `width` x `height` pixels (see above).
zv::Rect computePlayArea(float width, float height);

// The fit of a device of `width` x `height` pixels. A size that is not a
// positive finite number (no window yet, a broken host) is fitted as 640 x 1136.
ScreenFit computeScreenFit(float width, float height);

// True when the size can be fitted as it is.
bool isUsableScreenSize(float width, float height);
