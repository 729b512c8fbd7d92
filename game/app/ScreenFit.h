#pragma once
// How the 640 x 1136 design space is fitted to a screen: the numbers start-up
// publishes in the screen-metric globals. A pure function so that the table of
// devices can be checked without a window.

#include "engine/base/Geometry.h"

struct ScreenFit {
    zv::Size device;               // the frame in pixels that was fitted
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

// The fit of a device of `width` x `height` pixels. A size that is not a
// positive finite number (no window yet, a broken host) is fitted as 640 x 1136.
ScreenFit computeScreenFit(float width, float height);

// True when the size can be fitted as it is.
bool isUsableScreenSize(float width, float height);
