#include "platform/common/Demo.h"

#include <sstream>

namespace zv {

// The demo plays what a child meets first and then the first recipe's first
// step: the splash, the main menu once its entrance has played, the loading
// screen after Play, the level select once its street has panned to the last
// cart, then back along the street to cart 1, the flavour bottles, a pour and
// the poured mold, and Next. One picture of each moment.
//
// Taps go where the screens put things, in proportional design units:
// Play at (317, 252); cart 1 at (320, 453) in the street, which starts at the
// centred game layer; bottle 1 at x 50 in the item panel's row, whose bottles
// stand at y 640 on a 1136-high screen; Next at (575, 1075) less the tall
// screen's 45-unit top margin. The targets are large, so a banner squash of a
// few per cent still lands inside them.
std::string demoScript(const std::string& pictureDir, const Size& visible) {
    std::ostringstream s;
    const double rx = visible.width / 640.0;
    const double ry = visible.height / 1136.0;
    const double layerX = visible.width > 640.0 ? (visible.width - 640.0) * 0.5 : 0.0;
    const double layerY = visible.height > 1136.0 ? (visible.height - 1136.0) * 0.5 : 0.0;
    const double topMargin = visible.height > 1136.0 + 45.0 ? 45.0 : 0.0;
    const double streetY = 600.0 * ry;
    s << "wait 1.0\n"
      << "shot " << pictureDir << "/01-splash.png\n"
      << "wait 7.0\n"  // the menu opens at 2.5 s and takes taps 5.1 s later
      << "shot " << pictureDir << "/02-main-menu.png\n"
      << "tap " << 317.0 * rx << " " << 252.0 * ry << "\n"
      << "wait 2.5\n"  // 1 s to leave, a 0.5 s fade, then the bar fills
      << "shot " << pictureDir << "/03-loading.png\n"
      << "wait 6.5\n"  // the bar ends at 3 s; the street pans for 4 s
      << "shot " << pictureDir << "/04-level-select.png\n";
    // Four drags to the right bring the street back to its start (it snaps there).
    for (int i = 0; i < 4; ++i) s << "drag 60 " << streetY << " 610 " << streetY << " 0.3\n";
    s << "wait 0.5\n"
      << "tap " << layerX + 320.0 << " " << layerY + 453.0 << "\n"
      << "wait 4.5\n"  // 0.6 s to leave, the fade, the panel's 2 s opening scroll
      << "shot " << pictureDir << "/05-flavours.png\n"
      << "tap " << 50.0 * rx << " " << 640.0 * ry << "\n"
      << "wait 3.5\n"
      << "shot " << pictureDir << "/06-pouring.png\n"
      << "wait 3.5\n"  // the pour ends and Next shows 6.5 s after the tap
      << "shot " << pictureDir << "/07-poured.png\n"
      << "tap " << 575.0 * rx << " " << 1075.0 * ry - topMargin << "\n"
      << "wait 1.5\n"
      << "shot " << pictureDir << "/08-next-scene.png\n"
      << "quit\n";
    return s.str();
}

}  // namespace zv
