#pragma once
// Where the kitchen's demo touches land. Its targets are small (a lid, a knob)
// and far down the screen, so the banner's squash of the scene (about its top,
// by 1 − banner height / screen height) is taken into account: the simulated
// banner of any network that fills has the same height.

#include "engine/base/Geometry.h"
#include "game/app/demo/DemoScript.h"
#include "game/core/Globals.h"
#include "game/host/SimulatedHost.h"
#include "platform/common/LaunchOptions.h"

namespace kitchen_demo {

inline double bannerSquash() {
    bool banner = false;
    for (const auto& [network, fill] : zv::LaunchOptions::current().ads)
        banner = banner || (network != "unity" && fill == zv::AdFill::Fill);
    if (!banner || !(CurscreenSize.height > 0.f)) return 1.0;
    const double r = 1.0 - TestAdOverlay::bannerHeightPixels() / CurscreenSize.height;
    return r < 0.5 ? 0.5 : r;
}

// A game layer point as it is drawn on the squashed screen.
inline zv::Vec2 seen(const DemoScript& demo, double x, double y) {
    const double r = bannerSquash(), top = 1136.0 * demo.ry();
    const zv::Vec2 p = demo.game(x, y);
    return zv::Vec2(p.x, float(top - (top - p.y) * r));
}

}  // namespace kitchen_demo
