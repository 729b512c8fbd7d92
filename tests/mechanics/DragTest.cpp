// Drag to a target on the fixture scene: what the touch drives, the opacity
// flag, following the finger, the drop test on every move and the snap back.

#include <gtest/gtest.h>

#include <cmath>

#include "MechFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/core/mechanics/Drag.h"

namespace {

constexpr int kBowl = 2, kMold = 3;

class DragTest : public mechtest::MechTest {
protected:
    // A bowl on the scene layer and a mold (with a front that follows it) on a
    // board moved by (100, 50), as a game layer is on wide screens.
    void SetUp() override {
        MechTest::SetUp();
        open([this](mechtest::FixtureLayer& l) {
            bowl = zv::Sprite::create("Candy_Botal_1.png");
            bowl->setPosition(rest);
            l.addChild(bowl, 2);
            board = zv::Layer::create();
            board->setPosition(100, 50);
            l.addChild(board);
            mold = zv::Sprite::create("Candy_1_mold.png");
            mold->setPosition(moldRest);
            mold->setOpacity(mech::kBusy);
            front = zv::Sprite::create("Candy_1_cap.png");
            front->setPosition(moldRest);
            board->addChild(mold);
            board->addChild(front);
        });
        drag = mech::DragControl(layer->Drag_Type, layer);
        drag.add({.type = kBowl, .node = bowl, .rest = layout::Raw(rest.x, rest.y), .restZ = 2,
                  .target = layout::Raw(target.x, target.y), .dragZ = 10,
                  .onPick = [this] { ++picks; }, .onDrop = [this] { ++drops; },
                  .onSnapBack = [this] { ++snaps; }});
        drag.add({.type = kMold, .node = mold, .followers = {front}, .rest = layout::Raw(moldRest.x, moldRest.y),
                  .target = layout::Raw(100, 100), .onDrop = [this] { ++drops; }});
    }

    const zv::Vec2 rest{488, 630}, target{316, 556}, moldRest{320, 464};
    mech::DragControl drag;
    zv::Sprite* bowl = nullptr;
    zv::Layer* board = nullptr;
    zv::Sprite* mold = nullptr;
    zv::Sprite* front = nullptr;
    int picks = 0, drops = 0, snaps = 0;
};

TEST_F(DragTest, OnlyAnOpaqueDraggableUnderTheTouchIsPicked) {
    EXPECT_FALSE(drag.begin(zv::Vec2(10, 10)));  // nothing there
    EXPECT_EQ(layer->Drag_Type, 0);
    // The mold is under the touch (in board coordinates) but busy at 254.
    EXPECT_FALSE(drag.begin(moldRest + zv::Vec2(100, 50)));
    mech::setDraggable(mold, true);
    EXPECT_TRUE(drag.begin(moldRest + zv::Vec2(100, 50)));
    EXPECT_EQ(layer->Drag_Type, kMold);
    layer->Drag_Type = 0;
    EXPECT_TRUE(drag.begin(kBowl, rest));
    EXPECT_EQ(layer->Drag_Type, kBowl);
    EXPECT_EQ(picks, 1);
}

TEST_F(DragTest, MovesFollowTheFingerAndTheDropTestRunsOnEveryMove) {
    ASSERT_TRUE(drag.begin(rest));
    const zv::Vec2 near = target + zv::Vec2(50.5f, 0);  // just outside the box
    EXPECT_FALSE(drag.move(near));
    EXPECT_EQ(bowl->getPosition(), near);
    EXPECT_EQ(bowl->getLocalZOrder(), 10);
    EXPECT_EQ(drops, 0);
    EXPECT_TRUE(drag.move(target + zv::Vec2(50, 50)));  // on the boundary: a drop
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(layer->Drag_Type, 0);
    // Once dropped, later moves and the lift do nothing.
    EXPECT_FALSE(drag.move(zv::Vec2(0, 0)));
    EXPECT_FALSE(drag.end());
    EXPECT_EQ(bowl->getPosition(), target + zv::Vec2(50, 50));
    EXPECT_EQ(snaps, 0);
}

TEST_F(DragTest, LettingGoWithoutADropSnapsBackWithItsRestZ) {
    ASSERT_TRUE(drag.begin(rest));
    drag.move(zv::Vec2(200, 200));
    EXPECT_TRUE(drag.end());
    EXPECT_EQ(bowl->getPosition(), rest);
    EXPECT_EQ(bowl->getLocalZOrder(), 2);
    EXPECT_EQ(layer->Drag_Type, 0);
    EXPECT_EQ(snaps, 1);
}

TEST_F(DragTest, ADraggableOnABoardWorksInTheBoardsCoordinates) {
    mech::setDraggable(mold, true);
    ASSERT_TRUE(drag.begin(moldRest + zv::Vec2(100, 50)));
    // The scene-layer point (230, 180) is (130, 130) on the board: within 50
    // of the target (100, 100), and the front follows.
    EXPECT_TRUE(drag.move(zv::Vec2(230, 180)));
    EXPECT_EQ(mold->getPosition(), zv::Vec2(130, 130));
    EXPECT_EQ(front->getPosition(), zv::Vec2(130, 130));
    EXPECT_EQ(drops, 1);
}

TEST_F(DragTest, ADraggableWithoutATargetIsOnlyDragged) {
    // A brush: it follows the finger anywhere, the corner of the screen included.
    zv::Sprite* brush = zv::Sprite::create("Candy_Botal_3.png");
    brush->setPosition(500, 300);
    layer->addChild(brush);
    drag.add({.type = 9, .node = brush, .rest = layout::Raw(500, 300)});
    ASSERT_TRUE(drag.begin(9, zv::Vec2(500, 300)));
    EXPECT_FALSE(drag.move(zv::Vec2(0, 0)));
    EXPECT_EQ(brush->getPosition(), zv::Vec2(0, 0));
    EXPECT_EQ(layer->Drag_Type, 9);
    EXPECT_TRUE(drag.end());
    EXPECT_EQ(brush->getPosition(), zv::Vec2(500, 300));
}

TEST_F(DragTest, AScreensOwnDropTestReplacesTheTestAtTheTarget) {
    // Held 200 above the finger's point: a drop when that point is within 20 of (300, 300).
    zv::Sprite* treat = zv::Sprite::create("Candy_Botal_3.png");
    treat->setPosition(zv::Vec2(500, 800));
    layer->addChild(treat);
    drag.add({.type = 7, .node = treat, .rest = layout::Raw(500, 800), .target = layout::Raw(500, 800),
              .dropTest = [](const zv::Vec2& at) { return std::abs(at.x - 300) < 20 && std::abs(at.y - 500) < 20; },
              .onDrop = [this] { ++drops; }});
    ASSERT_TRUE(drag.begin(7, zv::Vec2(500, 800)));
    EXPECT_FALSE(drag.move(zv::Vec2(500, 801))) << "the test at the target is not used";
    EXPECT_FALSE(drag.move(zv::Vec2(300, 525)));
    EXPECT_EQ(drops, 0);
    EXPECT_TRUE(drag.move(zv::Vec2(310, 490)));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(layer->Drag_Type, 0);
}

TEST_F(DragTest, ABowlMadeAnewTakesTheOldOnesPlace) {
    zv::Sprite* second = zv::Sprite::create("Candy_Botal_2.png");
    second->setPosition(zv::Vec2(100, 900));
    layer->addChild(second);
    drag.setNode(kBowl, second);
    EXPECT_FALSE(drag.begin(kBowl, rest));
    EXPECT_TRUE(drag.begin(kBowl, zv::Vec2(100, 900)));
}

}  // namespace
