#include "platform/common/Demo.h"

#include <sstream>

namespace zv {

// For now the demo shows the engine showcase: the first screen, the button
// being pressed, and the screen a moment after the tap.
std::string demoScript(const std::string& pictureDir, const Size& visible) {
    std::ostringstream s;
    double buttonX = visible.width * 0.5;
    double buttonY = visible.height * 0.25;
    s << "wait 0.5\n"
      << "shot " << pictureDir << "/01-start.png\n"
      << "down " << buttonX << " " << buttonY << "\n"
      << "wait 0.1\n"
      << "shot " << pictureDir << "/02-press.png\n"
      << "up " << buttonX << " " << buttonY << "\n"
      << "wait 0.6\n"
      << "shot " << pictureDir << "/03-after-tap.png\n"
      << "quit\n";
    return s.str();
}

}  // namespace zv
