/*
 * Computes the bounding box of a transformed rectangle and builds the clockwise rotation matrix.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <numbers>

namespace zv {

Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                       apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    // Starting from a real corner, not from zero, keeps the origin out of the box. Mirroring x =
    // 1..4 gives -4..-1, still with width 3.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    // In a y-up space positive angles turn counter-clockwise, hence the minus: 90 degrees takes
    // (1, 0) to (0, -1).
    const float r = -degrees * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0.f, 0.f};
}

}  // namespace zv
