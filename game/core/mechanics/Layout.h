#pragma once
// The layout notation every screen of the game is written in, and the small
// gestures that go with it (tap, drop test, parking, button bounce and squash).
//
//   sx, sy  screenSize over 640 x 1136 (both 1 once start-up has run)
//   rx, ry  the visible size (ViewResolutionSize) over screenSize
//   L(x, y) the point (x·rx, y·ry) in the scene layer; .plusD() / .minusD()
//           add or subtract LongdeviceScaleYDiff to its y, .plusE() adds
//           LongdeviceScaleXDiff to its x
//   S(x, y) a plain point in the parent's own space: (x·sx, y·sy)
//   base    (sx + sy) / 2
//
// A Pos is constexpr data (tables hold it in the screen's own notation) and
// turns into a point only when asked, so it always reads the metrics of the
// running device:
//
//   constexpr layout::Pos kMoldRest = layout::L(320, 464).plusD();
//   mold->setPosition(kMoldRest);            // or kMoldRest.point()
//
// Before start-up has run (tests of pure code) a zero screenSize or visible
// size counts as 640 x 1136, so nothing is placed at 0 or made at scale 0.

#include <cstdint>

#include "engine/base/Geometry.h"

namespace zv {
class FiniteTimeAction;
class Node;
}  // namespace zv

namespace layout {

float sx();
float sy();
float rx();
float ry();
float d();  // LongdeviceScaleYDiff
float e();  // LongdeviceScaleXDiff
float baseScale();
// The visible area in design units, and its centre L(320, 568).
zv::Size visibleSize();

// A point in the notation; see the header comment.
struct Pos {
    enum class Kind : uint8_t {
        L,       // (x·rx, y·ry)
        S,       // (x·sx, y·sy), a plain point in the parent
        SxRy,    // (x·sx, y·ry), a plain x with a visible-height y
        Raw,     // (x, y) as written, unscaled
        Parked,  // a random point with x and y in [9000, 9999]
    };
    Kind kind = Kind::S;
    // The numbers as the table writes them, before any factor: not a point
    // on the device (point() is).
    float writtenX = 0, writtenY = 0;
    int8_t dy = 0;      // -1, 0 or +1 times LongdeviceScaleYDiff
    bool plusEx = false;

    constexpr Pos plusD() const { Pos p = *this; p.dy = 1; return p; }
    constexpr Pos minusD() const { Pos p = *this; p.dy = -1; return p; }
    constexpr Pos plusE() const { Pos p = *this; p.plusEx = true; return p; }

    // The point on the running device. A Parked position draws a new random
    // point on every call.
    zv::Vec2 point() const;
    operator zv::Vec2() const { return point(); }  // NOLINT: reads like the tables
};

// A Pos moved by a plain offset, as in L(575, 1075) − (0, d).
inline zv::Vec2 operator+(const Pos& p, const zv::Vec2& v) { return p.point() + v; }
inline zv::Vec2 operator-(const Pos& p, const zv::Vec2& v) { return p.point() - v; }

constexpr Pos L(float x, float y) { return Pos{Pos::Kind::L, x, y}; }
constexpr Pos S(float x, float y) { return Pos{Pos::Kind::S, x, y}; }
constexpr Pos SxRy(float x, float y) { return Pos{Pos::Kind::SxRy, x, y}; }
constexpr Pos Raw(float x, float y) { return Pos{Pos::Kind::Raw, x, y}; }
constexpr Pos Parked() { return Pos{Pos::Kind::Parked}; }

inline zv::Vec2 centre() { return L(320, 568).point(); }

// --- gestures ------------------------------------------------------------------

inline constexpr float kTapDistance = 10.f;
inline constexpr float kDropBox = 50.f;
inline constexpr int kParkMin = 9000, kParkMax = 9999;

// A touch that ends less than 10 points (Euclidean) from where it began.
bool isTap(const zv::Vec2& began, const zv::Vec2& ended);

// The drop test "at P": the 50·sx × 50·sy box with its lower-left corner at
// the touch overlaps the same box at P, boundaries included; that is, the
// touch lies within 50·sx of P horizontally and 50·sy vertically.
bool dropHit(const zv::Vec2& touch, const zv::Vec2& p);

// A random off-screen point, x drawn first, then y, from the engine's seeded
// random, each in [9000, 9999].
zv::Vec2 parkingPoint();
// Moves the node there.
void park(zv::Node* node);
// Puts `node` where `point` of `space`'s coordinates is, whatever its own
// parent (the completion particle lives in the scene layer, targets may be on
// a game layer or board).
void placeAt(zv::Node* node, const zv::Node* space, const zv::Vec2& point);

// The tapped sprite button: to 0.9 of `base` over `step`, back over `step`.
zv::FiniteTimeAction* bounce(float base, float step = 0.2f);
// The panels' squash: to (0.9·scaleX, scaleY), then (scaleX, 0.9·scaleY), then
// `base`, `step` each.
zv::FiniteTimeAction* squash(float scaleX, float scaleY, float base, float step = 0.1f);

}  // namespace layout
