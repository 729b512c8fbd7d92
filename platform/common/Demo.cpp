#include "platform/common/Demo.h"

#include <sstream>

namespace zv {

// The demo walks the screens a player meets first: the splash, the main menu
// once its entrance has played, the loading screen after Play, and the level
// select once its street has panned to the last cart. One picture of each.
// Play is tapped where the main menu puts it: proportional (317, 252).
std::string demoScript(const std::string& pictureDir, const Size& visible) {
    std::ostringstream s;
    const double playX = visible.width / 640.0 * 317.0;
    const double playY = visible.height / 1136.0 * 252.0;
    s << "wait 1.0\n"
      << "shot " << pictureDir << "/01-splash.png\n"
      << "wait 7.0\n"  // the menu opens at 2.5 s and takes taps 5.1 s later
      << "shot " << pictureDir << "/02-main-menu.png\n"
      << "tap " << playX << " " << playY << "\n"
      << "wait 2.5\n"  // 1 s to leave, a 0.5 s fade, then the bar fills
      << "shot " << pictureDir << "/03-loading.png\n"
      << "wait 6.5\n"  // the bar ends at 3 s; the street pans for 4 s
      << "shot " << pictureDir << "/04-level-select.png\n"
      << "quit\n";
    return s.str();
}

}  // namespace zv
