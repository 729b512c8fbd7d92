#include "game/core/RecipeLayout.h"

#include "game/core/Globals.h"

// --- layout notation --------------------------------------------------------------

namespace recipe_layout {
// A screenSize not set yet (no start-up ran) counts as 640 x 1136, so nothing
// is made at scale 0.
float sx() { return screenSize.width > 0.f ? screenSize.width / 640.f : 1.f; }
float sy() { return screenSize.height > 0.f ? screenSize.height / 1136.f : 1.f; }
float rx() { return screenSize.width > 0.f ? ViewResolutionSize.width / screenSize.width : 1.f; }
float ry() { return screenSize.height > 0.f ? ViewResolutionSize.height / screenSize.height : 1.f; }
float d() { return LongdeviceScaleYDiff; }
float e() { return LongdeviceScaleXDiff; }
float baseScale() { return (sx() + sy()) * 0.5f; }
zv::Vec2 L(float x, float y) { return zv::Vec2(x * rx(), y * ry()); }
}  // namespace recipe_layout
