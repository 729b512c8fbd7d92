// The fridge on the fixture scene: its arrival with the door opening towards
// its bottom edge, and the freeze timeline's key moments from the drop.

#include <gtest/gtest.h>

#include <memory>

#include "MechFixture.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/core/mechanics/Drag.h"
#include "game/core/mechanics/Fridge.h"
#include "game/core/mechanics/NodeTable.h"

namespace {

using scenetest::SceneHarness;
// Moments are checked two frames before or after their nominal time, so a step that lands on a
// frame boundary cannot tip a check either way.
constexpr double eps = 2 * mechtest::kFrame;

// The door's anchor is the middle of its bottom edge, so scaling its height flattens it downwards.
// Both frosts start transparent on top of the fridge, and the mold starts at 254, which keeps it
// from being dragged until a test allows it.
constexpr mech::NodeRow kRows[] = {
    {.role = "mold", .picture = "Candy_1_mold.png", .at = layout::L(320, 464), .z = 10, .opacity = 254},
    {.role = "fridge", .picture = "Candy_1_cap.png", .at = layout::L(1000, 695)},
    {.role = "door", .picture = "Candy_1_mold.png", .at = layout::L(1000, 535).plusD(), .z = 5,
     .anchor = {0.5f, 0.f}},
    {.role = "frost1", .picture = "Candy_Botal_1.png", .at = layout::L(1000, 695), .z = 5, .opacity = 0},
    {.role = "frost2", .picture = "Candy_Botal_2.png", .at = layout::L(1000, 695), .z = 5, .opacity = 0},
};

// The fridge animates nodes that the table built, so the tests read its progress from those nodes,
// from the sounds played and from the two callback counters.
class FridgeTest : public mechtest::MechTest {
protected:
    void SetUp() override {
        MechTest::SetUp();
        open([this](mechtest::FixtureLayer& l) { nodes = mech::buildNodes(&l, kRows); });
        fridge = std::make_unique<mech::Fridge>(*layer, mech::kFruitFridge, nodes.sprite("fridge"),
                                                nodes.sprite("door"), nodes.sprite("frost1"), nodes.sprite("frost2"));
    }
    zv::Sprite* n(const char* role) const { return nodes.sprite(role); }

    mech::NodeSet nodes;
    std::unique_ptr<mech::Fridge> fridge;
    int opened = 0, frozen = 0;
};

TEST_F(FridgeTest, ArrivesAndOpensItsDoorThenTheItemMayBeDragged) {
    // Touches are shut off first, so finding input on at 1.7 shows that the arrival itself turned
    // it back on.
    layer->set_touch_off();
    fridge->arrive([this] {
        ++opened;
        mech::setDraggable(n("mold"), true);
    });
    mark();
    at(1.5 + eps);
    EXPECT_EQ(n("fridge")->getPosition(), layout::L(358, 695).point());
    EXPECT_EQ(n("door")->getPosition(), layout::L(358, 535).plusD().point());
    EXPECT_EQ(n("frost2")->getPosition(), layout::L(358, 695).point());
    at(1.7 + eps);
    EXPECT_TRUE(h.inputOn());
    EXPECT_EQ(SceneHarness::plays("open_oven.mp3"), 0);
    // The door starts to open only after the slide, and the callback waits until it is open at
    // 2.3. Input is already on by then, but the mold stays busy until the callback frees it.
    at(1.8 + eps);
    EXPECT_EQ(SceneHarness::plays("open_oven.mp3"), 1);
    EXPECT_EQ(opened, 0);
    at(2.3 + eps);
    EXPECT_FLOAT_EQ(n("door")->getScaleY(), 0.2f);  // flattened towards its bottom edge
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(mech::isDraggable(n("mold")));
}

TEST_F(FridgeTest, FreezeTimelineAtItsKeyMoments) {
    // This test skips arrive(), so the door has to be put in its open state by hand for the
    // shutting to be visible.
    n("door")->setScale(1.f, 0.2f);  // open, as after the arrival
    const zv::Vec2 into = layout::L(329, 698).point();
    zv::Sprite* mold = n("mold");
    // The item brings its own action, which starts after the 0.5 s flight: 0.5 + 6.2 = 6.7, the
    // moment the mold is checked to be hidden, shortly before the freeze ends at 7.0.
    fridge->freeze({{mold, zv::Sequence::create(zv::DelayTime::create(6.2f), zv::Hide::create(), nullptr)}}, into,
                   [this] { ++frozen; });
    mark();
    EXPECT_FLOAT_EQ(mold->getScale(), 0.3f);  // shrunk at once
    // Down from 10, so the mold passes behind the door and the frosts at z 5 but stays in front of
    // the fridge itself.
    EXPECT_EQ(mold->getLocalZOrder(), 4);
    EXPECT_EQ(layer->completionParticle()->getPosition(), into);

    at(0.5 - eps);
    EXPECT_EQ(SceneHarness::plays("Microwave-.mp3"), 0);
    at(0.5 + eps);
    EXPECT_EQ(mold->getPosition(), into);
    EXPECT_EQ(SceneHarness::plays("Microwave-.mp3"), 1);
    EXPECT_EQ(SceneHarness::plays("open_oven.mp3"), 1);
    // The frost must not show before the door has shut at 1.0.
    at(1.0 - eps);
    EXPECT_EQ(n("frost1")->getOpacity(), 0);
    at(1.0 + eps);
    EXPECT_FLOAT_EQ(n("door")->getScaleY(), 1.f);  // shut
    at(4.0 + eps);
    EXPECT_EQ(n("frost1")->getOpacity(), 255);
    // The frosts fade in one after the other: the first is full at 4.0, when the second has barely
    // begun, and the second is full at 7.0.
    EXPECT_LT(n("frost2")->getOpacity(), 10);
    at(6.7 + eps);
    EXPECT_FALSE(mold->isVisible());  // the screen's own step after the flight
    at(7.0 - eps);
    EXPECT_EQ(frozen, 0);
    at(7.0 + eps);
    EXPECT_EQ(n("frost2")->getOpacity(), 255);
    EXPECT_EQ(frozen, 1);
    // firstPlay gives a time on the running clock, so the start mark t0 is added to the offset.
    EXPECT_NEAR(SceneHarness::firstPlay("particle_sparkle.mp3"), t0 + 7.0, eps);
    at(7.8 + eps);
    EXPECT_EQ(n("frost1")->getOpacity(), 0);
    EXPECT_EQ(n("frost2")->getOpacity(), 0);
    at(8.0 + eps);
    // The second play: the first was at 0.5, when the door began to shut.
    EXPECT_EQ(SceneHarness::plays("open_oven.mp3"), 2);
    at(8.5 + eps);
    // The freeze opens the door to 0, further than the 0.2 of an arrival, so a later arrival may
    // find it flattened completely.
    EXPECT_FLOAT_EQ(n("door")->getScaleY(), 0.f);  // open fully
    at(9.0 - eps);
    EXPECT_FALSE(layer->nextButton()->isVisible());
    at(9.0 + eps);
    EXPECT_TRUE(layer->nextButton()->isVisible());
}

TEST_F(FridgeTest, ASecondArrivalShutsTheDoorFirstAndLeavingSlidesEverythingOff) {
    n("door")->setScale(1.f, 0.f);  // left open by an earlier freeze
    // A second Fridge with other settings drives the same nodes; the fixture's own one has started
    // nothing in this test.
    mech::Fridge quick(*layer, mech::kQuickFridge, n("fridge"), n("door"), n("frost1"), n("frost2"));
    // The empty callback is allowed, and closeFirst brings the door back to full height before it
    // opens again.
    quick.arrive({}, /*closeFirst*/ true);
    mark();
    at(1.0 + eps);
    // These settings place the door with S and no d offset, and run faster: in place by 1.0
    // instead of 1.5, open by 1.8 instead of 2.3.
    EXPECT_EQ(n("door")->getPosition(), layout::S(358, 535).point());
    EXPECT_FLOAT_EQ(n("door")->getScaleY(), 1.f);
    at(1.8 + eps);
    EXPECT_FLOAT_EQ(n("door")->getScaleY(), 0.2f);
    quick.leave();
    h.wait(0.2 + eps);
    for (const char* role : {"fridge", "door", "frost1", "frost2"}) EXPECT_EQ(n(role)->getPositionX(), 1500.f) << role;
    // Leaving moves the parts sideways only, so the door keeps its height.
    EXPECT_EQ(n("door")->getPositionY(), 535.f);
}

}  // namespace
