#pragma once
// The --demo run: an automatic walk that saves pictures of what it shows.

#include <string>

#include "engine/base/Geometry.h"

namespace zv {

// The script of the demo: it saves its pictures into `pictureDir` (which
// exists) and ends with quit. `visible` is the running scene's visible size in
// design units, known once the application has launched.
std::string demoScript(const std::string& pictureDir, const Size& visible);

}  // namespace zv
