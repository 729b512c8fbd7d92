// The pour timeline at its key instants with the flavour pour's constants,
// and a pour without a pourer that ends with its fill.

#include <gtest/gtest.h>

#include "MechFixture.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/core/mechanics/NodeTable.h"
#include "game/core/mechanics/Pour.h"

namespace {

using scenetest::SceneHarness;
// Two frames, about 0.033 s. The clock moves in whole frames and at() rounds to the nearest, so a
// check this far past an instant finds the step that ends there completed.
constexpr double eps = 2 * mechtest::kFrame;

// The stream starts with a y scale of 0 and is anchored at its top edge, so it grows downwards as
// it opens. The bottle waits in its parked place until the pour fetches it.
constexpr mech::NodeRow kRows[] = {
    {.role = "mold", .picture = "Candy_1_mold.png", .at = layout::L(320, 464)},
    {.role = "stream", .picture = "Flv_1_1.png", .parent = "mold", .at = layout::S(99, 430),
     .scale = mech::screen(1, 0), .anchor = {0.2f, 1.f}},
    {.role = "fill", .picture = "Mode_Flv_1.png", .parent = "mold", .at = layout::S(115, 180),
     .kind = mech::NodeKind::BarUp},
    {.role = "bottle", .picture = "Candy_Botal_1.png", .at = layout::Parked()},
    {.role = "chosen", .picture = "Candy_Botal_4.png", .at = layout::S(100, 900)},
};

class PourTest : public mechtest::MechTest {
protected:
    void SetUp() override {
        // The base starts the host that open needs, so it goes first.
        MechTest::SetUp();
        open([this](mechtest::FixtureLayer& l) { nodes = mech::buildNodes(&l, kRows); });
    }
    mech::PourNodes pourNodes(bool withPourer = true) const {
        return {.pourer = withPourer ? nodes.sprite("bottle") : nullptr, .stream = nodes.sprite("stream"),
                .fill = nodes.bar("fill"), .chosen = nodes.node("chosen")};
    }
    mech::NodeSet nodes;
    int done = 0;
};

TEST_F(PourTest, FlavourPourAtItsKeyInstants) {
    mech::PourConfig pour;
    pour.fillPicture = "Mode_Flv_%d.png";
    const zv::Vec2 touch(100, 900);
    mech::runPour(*layer, pour, pourNodes(), 4, touch, [this] { ++done; });
    // No frame has run since runPour, so t = 0 is the start of the pour. The checks before the
    // first at() therefore cover what runPour does at once: sound, pictures and input off.
    mark();
    zv::Sprite* bottle = nodes.sprite("bottle");
    zv::Sprite* stream = nodes.sprite("stream");
    zv::ProgressTimer* fill = nodes.bar("fill");
    const zv::Vec2 pourPoint = pour.pourPoint.point();

    EXPECT_EQ(SceneHarness::plays("Tap-Battal.mp3"), 1);
    EXPECT_EQ(bottle->getPictureName(), "Candy_Botal_4.png");
    EXPECT_EQ(fill->getPictureName(), "Mode_Flv_4.png");
    EXPECT_FALSE(h.inputOn());

    at(0.2);
    EXPECT_NEAR(nodes.node("chosen")->getScale(), 0.9f, 1e-4);
    at(0.5 + eps);
    EXPECT_FALSE(nodes.node("chosen")->isVisible());
    // The flight to the pour point takes from 0.5 to 1.0 s and is two frames old here, so the
    // bottle is near the touch but no longer on it.
    EXPECT_LT(bottle->getPosition().distance(touch), 40.f);  // put at the touch, flying off
    at(1.0 + eps);
    EXPECT_EQ(bottle->getPosition(), pourPoint);
    at(1.5 + eps);
    EXPECT_FLOAT_EQ(bottle->getRotation(), 60.f);
    EXPECT_FLOAT_EQ(stream->getScaleY(), 0.f);
    at(2.2 + eps);
    EXPECT_FLOAT_EQ(stream->getScaleY(), 1.f);
    // rfind from position 0 tests for a prefix. The frames are changing, so the number of the
    // current one is left open.
    EXPECT_EQ(stream->getPictureName().rfind("Flv_4_", 0), 0u);  // the chosen flavour's frames
    at(2.3 + eps);
    // firstPlay reports the host's clock, not the time since the mark, hence t0.
    EXPECT_NEAR(SceneHarness::firstPlay("Pouring Drink.mp3"), t0 + 2.3, eps);
    // The bar is full 3 s after the pouring sound, before the stream closes (5.6) and the bottle
    // stands upright (6.0).
    at(5.3 + eps);
    EXPECT_FLOAT_EQ(fill->getPercentage(), 100.f);
    at(5.6 + eps);
    EXPECT_FLOAT_EQ(stream->getScaleY(), 0.f);
    at(6.0 + eps);
    EXPECT_FLOAT_EQ(bottle->getRotation(), 0.f);
    // An upright bottle is not the end: the callback and the input wait until it has left for the
    // exit point at 6.5.
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(h.inputOn());
    at(6.5);
    EXPECT_EQ(bottle->getPosition(), pour.exitPoint.point());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(h.inputOn());
}

TEST_F(PourTest, APourWithoutAPourerEndsWithItsFill) {
    // A kettle: no bottle, no tilt, the fill stops at half and stops the sound.
    mech::PourConfig kettle{.startSound = nullptr, .streamFrames = {}, .streamWait = 0.3f, .fillWait = 1.0f,
                            .fillTime = 2.0f, .fillTo = 50, .stopEffectsAfterFill = true, .gateTime = 0};
    // With a gateTime of 0 the pour must not switch input either way, so the state is compared
    // with the one before it.
    const bool inputBefore = h.inputOn();
    mech::runPour(*layer, kettle, {.stream = nodes.sprite("stream"), .fill = nodes.bar("fill")}, 1, {},
                  [this] { ++done; });
    mark();
    EXPECT_EQ(h.inputOn(), inputBefore);  // the gate is left alone
    EXPECT_EQ(SceneHarness::plays("Tap-Battal.mp3"), 0);
    EXPECT_EQ(nodes.sprite("stream")->getPictureName(), "Flv_1_1.png");  // no frames to play
    // The stream waits 0.3 s and then needs 0.5 s to open, which makes 0.8.
    at(0.8 + eps);
    EXPECT_FLOAT_EQ(nodes.sprite("stream")->getScaleY(), 1.f);
    // fillWait 1.0 plus fillTime 2.0 gives 3.0, so the callback has to fall between two frames
    // before and two frames after that.
    at(3.0 - eps);
    EXPECT_EQ(done, 0);
    at(3.0 + eps);
    EXPECT_FLOAT_EQ(nodes.bar("fill")->getPercentage(), 50.f);
    EXPECT_EQ(done, 1);
}

}  // namespace
