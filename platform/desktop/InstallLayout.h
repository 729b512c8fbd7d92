#pragma once
// Where the desktop game finds its pictures, sounds and particle files when
// no --assets is given: beside its own executable, so an installed copy and a
// build tree both work without a path baked in at build time.

#include <string>

namespace zv {

// <prefix>/share/zuvirazov when the executable is <prefix>/bin/zuvirazov (an
// installed game), else <build>/assets when it is <build>/game/zuvirazov (the
// build tree); "" when neither folder is there.
std::string assetDirBesideExecutable();

// The same choice for an executable at `executable` (for tests).
std::string assetDirBeside(const std::string& executable);

}  // namespace zv
