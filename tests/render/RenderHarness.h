#pragma once
// Shared pieces of the render tests: one headless GL context for the whole
// program, fixture pictures written into a temporary folder, and the golden
// image comparison (ZV_UPDATE_GOLDEN=1 rewrites the references).

#include <string>

#include "engine/render/GLRenderer.h"
#include "engine/services/Image.h"

namespace zv {
class Node;
}

namespace zvtest {

constexpr int kShotSize = 160;

// The renderer on a kShotSize x kShotSize offscreen context; nullptr (and a
// test failure) when no context can be made.
zv::GLRenderer* renderer();

// Name of a fixture picture ("card.png", "disc.png", "stripes.png", "hole.png",
// "dot.png"), written into a search path on first use.
std::string fixture(const std::string& name);
// A fresh folder inside the writable folder for files a test writes.
std::string tempDir();

// Draws `root` as one frame and reads it back.
zv::Image renderToImage(zv::Node& root);

// Compares with tests/render/golden/<name>.png; the actual picture is kept in
// the build folder (render-actual/) for inspection.
void expectMatchesGolden(const zv::Image& actual, const std::string& name);

}  // namespace zvtest
