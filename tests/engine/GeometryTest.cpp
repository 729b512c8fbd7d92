#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

using zv::Rect;
using zv::Vec2;

// Boundaries count: a point on an edge is inside and rectangles that only touch overlap.
TEST(Rect, BoundariesAreIncluded) {
    const Rect r(10, 20, 50, 50);
    struct Case { Vec2 p; bool inside; } cases[] = {
        {{10, 20}, true}, {{60, 70}, true}, {{35, 45}, true},
        {{9.99f, 45}, false}, {{60.01f, 45}, false}, {{35, 70.01f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;

    EXPECT_TRUE(r.intersectsRect(Rect(60, 70, 10, 10)));   // corner touch
    EXPECT_TRUE(r.intersectsRect(Rect(0, 0, 10, 20)));     // corner touch from below-left
    EXPECT_FALSE(r.intersectsRect(Rect(60.5f, 20, 10, 10)));
}

TEST(AffineTransform, RotationIsClockwiseAndInverts) {
    const auto t = zv::AffineTransform::rotationClockwise(90);
    const Vec2 p = t.apply({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5);  // clockwise in a y-up space turns +x towards -y
    const auto m = zv::AffineTransform::translation(5, 7).concat(zv::AffineTransform::scale(2, 3));
    const Vec2 q = m.inverse().apply(m.apply({3, 4}));
    EXPECT_NEAR(q.x, 3, 1e-5);
    EXPECT_NEAR(q.y, 4, 1e-5);
}
