#pragma once
// The layout notation of the recipe scenes.

#include "engine/base/Geometry.h"

// --- layout notation shared by the recipe scenes ------------------------------
// sx, sy: screen factors (1 with the fixed 640 x 1136 screenSize); rx, ry:
// visible size over screenSize; L(x, y) = (x·rx, y·ry) in the scene layer;
// d = LongdeviceScaleYDiff, e = LongdeviceScaleXDiff; base scale = (sx + sy) / 2.
namespace recipe_layout {
float sx();
float sy();
float rx();
float ry();
float d();
float e();
float baseScale();
zv::Vec2 L(float x, float y);
}  // namespace recipe_layout
