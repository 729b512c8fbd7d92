// A creation table built into the fixture scene: every row made, scaled,
// placed and added as written; counted rows; a missing picture and a wrong
// parent logged without a crash.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MechFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/core/mechanics/NodeTable.h"

namespace {

using mech::NodeKind;
using mech::NodeRow;

// Six rows but nine nodes, because "piece" has a count of 4: 1 + 1 + 1 + 4 + 1 + 1 = 9. "mold"
// stands before the three rows that name it as their parent. The %d of "fill" takes the row's
// number, 3, while that of "piece" takes the copy's own number, 1 to 4.
constexpr NodeRow kRows[] = {
    {.role = "mold", .picture = "Candy_1_mold.png", .at = layout::L(-500, 464).plusD(), .z = 10, .opacity = 254},
    {.role = "fill", .picture = "Candy_Botal_%d.png", .number = 3, .parent = "mold", .at = layout::S(115, 180),
     .z = 2, .kind = NodeKind::BarUp},
    {.role = "cap", .picture = "Candy_1_cap.png", .parent = "mold", .at = layout::S(600, 630), .z = 2, .hidden = true},
    {.role = "piece", .picture = "Candy_Botal_%d.png", .parent = "mold", .at = layout::S(130, 372),
     .scale = mech::screen(0.6f), .count = 4},
    {.role = "next", .picture = "Next_btn.png", .at = layout::L(575, 1075).minusD(), .scale = mech::base(),
     .tag = 10, .anchor = {0.5f, 0.f}, .globalZ = 300, .name = "next"},
    {.role = "bottle", .picture = "Candy_Botal_1.png", .at = layout::Parked()},
};

class NodeTableTest : public mechtest::MechTest {
protected:
    // The sink from captureLog holds this fixture's pointer, so it must be taken out before the
    // fixture goes; a later log line would otherwise write into a dead vector.
    void TearDown() override { zv::setLogSink({}); }
    // Lines logged before this call are not kept, so a test calls it before it builds its nodes.
    void captureLog() {
        zv::setLogSink([this](zv::LogLevel, const std::string& line) { log.push_back(line); });
    }
    // Matches a part of a line, so the wording around a quoted role or picture name may change
    // without breaking a test.
    bool logged(const std::string& part) const {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> log;
};

TEST_F(NodeTableTest, EveryRowIsMadePlacedAndAddedAsWritten) {
    mech::NodeSet nodes;
    // The lambda runs inside the layer's buildScene, so the set is filled by the time open
    // returns. It holds a reference to this local set.
    open([&](mechtest::FixtureLayer& l) { nodes = mech::buildNodes(&l, kRows); });
    ASSERT_EQ(nodes.size(), 9u);

    zv::Sprite* mold = nodes.sprite("mold");
    ASSERT_NE(mold, nullptr);
    EXPECT_EQ(mold->getParent(), layer);
    EXPECT_EQ(mold->getPosition(), layout::L(-500, 464).plusD().point());
    EXPECT_EQ(mold->getLocalZOrder(), 10);
    EXPECT_EQ(mold->getOpacity(), 254);
    // The row names no scale, so this pins the default, the layout's own x factor.
    EXPECT_FLOAT_EQ(mold->getScaleX(), layout::sx());

    zv::ProgressTimer* fill = nodes.bar("fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getParent(), mold);
    EXPECT_EQ(fill->getPictureName(), "Candy_Botal_3.png");
    EXPECT_FLOAT_EQ(fill->getPercentage(), 0.f);
    // The midpoint at the bottom and a change rate along y alone make the bar grow upwards at its
    // full width.
    EXPECT_EQ(fill->getMidpoint(), zv::Vec2(0, 0));
    EXPECT_EQ(fill->getBarChangeRate(), zv::Vec2(0, 1));

    EXPECT_FALSE(nodes.sprite("cap")->isVisible());
    // Copies of a counted row are looked up from 1, not 0, and the same number goes into the
    // picture name.
    for (int k = 1; k <= 4; ++k) {
        zv::Sprite* piece = nodes.sprite("piece", k);
        ASSERT_NE(piece, nullptr) << k;
        EXPECT_EQ(piece->getPictureName(), "Candy_Botal_" + std::to_string(k) + ".png");
        EXPECT_FLOAT_EQ(piece->getScaleY(), 0.6f * layout::sy());
        EXPECT_EQ(piece->getParent(), mold);
    }

    zv::Sprite* next = nodes.sprite("next");
    EXPECT_EQ(next->getTag(), 10);
    EXPECT_EQ(next->getAnchorPoint(), zv::Vec2(0.5f, 0.f));
    EXPECT_FLOAT_EQ(next->getGlobalZOrder(), 300.f);
    EXPECT_EQ(next->getName(), "next");
    EXPECT_TRUE(mold->getName().empty());  // a role is not a name

    // Bounds are checked here, not an exact point: what matters is that a parked node stands far
    // off the screen.
    const zv::Vec2 parked = nodes.node("bottle")->getPosition();
    EXPECT_GE(parked.x, 9000);
    EXPECT_LE(parked.y, 9999);
}

TEST_F(NodeTableTest, MissingPictureAndUnknownParentAreLoggedAndBuilt) {
    constexpr NodeRow rows[] = {
        {.role = "knife", .picture = "no_such_knife.png", .at = layout::S(10, 20)},
        {.role = "stray", .picture = "Candy_1_cap.png", .parent = "nobody", .at = layout::S(1, 2)},
        {.role = "odd", .picture = "Candy_Botal_%s%n%d.png", .number = 2},
    };
    // Set before open, since the first two messages are logged while the table is being built.
    captureLog();
    mech::NodeSet nodes;
    open([&](mechtest::FixtureLayer& l) { nodes = mech::buildNodes(&l, rows); });

    zv::Sprite* knife = nodes.sprite("knife");
    ASSERT_NE(knife, nullptr);
    // A node is still made for the missing picture, at the row's own place, so code that looks up
    // the role gets no null.
    EXPECT_TRUE(knife->isPlaceholder());
    EXPECT_EQ(knife->getPosition(), zv::Vec2(10, 20));
    EXPECT_TRUE(logged("\"knife\" has no picture \"no_such_knife.png\""));

    // With no such parent, the node goes to the layer that was handed to buildNodes.
    EXPECT_EQ(nodes.node("stray")->getParent(), layer);
    EXPECT_TRUE(logged("\"nobody\""));

    // A format with other conversions keeps them as text: a wrong name, no crash.
    EXPECT_EQ(nodes.sprite("odd")->getPictureName(), "Candy_Botal_%s%n2.png");

    // This message comes from the lookup itself, which returns null, so the sink must still be in
    // place here.
    EXPECT_EQ(nodes.node("nothing"), nullptr);
    EXPECT_TRUE(logged("no node \"nothing\""));
}

}  // namespace
