#pragma once
// Which pixels of a frame are already painted over by opaque quads drawn
// later: the renderer walks a list of quads from the last drawn to the first,
// asks hides() for each one and add()s the opaque ones. A quad that is hidden
// changes no pixel, so it need not be drawn at all.
//
// The grid keeps one bit per cell of 8 x 8 pixels. A cell counts as covered
// only when the centres of all its pixels lie inside a quad with a margin, so
// the answer is conservative: hides() may say "no" for a hidden quad, never
// "yes" for a visible one.

#include <cstdint>
#include <vector>

namespace zv {

class OcclusionGrid {
public:
    // Only pixels [x0, x1) x [y0, y1) can be drawn (the viewport within the
    // framebuffer); nothing is covered yet.
    void reset(int x0, int y0, int x1, int y1);
    // True when every pixel a quad within this box (pixel coordinates) could
    // touch is covered. NaN boxes are never hidden.
    bool hides(float minX, float minY, float maxX, float maxY) const;
    // A parallelogram (corners in order around it, pixel coordinates) that is
    // drawn opaque over everything before it.
    void add(const float x[4], const float y[4]);

private:
    static constexpr int kCell = 8;
    void coverRow(int row, int c0, int c1);

    int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;  // drawable pixels
    int cx0_ = 0, cy0_ = 0, cols_ = 0, rows_ = 0, words_ = 0;
    std::vector<uint64_t> bits_;  // rows_ x words_
};

}  // namespace zv
