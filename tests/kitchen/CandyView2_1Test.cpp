// The ice-shape scene on the virtual clock: the pour, the stick locked until
// the fridge door opens, a drag that misses, the freeze, Next.
#include <gtest/gtest.h>

#include <string>

#include "engine/director/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/core/Globals.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/kitchen/Candy_View_2_1.h"
#include "scenes/SceneHarness.h"

namespace {

using scenetest::centreOf;
using scenetest::SceneHarness;

// Fixture that drives the scene through the harness: a test opens a shape, steps the virtual clock
// to moments counted from t0, and touches points given in game-layer units.
class IceShapeTest : public ::testing::Test {
  protected:
    void SetUp() override { open(2); }

    // Can be called again within one test: the harness starts only once, while each call builds a
    // new scene, replaces s and restarts t0. Pointers taken from the previous scene must not be
    // kept.
    void open(int shape) {
        if (!started_) {
            scenetest::HarnessOptions options;
            options.ads = "admob=none,unity=none,applovin=none,startapp=none";
            std::string error;
            ASSERT_TRUE(h.start(options, error)) << error;
            started_ = true;
        }
        // Set before the scene is made, because its pictures already depend on the shape when the
        // first checks run.
        Which_Level = 2;
        Candy_2_Shape = shape;
        h.open(makeRecipeScene("Candy_View_2_1"));
        s = h.layer<Candy_View_2_1>();
        ASSERT_NE(s, nullptr);
        t0 = h.now();
    }
    // Runs to t seconds after the scene opened, not for t seconds. At 60 frames a second at(2.05)
    // straight after open is 123 frames, and a following at(3.05) adds only 60. A time already
    // past runs nothing.
    void at(double t) {
        const long long n = std::llround((t0 + t - h.now()) * 60.0);
        if (n > 0) h.frames(n);
    }
    zv::Node* game() const { return s->gameLayer() ? static_cast<zv::Node*>(s->gameLayer()) : s; }
    zv::Vec2 world(float x, float y) const { return game()->convertToWorldSpace(zv::Vec2(x, y)); }
    // Takes the stick and moves it to (x, y) in the game layer, without letting go.
    void takeStickTo(float x, float y) {
        // The start is converted to game-layer units so that it can be blended with x and y; only
        // the finished point goes back to world coordinates.
        const zv::Vec2 from = game()->convertToNodeSpace(centreOf(s->stick()));
        h.down(centreOf(s->stick()));
        // Ten equal steps with a frame before each move; the last lands exactly on (x, y). A drag
        // from x 320 to 150 goes 17 units a step.
        for (int i = 1; i <= 10; ++i) {
            h.frames(1);
            h.move(world(from.x + (x - from.x) * i / 10.f, from.y + (y - from.y) * i / 10.f));
        }
    }
    void letGo(float x, float y) {
        h.frames(1);
        h.up(world(x, y));
        h.frames(1);
    }

    SceneHarness h;
    Candy_View_2_1* s = nullptr;
    double t0 = 0;
    bool started_ = false;
};

TEST_F(IceShapeTest, TheJugFillsTheMoldWhileTheStickIsOut) {
    EXPECT_EQ(s->stick()->getPictureName(), "Stick_2.png");
    EXPECT_EQ(s->stickTop()->getPictureName(), "Stick_up_2.png");
    EXPECT_NEAR(s->stick()->getRotation(), 180, 0.01);
    at(2.05);
    EXPECT_NEAR(s->stick()->getPositionX(), Candy_View_2_1_Layout::kLiftTo.point().x, 0.01);
    // Away, it is off the widest screen too: a 3:4 view shows the game layer
    // up to 852 - 106 = 746 units.
    EXPECT_GT(s->stick()->getBoundingBox().getMinX(), 746.f);
    at(3.05);
    EXPECT_NEAR(s->jug()->getPositionX(), 420, 0.01);
    EXPECT_EQ(SceneHarness::plays("Pouring Drink.mp3"), 1);
    // Midway through the pour, so strict bounds on both sides show a gradual fill rather than a
    // jump.
    at(5.0);
    EXPECT_GT(s->iceShape()->getPercentage(), 0.f);
    EXPECT_LT(s->iceShape()->getPercentage(), 100.f);
    at(6.55);
    EXPECT_NEAR(s->iceShape()->getPercentage(), 100, 0.01);
    at(8.55);  // back in the mold from 8.0 s, over 0.5 s
    EXPECT_NEAR(s->stick()->getPositionX(), 320, 0.01);
    EXPECT_NEAR(s->stick()->getRotation(), 180, 0.01);
}

TEST_F(IceShapeTest, TheStickIsLockedUntilTheDoorOpens) {
    // The stick is back in its mold by now, so only the lock can refuse this touch.
    at(9.0);
    takeStickTo(330, 700);
    EXPECT_EQ(s->Drag_Type, 0);
    letGo(330, 700);
    // Opacity doubles as the lock: 254 refuses a drag, 255 allows it. The two samples, six frames
    // apart, bracket the moment it opens.
    at(10.25);
    EXPECT_EQ(s->stick()->getOpacity(), 254);
    at(10.35);
    EXPECT_EQ(s->stick()->getOpacity(), 255);
    EXPECT_NEAR(s->door()->getScaleY(), 0.2, 0.01);
}

TEST_F(IceShapeTest, AStickLetGoOutsideTheFridgeJumpsBackAndCanBeTakenAgain) {
    at(10.5);
    takeStickTo(150, 300);
    EXPECT_EQ(s->Drag_Type, 1);
    EXPECT_NEAR(s->stick()->getRotation(), 180, 0.01);  // still upside down while dragged
    letGo(150, 300);
    // Checked two frames after the lift, which leaves no time for a glide.
    EXPECT_NEAR(s->stick()->getPositionX(), 320, 0.01);
    EXPECT_NEAR(s->stickTop()->getPositionY(), 470, 0.01);
    EXPECT_EQ(s->Drag_Type, 0);
    takeStickTo(330, 700);
    EXPECT_EQ(s->stick()->getOpacity(), 254);  // dropped: locked again
    letGo(330, 700);
}

TEST_F(IceShapeTest, TheFreezeTurnsTheMoldIntoTheCandyOnceAndShowsNext) {
    at(10.5);
    takeStickTo(330, 700);
    // Read before letGo, which runs two frames itself: the drop already happens on a move, not on
    // the lift.
    const double drop = h.now();
    letGo(330, 700);
    // Counts like at(), but from the drop instead of the scene's opening.
    auto after = [&](double t) {
        const long long n = std::llround((drop + t - h.now()) * 60.0);
        if (n > 0) h.frames(n);
    };
    after(0.55);
    EXPECT_NEAR(s->stick()->getScaleX(), 0.3, 0.01);
    EXPECT_NEAR(s->stick()->getPositionX(), 316, 0.01);
    EXPECT_NEAR(s->stick()->getRotation(), 0, 0.01);  // upright
    EXPECT_EQ(s->stick()->getLocalZOrder(), 4);
    // Dropped once: a second touch does not take it.
    h.tap(centreOf(s->stick()));
    EXPECT_EQ(s->Drag_Type, 0);
    after(6.95);
    EXPECT_EQ(s->stickTop()->getPictureName(), "Stick_up_2.png");
    after(7.05);
    EXPECT_EQ(s->stickTop()->getPictureName(), "Ice_Shape_Change_2.png");
    // The mold's fill is gone once the picture changes, so iceShape() must not be dereferenced
    // from here on.
    EXPECT_EQ(s->iceShape(), nullptr);
    EXPECT_FALSE(s->nextButton()->isVisible());
    after(9.05);
    EXPECT_TRUE(s->nextButton()->isVisible());
    after(9.25);
    EXPECT_NEAR(s->stick()->getScaleX(), 1.0, 0.01);
    h.tap(centreOf(s->nextButton()));
    // The scene outlives the tap: it is still there after 1.4 s and gone by 2.2 s.
    h.wait(1.4);
    EXPECT_NE(h.layer<Candy_View_2_1>(), nullptr);
    h.wait(0.8);
    EXPECT_EQ(h.layer<Candy_View_2_1>(), nullptr);  // on to the chocolate scene
}

TEST_F(IceShapeTest, EachShapeUsesItsOwnMoldOffsetAndABadShapeShowsTheFirst) {
    // Entry 0 is a filler, so that shapes 1 to 4 index the table directly.
    const zv::Vec2 offset[5] = {{}, {98, 348}, {97, 361}, {103, 346}, {108, 331}};
    for (int shape : {1, 2, 3, 4}) {
        open(shape);
        EXPECT_EQ(s->shape(), shape);
        EXPECT_NEAR(s->iceShape()->getPositionX(), offset[shape].x, 0.01) << shape;
        EXPECT_NEAR(s->iceShape()->getPositionY(), offset[shape].y, 0.01) << shape;
        EXPECT_EQ(s->iceShape()->getSprite()->getPictureName(),
                  "Ice_Shape_" + std::to_string(shape) + ".png");
    }
    // One value just below the range, one just above it and a negative one.
    for (int bad : {0, 5, -3}) {
        open(bad);
        EXPECT_EQ(s->shape(), 1) << bad;
        EXPECT_EQ(s->stick()->getPictureName(), "Stick_1.png") << bad;
    }
}

}  // namespace
