// The bowl pour on the fixture scene: the bowl comes in with its pieces
// stacked, is dragged onto the mold and pours its pieces into their row.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "MechFixture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/core/mechanics/BowlPour.h"
#include "game/core/mechanics/Drag.h"
#include "game/core/mechanics/NodeTable.h"

namespace {

using scenetest::SceneHarness;
// Two frames of slack around a moment on the timeline: a check at t - eps still sees the state
// before a step, and one at t + eps sees it after the frame that carries the step out.
constexpr double eps = 2 * mechtest::kFrame;
constexpr int kBowlDrag = 2;

// The fixture's pictures stand in for the bowl, its pieces and its rim.
constexpr mech::BowlConfig kBowl{.back = "Candy_1_mold.png", .piece = "Candy_Botal_%d.png",
                                 .front = "Candy_1_cap.png"};

// The piece row makes four hidden nodes, numbered 1 to 4, as children of the mold. Their positions
// are therefore in the mold's space, and they move with it.
constexpr mech::NodeRow kRows[] = {
    {.role = "mold", .picture = "Candy_1_mold.png", .at = layout::L(320, 464), .z = 10},
    {.role = "piece", .picture = "Candy_Botal_1.png", .parent = "mold", .at = layout::S(130, 372),
     .z = 2, .scale = mech::screen(0.6f), .hidden = true, .count = 4},
};
// Landing points in the mold's space, because the pieces are its children; entry i - 1 belongs to
// piece i.
const std::array<zv::Vec2, 4> kRow1{{{106, 79}, {129, 94}, {93, 102}, {123, 120}}};

// Touches on the layer drive the drag control, whose drop calls pour(), and that starts the
// timeline in BowlPour. The tests make the bowl themselves and must hand it to the drag control
// before it can be dragged.
class BowlPourTest : public mechtest::MechTest {
protected:
    void SetUp() override {
        MechTest::SetUp();
        open([this](mechtest::FixtureLayer& l) { nodes = mech::buildNodes(&l, kRows); });
        bowls = std::make_unique<mech::BowlPour>(*layer, kBowl, layer);
        drag = mech::DragControl(layer->Drag_Type, layer);
        // No node is given here, since the bowl does not exist until Bowl_Effect makes it; setNode
        // fills it in later under the same type. A move drops the bowl once it is within 50 points
        // of the target on both axes.
        drag.add({.type = kBowlDrag, .rest = kBowl.rest, .restZ = 2, .target = layout::L(316, 556), .dragZ = 10,
                  .onDrop = [this] { pour(); }});
        layer->began = [this](const TouchPoint& t) { drag.begin(t.layer); };
        layer->moved = [this](const TouchPoint& t) { drag.move(t.layer); };
        layer->ended = [this](const TouchPoint&) { drag.end(); };
    }
    // Nodes are numbered from 1 and the array from 0, hence the i - 1. The 7 matches the kind
    // given to Bowl_Effect, so the row's pieces get the same picture as those in the bowl.
    void pour() {
        pouredAt = h.now();
        for (int i = 1; i <= 4; ++i) pieces[size_t(i - 1)] = nodes.sprite("piece", i);
        bowls->pour(nodes.node("mold"), pieces, kRow1, 7, [this] { ++poured; });
    }

    mech::NodeSet nodes;
    std::unique_ptr<mech::BowlPour> bowls;
    mech::DragControl drag;
    std::array<zv::Sprite*, 4> pieces{};
    // Stays negative until a drop, which is how the tests tell that no pour has begun.
    double pouredAt = -1;
    int poured = 0;
};

TEST_F(BowlPourTest, TheBowlComesInWithItsPiecesStacked) {
    layer->set_touch_off();
    zv::Sprite* bowl = bowls->Bowl_Effect(7, 3);
    drag.setNode(kBowlDrag, bowl);
    mark();
    EXPECT_EQ(bowl->getPosition(), kBowl.start.point());
    EXPECT_EQ(bowl->getOpacity(), 255);
    EXPECT_EQ(bowl->getLocalZOrder(), 10);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(bowls->bowlPiece(j)->getPictureName(), "Candy_Botal_7.png");
        // Gives 6, 5, 4 and 3 for j = 1 to 4, so piece 1 lies on top of the stack.
        EXPECT_EQ(bowls->bowlPiece(j)->getLocalZOrder(), 2 * 3 + 1 - j);
        EXPECT_FLOAT_EQ(bowls->bowlPiece(j)->getScaleX(), 1.f);
    }
    at(1.0);
    EXPECT_EQ(bowl->getPosition(), kBowl.rest.point());
    EXPECT_TRUE(h.inputOn());

    // A new bowl replaces the old one (held here so it can be looked at).
    zv::RefPtr<zv::Sprite> held(bowl);
    zv::Sprite* second = bowls->Bowl_Effect(2, 2);
    EXPECT_EQ(bowl->getParent(), nullptr);
    EXPECT_EQ(bowls->bowl(), second);
}

TEST_F(BowlPourTest, DroppedOnTheMoldItPoursIntoTheRow) {
    drag.setNode(kBowlDrag, bowls->Bowl_Effect(7, 3));
    h.wait(1.1);
    const zv::Vec2 rest = screen(kBowl.rest.point());
    // 14 right of and 4 above the target in layout units, so inside the drop box without being its
    // exact centre.
    const zv::Vec2 drop = screen(layout::L(330, 560).point());
    h.down(rest);
    h.frames(1);
    h.move(rest + (drop - rest) * 0.5f);  // on the way: no drop yet
    h.frames(1);
    EXPECT_LT(pouredAt, 0);
    h.move(drop);
    // Marked as the last move is sent, because the move and not the lift makes the drop; the
    // moments below count from here.
    mark();
    h.frames(1);
    h.up(drop);
    ASSERT_GE(pouredAt, 0);
    zv::Sprite* bowl = bowls->bowl();
    // At 254 the bowl counts as busy: only a fully opaque node can be picked, so it cannot be
    // grabbed again while it pours.
    EXPECT_EQ(bowl->getOpacity(), 254);
    EXPECT_FALSE(h.inputOn());
    EXPECT_EQ(layer->completionParticle()->getPosition(), nodes.node("mold")->getPosition());
    // The drop has already ended the drag, so the lift does not snap the bowl back in the middle
    // of the pour.
    EXPECT_EQ(layer->Drag_Type, 0);

    at(0.5 + eps);
    EXPECT_FLOAT_EQ(bowl->getRotation(), -45.f);
    EXPECT_EQ(bowl->getPosition(), kBowl.tiltTo.point());
    EXPECT_EQ(bowl->getLocalZOrder(), 9);  // behind the mold
    at(0.7 - eps);
    EXPECT_FALSE(pieces[0]->isVisible());
    at(0.7 + eps);
    EXPECT_TRUE(pieces[0]->isVisible());
    // The bowl's piece 1 disappears as the row's piece 1 appears, so one piece seems to pass from
    // bowl to mold. Piece 2 is still waiting for its turn.
    EXPECT_FALSE(bowls->bowlPiece(1)->isVisible());
    EXPECT_TRUE(bowls->bowlPiece(2)->isVisible());
    EXPECT_EQ(pieces[0]->getPictureName(), "Candy_Botal_7.png");
    at(1.2 + eps);
    EXPECT_EQ(pieces[0]->getPosition(), kRow1[0]);
    EXPECT_EQ(SceneHarness::plays("fruit put in jar.mp3"), 1);
    at(1.5 + eps);
    EXPECT_FLOAT_EQ(bowl->getRotation(), 0.f);
    EXPECT_EQ(SceneHarness::plays("particle_sparkle.mp3"), 1);
    // The first piece landed by 1.2 and the fourth by 1.8, an average of 0.2 s between landings,
    // with one sound for each.
    at(1.8 + eps);
    EXPECT_EQ(pieces[3]->getPosition(), kRow1[3]);
    EXPECT_EQ(SceneHarness::plays("fruit put in jar.mp3"), 4);
    at(2.0 + eps);
    // It leaves at the height where it was dropped.
    EXPECT_EQ(bowl->getPosition(), zv::Vec2(layout::L(-500, 0).point().x, layer->convertToNodeSpace(drop).y));
    EXPECT_EQ(poured, 1);
}

TEST_F(BowlPourTest, ReleasedAwayFromTheMoldItSnapsBack) {
    drag.setNode(kBowlDrag, bowls->Bowl_Effect(7, 3));
    h.wait(1.1);
    h.host().drag(screen(kBowl.rest.point()).x, screen(kBowl.rest.point()).y, 600, 200, 0.3);
    h.frames(1);
    EXPECT_EQ(bowls->bowl()->getPosition(), kBowl.rest.point());
    // The drag raised it to dragZ 10; the snap back restores restZ as well as the position.
    EXPECT_EQ(bowls->bowl()->getLocalZOrder(), 2);
    EXPECT_EQ(bowls->bowl()->getOpacity(), 255);  // it can be dragged again
    EXPECT_LT(pouredAt, 0);
}

}  // namespace
