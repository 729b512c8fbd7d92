/*
 * Converts design coordinates into device points and holds the small gesture helpers that go with
 * them. The two global sizes pass through the guarded helpers below, which feed the scale factors,
 * and Pos::point() picks the factors by kind. Nothing is cached, so a point reflects the globals
 * at the moment of the call, and nodes already placed do not move when these change.
 */
#include "game/core/mechanics/Layout.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "game/core/Globals.h"

namespace layout {

namespace {
// Start-up fixes screenSize at 640 x 1136; before that (or if it is ever
// degenerate) the layout keeps to the design size instead of dividing by 0.
float screenW() { return screenSize.width > 0.f ? screenSize.width : 640.f; }
float screenH() { return screenSize.height > 0.f ? screenSize.height : 1136.f; }
float viewW() { return ViewResolutionSize.width > 0.f ? ViewResolutionSize.width : screenW(); }
float viewH() { return ViewResolutionSize.height > 0.f ? ViewResolutionSize.height : screenH(); }
}  // namespace

float sx() { return screenW() / 640.f; }
float sy() { return screenH() / 1136.f; }
float rx() { return viewW() / screenW(); }
float ry() { return viewH() / screenH(); }
float d() { return LongdeviceScaleYDiff; }
float e() { return LongdeviceScaleXDiff; }
float baseScale() { return (sx() + sy()) * 0.5f; }
zv::Size visibleSize() { return zv::Size(viewW(), viewH()); }

zv::Vec2 Pos::point() const {
    zv::Vec2 p;
    switch (kind) {
        case Kind::L: p = zv::Vec2(writtenX * rx(), writtenY * ry()); break;
        case Kind::S: p = zv::Vec2(writtenX * sx(), writtenY * sy()); break;
        case Kind::SxRy: p = zv::Vec2(writtenX * sx(), writtenY * ry()); break;
        case Kind::Raw: p = zv::Vec2(writtenX, writtenY); break;
        case Kind::Parked: return parkingPoint();
    }
    // The shifts are added after scaling and are not scaled themselves: y 200 with ry 1.2 and d 30
    // ends at 270.
    p.y += float(dy) * d();
    if (plusEx) p.x += e();
    return p;
}

bool isTap(const zv::Vec2& began, const zv::Vec2& ended) { return began.distance(ended) < kTapDistance; }

bool dropHit(const zv::Vec2& touch, const zv::Vec2& p) {
    const zv::Size box(kDropBox * sx(), kDropBox * sy());
    return zv::Rect(touch, box).intersectsRect(zv::Rect(p, box));
}

zv::Vec2 parkingPoint() {
    const int x = zv::randomInt(kParkMin, kParkMax);
    const int y = zv::randomInt(kParkMin, kParkMax);
    return zv::Vec2(float(x), float(y));
}

void placeAt(zv::Node* node, const zv::Node* space, const zv::Vec2& point) {
    if (!node) return;
    const zv::Node* parent = node->getParent();
    if (!space || !parent || space == parent) {
        node->setPosition(point);
        return;
    }
    // Going through world space makes the transforms of both branches count, so the node lands on
    // the same spot even under a moved or scaled parent.
    node->setPosition(parent->convertToNodeSpace(space->convertToWorldSpace(point)));
}

void park(zv::Node* node) {
    if (node) node->setPosition(parkingPoint());
}

zv::FiniteTimeAction* bounce(float base, float step) {
    return zv::Sequence::create(zv::ScaleTo::create(step, 0.9f * base), zv::ScaleTo::create(step, base));
}

zv::FiniteTimeAction* squash(float scaleX, float scaleY, float base, float step) {
    // The targets are absolute: scaleX 1.2, scaleY 1 and base 1.1 give (1.08, 1), (1.2, 0.9), then
    // 1.1 on both axes.
    return zv::Sequence::create(zv::ScaleTo::create(step, 0.9f * scaleX, scaleY),
                                zv::ScaleTo::create(step, scaleX, 0.9f * scaleY), zv::ScaleTo::create(step, base));
}

}  // namespace layout
