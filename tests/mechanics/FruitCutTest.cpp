// The cutting mechanic on the fixture scene: the slices' entry, the swipe
// rule (only down by more than 10 points cuts), the knife stroke and the
// falling slice, the next seam, the second fruit, and the carrot's and the
// lemon's differences from the fruit.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MechFixture.h"
#include "engine/scene/Sprite.h"
#include "game/core/mechanics/Layout.h"
#include "game/core/mechanics/FruitCut.h"

namespace {

using scenetest::SceneHarness;

// Three slices of 110 x 200 (the fixture's bottle pictures stand in).
constexpr mech::CutConfig kCut{.slicePicture = "Candy_Botal_%d.png", .pictureHasKind = false};
const std::vector<zv::Vec2> kHomes{{216, 646}, {284, 647}, {352, 652}};

class FruitCutTest : public mechtest::MechTest {
protected:
    void build(const mech::CutConfig& config, const std::vector<zv::Vec2>& homes = kHomes) {
        open([&](mechtest::FixtureLayer& l) {
            knife = zv::Sprite::create("Next_btn.png");
            line = zv::Sprite::create("Candy_1_cap.png");
            layout::park(line);
            layout::park(knife);
            l.addChild(line, 10);
            l.addChild(knife, 10);
        });
        cuts = finished = 0;
        cutter = std::make_unique<mech::FruitCutter>(*layer, config, layer->Drag_Type, layer, knife, line);
        cutter->onCut = [this](int) { ++cuts; };
        cutter->onFinished = [this] { ++finished; };
        layer->began = [this](const TouchPoint& t) { cutter->touchBegan(t.layer); };
        layer->moved = [this](const TouchPoint& t) { cutter->touchMoved(t.layer); };
        cutter->choose(1, homes);
    }

    // Lays the fruit out and waits until the knife is armed (1.3 s).
    void armed() {
        cutter->Frute_Positon();
        mark();
        at(1.3);
    }

    zv::Vec2 knifeAt() const { return screen(knife->getPosition()); }

    // A touch that begins at `from` and moves by `by` (in a few steps), then lifts.
    void stroke(const zv::Vec2& from, const zv::Vec2& by) {
        h.down(from);
        h.frames(1);
        for (int i = 1; i <= 4; ++i) {
            h.move(from + by * (float(i) / 4.f));
            h.frames(1);
        }
        h.up(from + by);
        h.frames(1);
    }

    std::unique_ptr<mech::FruitCutter> cutter;
    zv::Sprite* knife = nullptr;
    zv::Sprite* line = nullptr;
    int cuts = 0, finished = 0;
};

TEST_F(FruitCutTest, SlicesSlideInThenTheLineAndTheKnifeAreArmed) {
    build(kCut);
    layer->set_touch_off();
    cutter->Frute_Positon();
    mark();
    ASSERT_EQ(cutter->sliceCount(), 3);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(cutter->slice(j)->getPosition(), kHomes[size_t(j - 1)] - zv::Vec2(1000, 0)) << j;
        EXPECT_EQ(cutter->slice(j)->getLocalZOrder(), 4 - j) << j;  // slice 1 on top
    }
    EXPECT_EQ(cutter->Cut_No, 1);
    EXPECT_EQ(knife->getLocalZOrder(), 10);

    at(0.5 + mechtest::kFrame);
    EXPECT_EQ(SceneHarness::plays("fold_1.mp3"), 3);
    at(1.0 + mechtest::kFrame);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(cutter->slice(j)->getPosition(), kHomes[size_t(j - 1)]);

    // The seam: right edge of slice 1 at the height of slice 2.
    const zv::Vec2 seam(216 + 55, 647);
    EXPECT_EQ(cutter->cutPoint(), seam);
    at(1.2 - mechtest::kFrame);
    EXPECT_GT(line->getPositionX(), 8999);
    at(1.2);
    EXPECT_EQ(line->getPosition(), seam);
    EXPECT_GT(knife->getPositionX(), 8999);
    EXPECT_FALSE(h.inputOn());
    at(1.3);
    EXPECT_EQ(knife->getPosition(), seam + zv::Vec2(50, 50));
    EXPECT_TRUE(h.inputOn());
}

TEST_F(FruitCutTest, OnlyADownwardSwipeOfMoreThanTenPointsCuts) {
    struct Case {
        const char* what;
        zv::Vec2 by;
        bool cuts;
    } cases[] = {
        {"down 11", {0, -11}, true},
        {"down and sideways", {-40, -30}, true},
        {"down 10", {0, -10}, false},
        {"up", {0, 80}, false},
        {"sideways", {150, 0}, false},
        {"sideways, a little down", {150, -9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(kCut);
        armed();
        stroke(knifeAt(), c.by);
        EXPECT_EQ(cuts, c.cuts ? 1 : 0);
        EXPECT_EQ(layer->Drag_Type, c.cuts ? 0 : mech::kKnifeDrag);
        EXPECT_EQ(h.inputOn(), !c.cuts);  // a cut closes the gate
    }
}

TEST_F(FruitCutTest, AKnifeTouchWithoutASwipeLetsALaterDownwardMoveCut) {
    build(kCut);
    armed();
    h.tap(knifeAt());
    h.frames(1);
    EXPECT_EQ(layer->Drag_Type, mech::kKnifeDrag);
    EXPECT_EQ(cuts, 0);
    // A touch far from the knife that moves down still cuts.
    stroke(zv::Vec2(100, 300), zv::Vec2(0, -20));
    EXPECT_EQ(cuts, 1);
    // A touch that never began on the knife does nothing once it has cut.
    stroke(zv::Vec2(100, 300), zv::Vec2(0, -20));
    EXPECT_EQ(cuts, 1);
}

TEST_F(FruitCutTest, TheStrokeTheFallingSliceAndTheNextSeam) {
    build(kCut);
    armed();
    const zv::Vec2 knifeRest = knife->getPosition();
    h.down(knifeAt());
    h.frames(1);
    h.move(knifeAt() - zv::Vec2(0, 20));  // the cut, at t = 0
    mark();
    h.frames(1);
    ASSERT_EQ(cuts, 1);
    EXPECT_GT(line->getPositionX(), 8999);          // the line is parked at once
    EXPECT_EQ(knife->getLocalZOrder(), 2);            // between slice 1 and slice 2
    h.up(knifeAt());

    at(0.5 + mechtest::kFrame);
    EXPECT_EQ(SceneHarness::plays("cut.mp3"), 1);
    at(1.0);
    EXPECT_NEAR(knife->getPositionY(), knifeRest.y - 200, 1e-3);  // the height of slice 1
    EXPECT_FLOAT_EQ(cutter->slice(1)->getRotation(), 0.f);
    at(1.2 + mechtest::kFrame);
    EXPECT_FLOAT_EQ(cutter->slice(1)->getRotation(), -5.f);
    EXPECT_EQ(cutter->slice(1)->getPosition(), kHomes[0] - zv::Vec2(20 * 3, 0));  // 20 × its z
    EXPECT_FALSE(h.inputOn());

    at(1.5);  // Line_Funcion: the second seam
    const zv::Vec2 seam2(284 + 55, 652);
    EXPECT_EQ(cutter->Cut_No, 2);
    EXPECT_EQ(line->getPosition(), seam2);
    EXPECT_EQ(knife->getPosition(), seam2 + zv::Vec2(50, 50));
    EXPECT_EQ(knife->getLocalZOrder(), 1);
    EXPECT_FALSE(h.inputOn());
    at(1.7);
    EXPECT_TRUE(h.inputOn());
}

TEST_F(FruitCutTest, EachChoiceCutsTwoFruitsThenFinishes) {
    build(kCut);
    armed();
    // Held here so they can be looked at once the mechanic has let them go.
    std::vector<zv::RefPtr<zv::Sprite>> firstSlices{cutter->slice(1), cutter->slice(2), cutter->slice(3)};
    for (int pass = 0; pass < 2; ++pass) {
        for (int seam = 1; seam <= 2; ++seam) {
            stroke(knifeAt(), zv::Vec2(0, -30));
            h.wait(1.7);  // Line_Funcion and the gate
        }
        if (pass == 0) {
            EXPECT_EQ(cutter->Cut_Pass, 1);
            EXPECT_EQ(finished, 0);
            EXPECT_GT(knife->getPositionX(), 8999);  // parked while the slices slide out
            h.wait(1.5);                              // the second Frute_Positon, 1.5 s after the last cut
            EXPECT_EQ(cutter->Cut_No, 1);
            h.wait(1.3);
        }
    }
    EXPECT_EQ(cuts, 4);
    EXPECT_EQ(finished, 1);
    // The first fruit's slices were replaced; the second's slide out to x + 1000.
    for (const auto& s : firstSlices) EXPECT_EQ(s->getParent(), nullptr);
    h.wait(1.5);
    EXPECT_EQ(cutter->slice(3)->getPosition(), kHomes[2] + zv::Vec2(1000, 0));
}

TEST_F(FruitCutTest, TheCarrotKeepsItsOldPiecesAndTheLemonCutsOnce) {
    build({.slicePicture = "Candy_Botal_%d.png", .pictureHasKind = false, .removeOldSlices = false});
    armed();
    zv::Sprite* oldPiece = cutter->slice(1);
    cutter->Frute_Positon();
    EXPECT_EQ(oldPiece->getParent(), layer);  // left where it was
    EXPECT_NE(cutter->slice(1), oldPiece);

    // The lemon: four slices at z 3, 2, 1, 0; one lemon per choice.
    const std::vector<zv::Vec2> lemon{{200, 600}, {260, 600}, {320, 600}, {380, 600}};
    build({.slicePicture = "Candy_Botal_%d.png", .pictureHasKind = false, .zTop = 3, .fruitsPerChoice = 1}, lemon);
    armed();
    EXPECT_EQ(cutter->slice(1)->getLocalZOrder(), 3);
    EXPECT_EQ(cutter->slice(4)->getLocalZOrder(), 0);
    for (int seam = 1; seam <= 3; ++seam) {
        stroke(knifeAt(), zv::Vec2(0, -30));
        h.wait(1.7);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(cutter->slice(1)->getRotation(), -5.f);
    // Slice 1 fell 60 to the left, then slid out with the rest.
    h.wait(1.5);
    EXPECT_EQ(cutter->slice(1)->getPosition(), lemon[0] + zv::Vec2(1000, 0));
}

}  // namespace
