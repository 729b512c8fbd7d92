// Drag to a target with a drop rectangle instead of a drop point, and a snap
// back that glides: the kitchen's tools drop onto 100 × 100 rectangles and
// glide back to their shelves over half a second.

#include <gtest/gtest.h>

#include "MechFixture.h"
#include "engine/scene/Sprite.h"
#include "game/core/mechanics/Drag.h"

namespace {

constexpr int kLid = 1;

class DragRectTest : public mechtest::MechTest {
  protected:
    void SetUp() override {
        MechTest::SetUp();
        open([this](mechtest::FixtureLayer& l) {
            lid = zv::Sprite::create("Candy_1_cap.png");
            lid->setPosition(rest);
            l.addChild(lid);
        });
        drag = mech::DragControl(layer->Drag_Type, layer);
        drag.add({.type = kLid,
                  .node = lid,
                  .rest = layout::Raw(rest.x, rest.y),
                  .needsOpacityFlag = false,
                  .onDrop = [this] { ++drops; },
                  .dropRect = zv::Rect(350, 442, 100, 100),
                  .snapTime = 0.5f});
    }

    const zv::Vec2 rest{528, 621};
    mech::DragControl drag;
    zv::Sprite* lid = nullptr;
    int drops = 0;
};

TEST_F(DragRectTest, TheSquareAtTheTouchMustOverlapTheRectangle) {
    struct Case {
        zv::Vec2 touch;
        bool drops;
    };
    // The 50 × 50 square from the touch reaches 50 right and up: (300, 392) just touches the
    // corner.
    const Case cases[] = {{{400, 490}, true},  {{300, 392}, true}, {{299, 490}, false},
                          {{451, 490}, false}, {{400, 541}, true}, {{400, 543}, false}};
    for (const Case& c : cases) {
        drops = 0;
        lid->setPosition(rest);
        ASSERT_TRUE(drag.begin(kLid, rest));
        EXPECT_EQ(drag.move(c.touch), c.drops) << c.touch.x << ", " << c.touch.y;
        EXPECT_EQ(drops, c.drops ? 1 : 0);
        if (!c.drops) drag.end();
        h.wait(0.6);
    }
}

TEST_F(DragRectTest, ALetGoGlidesBackOverItsSnapTime) {
    ASSERT_TRUE(drag.begin(kLid, rest));
    drag.move(zv::Vec2(100, 100));
    mark();
    EXPECT_TRUE(drag.end());
    EXPECT_EQ(layer->Drag_Type, 0);
    EXPECT_EQ(lid->getPosition(), zv::Vec2(100, 100));  // not there at once
    at(0.25);
    EXPECT_GT(lid->getPositionX(), 100.f);
    EXPECT_LT(lid->getPositionX(), rest.x);
    at(0.55);
    EXPECT_EQ(lid->getPosition(), rest);
}

TEST_F(DragRectTest, TakenAgainWhileItGlidesBackItStaysUnderTheFinger) {
    ASSERT_TRUE(drag.begin(kLid, rest));
    drag.move(zv::Vec2(100, 100));
    drag.end();
    mark();
    at(0.2);
    ASSERT_TRUE(drag.begin(kLid, lid->getPosition()));
    drag.move(zv::Vec2(150, 150));
    at(0.4);
    EXPECT_EQ(lid->getPosition(), zv::Vec2(150, 150));
}

}  // namespace
