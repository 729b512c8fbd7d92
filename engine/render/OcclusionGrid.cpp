#include "engine/render/OcclusionGrid.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
// Pixel centres must lie this far inside an edge to count: far more than the
// rasteriser's sub-pixel snapping and float rounding can move an edge.
constexpr float kMargin = 1.f / 16.f;

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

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
    // The same columns in every row: the masks of the first and last word once.
    const int w0 = c0 / 64, w1 = c1 / 64;
    const uint64_t first = ~uint64_t(0) << (c0 % 64);
    const uint64_t last = ~uint64_t(0) >> (63 - c1 % 64);
    for (int r = r0; r <= r1; ++r) {
        const uint64_t* w = &bits_[size_t(r) * size_t(words_)];
        if (w0 == w1) {
            if ((w[w0] & (first & last)) != (first & last)) return false;
            continue;
        }
        if ((w[w0] & first) != first || (w[w1] & last) != last) return false;
        for (int k = w0 + 1; k < w1; ++k)
            if (w[k] != ~uint64_t(0)) return false;
    }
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
    const float left = std::min({x[0], x[1], x[2], x[3]}), right = std::max({x[0], x[1], x[2], x[3]});
    const float top = std::max({y[0], y[1], y[2], y[3]}), bottom = std::min({y[0], y[1], y[2], y[3]});
    // Too narrow or too low to hold a whole cell; far off what can be drawn.
    if (right - left < float(kCell) || top - bottom < float(kCell)) return;
    if (right < float(x0_) || left > float(x1_) || top < float(y0_) || bottom > float(y1_)) return;

    // The quad as four half-planes. Along a horizontal line each edge bounds x
    // from below or above by a line x = x0 + k (y - y0); a flat edge bounds y.
    // Over a band of heights the tightest bound is at one end, which depends
    // only on the sign of k, so each row costs four multiply-adds.
    struct Bound {
        float x0, y0, k;
    };
    Bound lower[4], upper[4];
    int nLower = 0, nUpper = 0;
    float yMin = -INFINITY, yMax = INFINITY;
    const float turn = turns > 0 ? 1.f : -1.f;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const float dx = x[j] - x[i], dy = y[j] - y[i];
        // Inside: turn * (dx * (y - yi) - dy * (x - xi)) >= 0.
        if (dy == 0.f) {
            if (turn * dx > 0.f) yMin = std::max(yMin, y[i]);
            else yMax = std::min(yMax, y[i]);
        } else if (turn * dy > 0.f) {
            upper[nUpper++] = Bound{x[i], y[i], dx / dy};
        } else {
            lower[nLower++] = Bound{x[i], y[i], dx / dy};
        }
    }
    if (nLower == 0 || nUpper == 0) return;
    const int r0 = std::max(0, floorDiv(int(std::max(bottom, float(y0_))), kCell) - cy0_);
    const int r1 = std::min(rows_ - 1, floorDiv(int(std::min(top, float(y1_))), kCell) - cy0_);
    for (int r = r0; r <= r1; ++r) {
        // The band of the row's drawable pixels; every centre in it lies half a
        // pixel inside, more than the margin.
        const float ya = float(std::max((r + cy0_) * kCell, y0_));
        const float yb = float(std::min((r + cy0_) * kCell + kCell, y1_));
        if (ya < yMin || yb > yMax) continue;
        float lo = -INFINITY, hi = INFINITY;
        for (int i = 0; i < nLower; ++i) {
            const Bound& b = lower[i];
            lo = std::max(lo, b.x0 + b.k * ((b.k > 0.f ? yb : ya) - b.y0));
        }
        for (int i = 0; i < nUpper; ++i) {
            const Bound& b = upper[i];
            hi = std::min(hi, b.x0 + b.k * ((b.k > 0.f ? ya : yb) - b.y0));
        }
        // Columns whose centres lie inside with the margin: [first, last].
        const float first = lo - 0.5f + kMargin, last = hi - 0.5f - kMargin;
        if (!(first <= last) || first > float(x1_) || last < float(x0_)) continue;
        // Cells whose drawable columns all lie within [first, last].
        int c0 = 0, c1 = cols_ - 1;
        if (first > float(x0_)) {
            int f = int(first);  // positive here: rounds down
            if (float(f) < first) ++f;
            c0 = floorDiv(f + kCell - 1, kCell) - cx0_;
        }
        if (last < float(x1_ - 1)) c1 = floorDiv(int(std::floor(last)) + 1, kCell) - 1 - cx0_;
        c0 = std::max(c0, 0);
        c1 = std::min(c1, cols_ - 1);
        if (c0 <= c1) coverRow(r, c0, c1);
    }
}

}  // namespace zv
