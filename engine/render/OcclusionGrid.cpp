#include "engine/render/OcclusionGrid.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
// Pixel centres must lie this far inside an edge to count: far more than the
// rasteriser's sub-pixel snapping and float rounding can move an edge.
constexpr float kMargin = 1.f / 16.f;

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Where the horizontal line at `y` crosses the convex polygon: [lo, hi], or false.
bool spanAt(const float x[4], const float y[4], float at, float& lo, float& hi) {
    lo = INFINITY;
    hi = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const float ya = y[i], yb = y[j];
        if (at < std::min(ya, yb) || at > std::max(ya, yb)) continue;
        if (ya == yb) {
            lo = std::min({lo, x[i], x[j]});
            hi = std::max({hi, x[i], x[j]});
            continue;
        }
        const float cross = x[i] + (at - ya) * (x[j] - x[i]) / (yb - ya);
        lo = std::min(lo, cross);
        hi = std::max(hi, cross);
    }
    return lo <= hi;
}
}  // namespace

void OcclusionGrid::reset(int x0, int y0, int x1, int y1) {
    x0_ = x0;
    y0_ = y0;
    x1_ = std::max(x0, x1);
    y1_ = std::max(y0, y1);
    cx0_ = floorDiv(x0_, kCell);
    cy0_ = floorDiv(y0_, kCell);
    cols_ = x1_ > x0_ ? floorDiv(x1_ - 1, kCell) - cx0_ + 1 : 0;
    rows_ = y1_ > y0_ ? floorDiv(y1_ - 1, kCell) - cy0_ + 1 : 0;
    words_ = (cols_ + 63) / 64;
    bits_.assign(size_t(rows_) * size_t(words_), 0);
}

bool OcclusionGrid::rowCovers(int row, int c0, int c1) const {
    const uint64_t* w = &bits_[size_t(row) * size_t(words_)];
    for (int c = c0; c <= c1;) {
        const int word = c / 64, bit = c % 64;
        const int n = std::min(64 - bit, c1 - c + 1);
        const uint64_t mask = (n == 64 ? ~uint64_t(0) : ((uint64_t(1) << n) - 1)) << bit;
        if ((w[word] & mask) != mask) return false;
        c += n;
    }
    return true;
}

void OcclusionGrid::coverRow(int row, int c0, int c1) {
    uint64_t* w = &bits_[size_t(row) * size_t(words_)];
    for (int c = c0; c <= c1;) {
        const int word = c / 64, bit = c % 64;
        const int n = std::min(64 - bit, c1 - c + 1);
        w[word] |= (n == 64 ? ~uint64_t(0) : ((uint64_t(1) << n) - 1)) << bit;
        c += n;
    }
}

bool OcclusionGrid::hides(float minX, float minY, float maxX, float maxY) const {
    if (!(minX <= maxX && minY <= maxY)) return false;
    if (cols_ == 0 || rows_ == 0) return true;  // nothing can be drawn at all
    // The pixels whose centres the box holds, one pixel wider all round.
    const float fx0 = std::max(std::floor(minX) - 1.f, float(x0_)), fx1 = std::min(std::floor(maxX) + 1.f, float(x1_ - 1));
    const float fy0 = std::max(std::floor(minY) - 1.f, float(y0_)), fy1 = std::min(std::floor(maxY) + 1.f, float(y1_ - 1));
    if (fx0 > fx1 || fy0 > fy1) return true;  // wholly outside what can be drawn
    const int c0 = floorDiv(int(fx0), kCell) - cx0_, c1 = floorDiv(int(fx1), kCell) - cx0_;
    const int r0 = floorDiv(int(fy0), kCell) - cy0_, r1 = floorDiv(int(fy1), kCell) - cy0_;
    for (int r = r0; r <= r1; ++r)
        if (!rowCovers(r, c0, c1)) return false;
    return true;
}

void OcclusionGrid::add(const float x[4], const float y[4]) {
    if (cols_ == 0 || rows_ == 0) return;
    // Convex, turning the same way at every corner (this also rejects NaN and
    // shapes with no area).
    int turns = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4, k = (i + 2) % 4;
        const float cross = (x[j] - x[i]) * (y[k] - y[j]) - (y[j] - y[i]) * (x[k] - x[j]);
        if (cross > 0.f) ++turns;
        else if (cross < 0.f) --turns;
        else return;
    }
    if (turns != 4 && turns != -4) return;
    // Clamped before any conversion to int: far-off corners stay defined.
    const float top = std::clamp(std::max({y[0], y[1], y[2], y[3]}), float(y0_ - kCell), float(y1_ + kCell));
    const float bottom = std::clamp(std::min({y[0], y[1], y[2], y[3]}), float(y0_ - kCell), float(y1_ + kCell));
    const int r0 = std::max(0, floorDiv(int(std::floor(bottom)), kCell) - cy0_);
    const int r1 = std::min(rows_ - 1, floorDiv(int(std::floor(top)), kCell) - cy0_);
    for (int r = r0; r <= r1; ++r) {
        // The centres of the row's drawable pixels span [ya, yb].
        const int py0 = std::max((r + cy0_) * kCell, y0_), py1 = std::min((r + cy0_) * kCell + kCell, y1_) - 1;
        const float ya = float(py0) + 0.5f - kMargin, yb = float(py1) + 0.5f + kMargin;
        float loA, hiA, loB, hiB;
        if (!spanAt(x, y, ya, loA, hiA) || !spanAt(x, y, yb, loB, hiB)) continue;
        // Convex: a column inside at both heights is inside all the way between.
        const float lo = std::max(loA, loB), hi = std::min(hiA, hiB);
        const float pl = std::ceil(lo - 0.5f + kMargin), pr = std::floor(hi - 0.5f - kMargin);
        if (!(pl <= pr)) continue;
        // Cells whose drawable columns all lie within [pl, pr].
        int c0, c1;
        if (pl <= float(x0_)) {
            c0 = 0;
        } else {
            if (pl > float(x1_)) continue;
            c0 = floorDiv(int(pl) + kCell - 1, kCell) - cx0_;
        }
        if (pr >= float(x1_ - 1)) {
            c1 = cols_ - 1;
        } else {
            if (pr < float(x0_)) continue;
            c1 = floorDiv(int(pr) + 1, kCell) - 1 - cx0_;
        }
        c0 = std::max(c0, 0);
        c1 = std::min(c1, cols_ - 1);
        if (c0 <= c1) coverRow(r, c0, c1);
    }
}

}  // namespace zv
