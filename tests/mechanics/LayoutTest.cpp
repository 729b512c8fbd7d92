// The layout notation on tall, wide and unset screens, the tap rule, the drop
// test's boundaries, parking, and the bounce and squash on the virtual clock.

#include <gtest/gtest.h>

#include "MechFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Layout.h"

namespace {

using layout::Pos;

// Sets the screen metrics for one test and puts the old ones back.
struct Metrics {
    Metrics(zv::Size screen, zv::Size view, float dx, float dy)
        : screen_(screenSize), view_(ViewResolutionSize), dx_(LongdeviceScaleXDiff), dy_(LongdeviceScaleYDiff) {
        screenSize = screen;
        ViewResolutionSize = view;
        LongdeviceScaleXDiff = dx;
        LongdeviceScaleYDiff = dy;
    }
    ~Metrics() {
        screenSize = screen_;
        ViewResolutionSize = view_;
        LongdeviceScaleXDiff = dx_;
        LongdeviceScaleYDiff = dy_;
    }
    zv::Size screen_, view_;
    float dx_, dy_;
};

struct PosCase {
    const char* what;
    Pos pos;
    zv::Vec2 expected;
};

TEST(LayoutNotation, PointsOnAWideScreenWithBothOffsets) {
    // A 4:3 tablet: the visible width is 1514.67 design units, e = 100, d = 45.
    const Metrics m({640, 1136}, {1514.6667f, 1136}, 100, 45);
    const float rx = 1514.6667f / 640;
    const PosCase cases[] = {
        {"L", layout::L(320, 464), {320 * rx, 464}},
        {"L +d", layout::L(320, 464).plusD(), {320 * rx, 509}},
        {"L -d", layout::L(575, 1075).minusD(), {575 * rx, 1030}},
        {"L +d +e", layout::L(206, 654).plusD().plusE(), {206 * rx + 100, 699}},
        {"S", layout::S(115, 180), {115, 180}},
        {"SxRy", layout::SxRy(320, 635), {320, 635}},
        {"Raw -d", layout::Raw(99, 430).minusD(), {99, 385}},
    };
    for (const PosCase& c : cases) {
        const zv::Vec2 p = c.pos.point();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.what;
    }
    EXPECT_NEAR(layout::centre().x, 320 * rx, 1e-3);
    // An offset added to a point reads as the tables write it.
    const zv::Vec2 next = layout::L(575, 1075) - zv::Vec2(0, layout::d());
    EXPECT_EQ(next, layout::L(575, 1075).minusD().point());
}

TEST(LayoutNotation, TallScreenScalesYOnly) {
    const Metrics m({640, 1136}, {640, 1386.67f}, 0, 45);
    EXPECT_FLOAT_EQ(layout::rx(), 1.f);
    EXPECT_NEAR(layout::ry(), 1386.67f / 1136, 1e-6);
    EXPECT_NEAR(layout::L(0, 1136).point().y, 1386.67f, 1e-3);
    EXPECT_FLOAT_EQ(layout::baseScale(), 1.f);
}

TEST(LayoutNotation, UnsetMetricsCountAsTheDesignSize) {
    // Before start-up: nothing divides by zero and nothing is made at scale 0.
    const Metrics m({0, 0}, {0, 0}, 0, 0);
    EXPECT_FLOAT_EQ(layout::sx(), 1.f);
    EXPECT_FLOAT_EQ(layout::sy(), 1.f);
    EXPECT_FLOAT_EQ(layout::rx(), 1.f);
    EXPECT_FLOAT_EQ(layout::ry(), 1.f);
    EXPECT_EQ(layout::visibleSize(), zv::Size(640, 1136));
    EXPECT_EQ(layout::L(320, 568).point(), zv::Vec2(320, 568));
}

TEST(LayoutGestures, TapEndsLessThanTenPointsAway) {
    const zv::Vec2 a(100, 100);
    EXPECT_TRUE(layout::isTap(a, a));
    EXPECT_TRUE(layout::isTap(a, a + zv::Vec2(9.9f, 0)));
    EXPECT_FALSE(layout::isTap(a, a + zv::Vec2(10, 0)));
    EXPECT_FALSE(layout::isTap(a, a + zv::Vec2(6, 8)));  // 10 exactly, diagonally
}

TEST(LayoutGestures, DropTestIncludesItsBoundaries) {
    const Metrics m({640, 1136}, {640, 1136}, 0, 0);
    const zv::Vec2 p(316, 556);
    struct Case {
        zv::Vec2 touch;
        bool hit;
    } cases[] = {
        {p, true},
        {p + zv::Vec2(50, 50), true},
        {p - zv::Vec2(50, 50), true},
        {p + zv::Vec2(50, -50), true},
        {p + zv::Vec2(50.01f, 0), false},
        {p - zv::Vec2(0, 50.01f), false},
        {p + zv::Vec2(-50.01f, 50), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout::dropHit(c.touch, p), c.hit) << c.touch.x << ", " << c.touch.y;
}

TEST(LayoutGestures, ParkingDrawsXThenYFromTheSeededRandom) {
    zv::seedRandom(42);
    const zv::Vec2 first = layout::parkingPoint();
    const zv::Vec2 second = layout::Parked().point();
    zv::seedRandom(42);
    const int x = zv::randomInt(9000, 9999);
    const int y = zv::randomInt(9000, 9999);
    EXPECT_EQ(first, zv::Vec2(float(x), float(y)));
    for (const zv::Vec2 p : {first, second}) {
        EXPECT_GE(p.x, 9000);
        EXPECT_LE(p.x, 9999);
        EXPECT_GE(p.y, 9000);
        EXPECT_LE(p.y, 9999);
    }
    EXPECT_NE(first, second);
}

class LayoutActions : public mechtest::MechTest {};

TEST_F(LayoutActions, BounceAndSquashOnTheClock) {
    zv::Sprite* button = nullptr;
    zv::Sprite* panelButton = nullptr;
    open([&](mechtest::FixtureLayer& l) {
        button = zv::Sprite::create("Next_btn.png");
        panelButton = zv::Sprite::create("Next_btn.png");
        l.addChild(button);
        l.addChild(panelButton);
    });
    button->runAction(layout::bounce(1.f));
    panelButton->runAction(layout::squash(1.f, 1.f, 1.f));
    mark();
    at(0.1);
    EXPECT_NEAR(panelButton->getScaleX(), 0.9f, 1e-4);
    EXPECT_NEAR(panelButton->getScaleY(), 1.f, 1e-4);
    at(0.2);
    EXPECT_NEAR(button->getScale(), 0.9f, 1e-4);
    EXPECT_NEAR(panelButton->getScaleX(), 1.f, 1e-4);
    EXPECT_NEAR(panelButton->getScaleY(), 0.9f, 1e-4);
    at(0.4);
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
    EXPECT_FLOAT_EQ(panelButton->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(panelButton->getScaleY(), 1.f);
}

}  // namespace

// The completion particle lives in the scene layer while the targets it is
// sent to may stand on an offset game layer or board.
TEST(LayoutGestures, PlaceAtConvertsFromTheTargetsSpace) {
    zv::RefPtr<zv::Node> sceneLayer(zv::Node::create());
    zv::Node* gameLayer = zv::Node::create();
    gameLayer->setPosition(100, 50);
    sceneLayer->addChild(gameLayer);
    zv::Node* particle = zv::Node::create();
    sceneLayer->addChild(particle);
    layout::placeAt(particle, gameLayer, zv::Vec2(10, 10));
    EXPECT_FLOAT_EQ(particle->getPositionX(), 110.f);
    EXPECT_FLOAT_EQ(particle->getPositionY(), 60.f);
    layout::placeAt(particle, sceneLayer.get(), zv::Vec2(3, 4));  // the same space: as given
    EXPECT_FLOAT_EQ(particle->getPositionX(), 3.f);
    layout::placeAt(nullptr, gameLayer, zv::Vec2(1, 1));  // nothing to place: nothing happens
    zv::AutoreleasePool::instance().drain();  // no director runs here to do it
}
