#pragma once
// PNG encoding for screenshots and saved pictures: rows unfiltered (our frames
// are flat colours, which deflate packs best as they are) and deflated by zlib
// at its fastest level in a few horizontal strips at once, each strip ending on
// a byte boundary so the strips join into one stream. Scripts take a shot every
// second, so this bounds how fast they run. The bytes do not depend on the
// machine: the number of strips is fixed.

#include <cstdint>
#include <vector>

namespace zv {

// `pixels` are w x h straight RGBA, rows top first; withAlpha = false writes RGB.
// Empty on failure (zero size, out of memory).
std::vector<uint8_t> encodePngFast(const uint8_t* pixels, int w, int h, bool withAlpha);

}  // namespace zv
