#pragma once
// Where the kitchen's demo touches land. Its targets are small (a lid, a knob)
// and far down the screen, so the banner's squash of the scene (about its top,
// by 1 − banner height / screen height) is taken into account: the simulated
// banner of any network that fills has the same height.

#include "game/app/demo/DemoScript.h"

namespace kitchen_demo {

// A game layer point as it is drawn on the squashed screen.
inline zv::Vec2 seen(const DemoScript& demo, double x, double y) { return demo.seenGame(x, y); }

}  // namespace kitchen_demo
