#pragma once
// PNG encoding for screenshots and saved pictures: rows unfiltered (our frames
// are flat colours, which deflate packs best as they are) and deflated by zlib
// at its fastest level in horizontal strips on several threads at once, each
// strip ending on a byte boundary so the strips join into one stream. Scripts
// take a shot every second, so this bounds how fast they run. The bytes do not
// depend on the machine: the number of strips follows the picture's size only.
//
// A GL read-back is encoded where it lies (rows bottom first, premultiplied):
// each strip un-premultiplies its own rows as it deflates them, so a shot
// holds one copy of the frame, and `fill` lets the caller read the frame back
// strip by strip while the strips already read are deflated.

#include <cstdint>
#include <functional>
#include <vector>

namespace zv {

struct PngSource {
    const uint8_t* pixels = nullptr;  // w x h RGBA, w * 4 bytes a row
    bool bottomUp = false;            // rows bottom first, as GL reads them back
    bool premultiplied = false;       // colours multiplied by alpha, as GL draws them
    // When set: called on the calling thread, for picture rows [y0, y1) top
    // first in order, before those rows are read. False stops the encoding.
    std::function<bool(int y0, int y1)> fill;
};

// `withAlpha` = false writes RGB. Empty on failure (zero size, out of memory, fill failed).
std::vector<uint8_t> encodePng(const PngSource& source, int w, int h, bool withAlpha);

// `pixels` are w x h straight RGBA, rows top first.
std::vector<uint8_t> encodePngFast(const uint8_t* pixels, int w, int h, bool withAlpha);

// How many strips a picture of this size is deflated in.
int pngStripsFor(int w, int h);

}  // namespace zv
