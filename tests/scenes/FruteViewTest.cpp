// The fruit scene played on the virtual clock: entry, choosing and cutting
// (swipes per fruit, the knife rule), parking bowls, the three Next stages,
// pouring the bowls, the freeze timeline and leaving for the chocolate scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Store.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Layout.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/fruit/Frute_View.h"
#include "SceneHarness.h"
#include "tests/support/GameHarness.h"

namespace {

using K = Frute_View_Layout;
using zvtest::centreOf;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kEps = 2 * kFrame;

zv::Vec2 Lp(float x, float y) { return layout::L(x, y).point(); }
bool near(const zv::Vec2& a, const zv::Vec2& b, float tol = 0.01f) { return a.distance(b) <= tol; }
bool parked(const zv::Node* n) { return n->getPositionX() >= 9000.f && n->getPositionY() >= 9000.f; }

class FruteViewTest : public zvtest::GameTest {
protected:
    void SetUp() override { start(); }

    // Launches with no ads (no banner squash) and opens the scene with fruits
    // 1..10 all free unless `allFree` is false.
    void start(std::function<void()> beforeOpen = {}, bool allFree = true, int width = 640, int height = 1136) {
        zvtest::GameOptions options;
        options.ads = zvtest::kNoAds;
        options.width = width;
        options.height = height;
        launchGame(options);
        Which_Level = 1;
        Candy_1_flv = 3;
        if (allFree)
            for (int i = 1; i <= 10; ++i) {
                game.store().setBoolForKey("Frute_Ad_" + std::to_string(i), false);
                game.store().flush();
            }
        if (beforeOpen) beforeOpen();
        game.open(makeRecipeScene("Frute_View"));
        scene = game.layer<Frute_View>();
        ASSERT_NE(scene, nullptr);
    }

    void enter() { game.at(2.4); }
    zv::Sprite* knife() const { return scene->sprite("knife"); }
    zv::Sprite* line() const { return scene->sprite("cut line"); }
    zv::Sprite* next() const { return scene->nextButton(); }

    // Taps icon i in the panel (scrolled so that it is in the window, as a
    // child would drag it); returns the scene time of the tap.
    double choose(int i) {
        const ItemPanel& panel = scene->fruitPanel();
        const float x = panel.item(i)->getPositionX() - panel.item(i)->getContentSize().width;
        const float offset = std::clamp(-x, panel.endOffset().x, 0.f);
        panel.scrollView()->setContentOffset(zv::Vec2(offset, 0));
        game.tap(centreOf(panel.item(i)));
        return game.sceneTime();
    }

    // Advances frame by frame until `ready` holds (at most `limit` seconds).
    bool until(const std::function<bool()>& ready, double limit = 10.0) {
        for (int n = 0; n < int(limit * 60); ++n) {
            if (ready()) return true;
            game.frames(1);
        }
        return ready();
    }
    bool knifeReady() const { return !parked(knife()) && game.inputOn(); }

    // A swipe down from the knife (a few frames of moves), as a finger does it.
    void swipe(float depth = 30.f) {
        const zv::Vec2 p = centreOf(knife());
        game.down(p);
        game.frames(1);
        for (int k = 1; k <= 3; ++k) {
            game.move(p - zv::Vec2(0, depth * float(k) / 3.f));
            game.frames(1);
        }
        game.up(p - zv::Vec2(0, depth));
        game.frames(1);
    }

    // Cuts both fruits of the chosen kind; returns the swipes it took.
    int cutChoice() {
        const int before = Frute_Count();
        int swipes = 0;
        while (swipes < 20) {
            if (!until([&] { return knifeReady() || bowlParked(before); })) break;
            if (bowlParked(before)) break;
            swipe();
            ++swipes;
        }
        return swipes;
    }
    int Frute_Count() const { return scene->Frute_Count; }
    bool bowlParked(int count) const {
        return count > 0 && scene->sprite("bowl slot", count)->isVisible() && next()->isVisible();
    }
    // Chooses fruit i and cuts both; the clock ends with the bowl parked and touch on.
    void chooseAndCut(int i) {
        choose(i);
        cutChoice();
        ASSERT_TRUE(until([&] { return bowlParked(Frute_Count()) && game.inputOn(); }));
    }
    void pressNext() {
        ASSERT_TRUE(until([&] { return next()->isVisible() && game.inputOn(); }, 12.0));
        game.tap(centreOf(next()));
    }
    // Drags the pouring bowl, once it rests and touch is on, to `to`.
    void dragBowlTo(const zv::Vec2& to) {
        ASSERT_TRUE(until([&] {
            return scene->pouringBowl() && near(scene->pouringBowl()->getPosition(), Lp(K::kBowlX, K::kBowlY)) &&
                   game.inputOn();
        }));
        game.drag(centreOf(scene->pouringBowl()), to, 0.3);
    }
    // Picks the resting bowl up and puts it down at `at` in one move.
    void dropBowlAt(const zv::Vec2& at) {
        ASSERT_TRUE(until([&] {
            return scene->pouringBowl() && near(scene->pouringBowl()->getPosition(), Lp(K::kBowlX, K::kBowlY)) &&
                   game.inputOn();
        }));
        game.down(centreOf(scene->pouringBowl()));
        game.frames(1);
        game.move(at);
        game.frames(1);
        game.up(at);
        game.frames(1);
    }
    zv::Vec2 onMold() const { return Lp(K::kBowlDropX, K::kBowlDropY) + zv::Vec2(20, 20); }
    zv::Vec2 inFridge() const { return Lp(K::kCandyX, K::kCandyY) + zv::Vec2(20, 20); }

    Frute_View* scene = nullptr;
};

TEST_F(FruteViewTest, EntrySlidesThePanelDownAndOpensTouchAt2_2) {
    EXPECT_FALSE(game.inputOn());
    EXPECT_TRUE(near(scene->fruitPanel().panel()->getPosition(), Lp(K::kPanelX, K::kPanelAwayY)));
    EXPECT_TRUE(parked(knife()));
    EXPECT_TRUE(parked(line()));
    EXPECT_EQ(scene->sprite("mold")->getOpacity(), 254);
    EXPECT_FALSE(next()->isVisible());
    EXPECT_EQ(scene->sprite("mold fill")->getPictureName(), "Mode_Flv_3.png");
    game.at(1.0 - kEps);
    EXPECT_TRUE(near(scene->fruitPanel().panel()->getPosition(), Lp(K::kPanelX, K::kPanelAwayY)));
    game.at(1.5 + kEps);
    EXPECT_TRUE(near(scene->fruitPanel().panel()->getPosition(), Lp(K::kPanelX, K::kPanelY)));
    game.at(2.2 - kEps);
    EXPECT_FALSE(game.inputOn());
    game.at(2.2 + kEps);
    EXPECT_TRUE(game.inputOn());
    EXPECT_NEAR(scene->fruitPanel().scrollView()->getContentOffset().x, 0.f, 0.01);
}

TEST_F(FruteViewTest, ThePanelStandsOnEveryScreenWithItsIconsFromAPlainX50) {
    struct Screen {
        int w, h;
    };
    for (Screen d : {Screen{640, 1136}, Screen{1080, 2340}, Screen{1536, 2048}}) {
        SCOPED_TRACE(testing::Message() << d.w << "x" << d.h);
        game.stop();
        start({}, true, d.w, d.h);
        enter();
        const ItemPanel& panel = scene->fruitPanel();
        // Plain content units: the same on the tablet, where rx is 1.33.
        EXPECT_FLOAT_EQ(panel.item(1)->getPositionX(), 50.f);
        EXPECT_FLOAT_EQ(panel.item(2)->getPositionX(), 50.f + panel.item(1)->getContentSize().width + 40.f);
        const zv::Rect box = panel.panel()->getBoundingBox();
        const zv::Size visible = layout::visibleSize();
        EXPECT_GE(box.getMinX(), 0.f);
        EXPECT_LE(box.getMaxX(), visible.width);
        EXPECT_LE(box.getMaxY(), visible.height);
        // Icon 1 rests inside the scroll window, ready for a tap.
        EXPECT_TRUE(panel.windowContains(centreOf(panel.item(1))));
    }
}

TEST_F(FruteViewTest, AChoiceFillsTheNextSlotAndBringsTheSlicesToTheSeam) {
    game.stop();
    start([] { Candy_1_selected_Frute = {0, 7, 8, 9, 0}; });  // left by an earlier three-fruit play
    EXPECT_EQ(Candy_1_selected_Frute, (std::array<int, kMoldSlots>{0, 0, 0, 0, 0})) << "a visit starts empty";
    enter();
    const double t0 = choose(1);
    EXPECT_EQ(Candy_1_selected_Frute[1], 1);
    EXPECT_EQ(Candy_1_selected_Frute[2], 0) << "no fruit the child never chose";
    EXPECT_EQ(Candy_1_selected_Frute[3], 0);
    EXPECT_EQ(Frute_Count(), 1);
    EXPECT_EQ(zvtest::GameHarness::plays("Tap-Battal.mp3"), 1);
    EXPECT_EQ(scene->sprite("bowl slot", 1)->getPictureName(), "Dummy_Bowl_1.png");
    EXPECT_FALSE(scene->sprite("bowl slot", 1)->isVisible());
    EXPECT_FALSE(game.inputOn());

    game.at(t0, 1.0 + kEps);  // off screen; the slices start 1000 to the left
    EXPECT_GT(scene->fruitPanel().panel()->getPositionY(), 1136.f * layout::ry());
    ASSERT_NE(scene->slice(3), nullptr);
    EXPECT_EQ(scene->slice(1)->getPictureName(), "Frute_1_1.png");
    EXPECT_EQ(scene->slice(1)->getLocalZOrder(), 3);  // slice 1 on top
    EXPECT_EQ(scene->slice(3)->getLocalZOrder(), 1);
    EXPECT_TRUE(near(scene->slice(2)->getPosition(), Frute_View::slicePosition(1, 2) - zv::Vec2(1000, 0)));
    game.at(t0, 2.0 + kEps);
    for (int j = 1; j <= 3; ++j) EXPECT_TRUE(near(scene->slice(j)->getPosition(), Frute_View::slicePosition(1, j)));
    EXPECT_EQ(zvtest::GameHarness::plays("fold_1.mp3"), 3);

    // The line at the seam of slices 1 and 2 (height of slice 2) after 1.2 s,
    // the knife 50 up and right of it after 1.3 s, then touch.
    const float w1 = scene->slice(1)->getContentSize().width;
    const zv::Vec2 seam(Frute_View::slicePosition(1, 1).x + w1 / 2, Frute_View::slicePosition(1, 2).y);
    game.at(t0, 2.2 + kEps);
    EXPECT_TRUE(near(line()->getPosition(), seam));
    EXPECT_TRUE(parked(knife()));
    game.at(t0, 2.3 + kEps);
    EXPECT_TRUE(near(knife()->getPosition(), seam + zv::Vec2(50, 50)));
    EXPECT_TRUE(game.inputOn());
}

TEST_F(FruteViewTest, ASwipeStrokesTheKnifeAndTipsTheCutSliceAway) {
    enter();
    choose(2);
    ASSERT_TRUE(until([&] { return knifeReady(); }));
    zv::Sprite* left = scene->slice(1);
    const zv::Vec2 knifeAt = knife()->getPosition(), leftAt = left->getPosition();
    const int leftZ = left->getLocalZOrder();
    const zv::Vec2 p = centreOf(knife());
    game.down(p);
    game.frames(1);
    game.move(p - zv::Vec2(0, 11));
    game.frames(1);
    const double t0 = game.sceneTime() - kFrame;  // the move was taken in this frame
    game.up(p - zv::Vec2(0, 11));
    EXPECT_FALSE(game.inputOn());
    EXPECT_TRUE(parked(line()));
    EXPECT_EQ(knife()->getLocalZOrder(), scene->slice(2)->getLocalZOrder());
    EXPECT_EQ(scene->Drag_Type, 0);
    game.at(t0, 0.5 + kEps);
    EXPECT_EQ(zvtest::GameHarness::plays("cut.mp3"), 1);
    game.at(t0, 1.0 - kEps);
    EXPECT_FLOAT_EQ(left->getRotation(), 0.f);
    game.at(t0, 1.0 + kEps);
    EXPECT_NEAR(knife()->getPositionY(), knifeAt.y - left->getContentSize().height, 0.01);
    EXPECT_NEAR(knife()->getPositionX(), knifeAt.x, 0.01);  // straight down
    game.at(t0, 1.2 + kEps);
    EXPECT_FLOAT_EQ(left->getRotation(), -5.f);
    EXPECT_NEAR(left->getPositionX(), leftAt.x - 20.f * float(leftZ), 0.01);
    // Line_Funcion at 1.5 s arms the next seam; touch 0.2 s later.
    game.at(t0, 1.5 + kEps);
    EXPECT_EQ(scene->Cut_No(), 2);
    EXPECT_FALSE(game.inputOn());
    game.at(t0, 1.7 + kEps);
    EXPECT_TRUE(game.inputOn());
}

TEST_F(FruteViewTest, EachChoiceTakesTwiceItsCutsAndParksOneBowl) {
    struct Case {
        int fruit, swipes;
    };
    for (Case c : {Case{2, 6}, Case{3, 2}, Case{10, 2}, Case{1, 4}}) {
        SCOPED_TRACE(testing::Message() << "fruit " << c.fruit);
        game.stop();
        start();
        enter();
        choose(c.fruit);
        EXPECT_EQ(cutChoice(), c.swipes);
        EXPECT_EQ(zvtest::GameHarness::plays("cut.mp3"), c.swipes);
        EXPECT_TRUE(bowlParked(1));
        EXPECT_EQ(next()->getTag(), 10);
    }
}

TEST_F(FruteViewTest, AKnifeTouchWithoutASwipeLetsALaterDownwardMoveAnywhereCut) {
    enter();
    choose(3);
    ASSERT_TRUE(until([&] { return knifeReady(); }));
    game.tap(centreOf(knife()));  // touched, lifted without moving
    EXPECT_EQ(scene->Drag_Type, 100);
    game.frames(5);
    EXPECT_EQ(zvtest::GameHarness::plays("cut.mp3"), 0);
    // Far from the knife, sideways and up first: nothing; then down 11: the cut.
    const zv::Vec2 p = Lp(100, 300);
    game.down(p);
    game.frames(1);
    game.move(p + zv::Vec2(60, 0));
    game.frames(1);
    game.move(p + zv::Vec2(0, 40));
    game.frames(1);
    game.move(p - zv::Vec2(0, 10));  // exactly 10: not yet
    game.frames(1);
    EXPECT_EQ(scene->Drag_Type, 100);
    game.move(p - zv::Vec2(0, 10.5f));
    game.frames(1);
    game.up(p - zv::Vec2(0, 10.5f));
    EXPECT_EQ(scene->Drag_Type, 0);
    game.wait(0.6);
    EXPECT_EQ(zvtest::GameHarness::plays("cut.mp3"), 1);
}

TEST_F(FruteViewTest, TheSameFruitThreeTimesGetsThreeBowlsAndThePanelStaysAway) {
    enter();
    for (int k = 1; k <= 3; ++k) {
        chooseAndCut(1);
        EXPECT_EQ(scene->sprite("bowl slot", k)->getPictureName(), "Dummy_Bowl_1.png");
        if (k < 3) {
            // After a kind is parked the panel is back and another choice hides Next.
            EXPECT_TRUE(near(scene->fruitPanel().panel()->getPosition(), Lp(K::kPanelX, K::kPanelY)));
        }
    }
    EXPECT_EQ(Candy_1_selected_Frute[1], 1);
    EXPECT_EQ(Candy_1_selected_Frute[2], 1);
    EXPECT_EQ(Candy_1_selected_Frute[3], 1);
    game.wait(3);
    EXPECT_TRUE(near(scene->fruitPanel().panel()->getPosition(), Lp(K::kPanelX, K::kPanelAwayY)));
    // Where icon 1 stood when the panel was in: a tap chooses nothing.
    game.tap(Lp(K::kPanelX, K::kPanelY) - zv::Vec2(230, 0));
    game.frames(2);
    EXPECT_EQ(Frute_Count(), 3);
    EXPECT_TRUE(next()->isVisible());
}

TEST_F(FruteViewTest, OneFruitThenNextPoursOneBowlIntoRowOne) {
    enter();
    chooseAndCut(4);
    pressNext();
    EXPECT_EQ(next()->getTag(), 20);
    EXPECT_EQ(scene->Bowl_No, 1);
    game.wait(1.05);  // mold in, slots gone, bowl on its way
    EXPECT_TRUE(near(scene->sprite("mold")->getPosition(), Lp(K::kMoldX, K::kMoldY)));
    EXPECT_FALSE(scene->sprite("bowl slot", 1)->isVisible());
    ASSERT_NE(scene->pouringBowl(), nullptr);
    EXPECT_EQ(scene->bowlPiece(1)->getPictureName(), "Cut_Glass_Frute_4.png");

    dragBowlTo(onMold());
    EXPECT_EQ(zvtest::GameHarness::plays("Cucumber pick out.mp3"), 1);
    EXPECT_EQ(scene->pouringBowl()->getOpacity(), 254);
    game.wait(1.0);
    EXPECT_TRUE(next()->isVisible());  // 1 s after the drop
    game.wait(1.0);  // the last piece lands 1.8 s after the drop
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(scene->moldPiece(1, i)->isVisible()) << i;
        EXPECT_EQ(scene->moldPiece(1, i)->getPictureName(), "Cut_Glass_Frute_4.png");
        EXPECT_FALSE(scene->moldPiece(2, i)->isVisible()) << "row 2 stays empty";
        const frute_tables::Pt p = frute_tables::kMoldRows[0][i - 1];
        EXPECT_TRUE(near(scene->moldPiece(1, i)->getPosition(), layout::S(p.x, p.y).point())) << i;
    }
    EXPECT_EQ(zvtest::GameHarness::plays("fruit put in jar.mp3"), 4);
    game.wait(3);
    EXPECT_EQ(zvtest::GameHarness::plays("Cucumber pick out.mp3"), 1) << "no second bowl";
    EXPECT_LT(scene->pouringBowl()->getPositionX(), 0.f);
}

TEST_F(FruteViewTest, TwoBowlsPourOneAfterTheOtherAndEachLeavesAtItsDropHeight) {
    enter();
    chooseAndCut(3);
    chooseAndCut(5);
    pressNext();
    const zv::Vec2 drop = onMold() + zv::Vec2(0, 25);
    dropBowlAt(drop);
    zv::Sprite* first = scene->pouringBowl();
    first->retain();  // the next bowl replaces it 2 s after the drop
    game.wait(0.55);  // tilted behind the mold
    EXPECT_FLOAT_EQ(first->getRotation(), -45.f);
    EXPECT_EQ(first->getLocalZOrder(), scene->sprite("mold")->getLocalZOrder() - 1);
    game.wait(1.5);  // left at the height of the drop, not of its rest
    EXPECT_NEAR(first->getPositionY(), drop.y, 0.01);
    EXPECT_NEAR(first->getPositionX(), -500.f * layout::rx(), 0.01);
    EXPECT_FALSE(next()->isVisible());
    first->release();

    dragBowlTo(onMold());  // the second bowl, of fruit 5, into row 2
    EXPECT_EQ(scene->Bowl_No, 2);
    game.wait(2.0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(scene->moldPiece(1, i)->getPictureName(), "Cut_Glass_Frute_3.png");
        EXPECT_EQ(scene->moldPiece(2, i)->getPictureName(), "Cut_Glass_Frute_5.png");
        EXPECT_TRUE(scene->moldPiece(2, i)->isVisible());
    }
    EXPECT_TRUE(next()->isVisible());
}

TEST_F(FruteViewTest, ABowlOrTheMoldLetGoOffTargetSnapsBack) {
    enter();
    chooseAndCut(3);
    pressNext();
    dragBowlTo(Lp(150, 900));
    EXPECT_TRUE(near(scene->pouringBowl()->getPosition(), Lp(K::kBowlX, K::kBowlY)));
    EXPECT_EQ(scene->pouringBowl()->getLocalZOrder(), 2);
    EXPECT_EQ(scene->Drag_Type, 0);
    EXPECT_EQ(scene->pouringBowl()->getOpacity(), 255);  // it can be picked up again
    dragBowlTo(onMold());
    pressNext();  // tag 20: the fridge
    ASSERT_TRUE(until([&] { return scene->sprite("mold")->getOpacity() == 255 && game.inputOn(); }));
    game.drag(centreOf(scene->sprite("mold")), Lp(500, 300), 0.3);
    EXPECT_TRUE(near(scene->sprite("mold")->getPosition(), Lp(K::kMoldX, K::kMoldY)));
    EXPECT_EQ(scene->Drag_Type, 0);
    EXPECT_EQ(scene->sprite("mold")->getOpacity(), 255);
}

TEST_F(FruteViewTest, TheFridgeComesTheMoldFreezesAndTheCandyComesOutWithTheChosenRows) {
    game.stop();
    start([] { Candy_1_selected_Frute = {0, 0, 0, 6, 0}; });  // row 3 from an earlier play
    enter();
    chooseAndCut(7);
    chooseAndCut(8);
    pressNext();
    dragBowlTo(onMold());
    dragBowlTo(onMold());
    pressNext();  // tag 20
    const double t1 = game.sceneTime();
    EXPECT_EQ(next()->getTag(), 30);
    zv::Sprite* mold = scene->sprite("mold");
    zv::Sprite* door = scene->sprite("door");
    EXPECT_TRUE(scene->sprite("mold cap")->isVisible());
    game.at(t1, 0.5 + kEps);
    EXPECT_TRUE(near(scene->sprite("mold cap")->getPosition(), layout::S(114, 231).point()));
    game.at(t1, 1.5 + kEps);
    EXPECT_TRUE(near(scene->sprite("fridge")->getPosition(), Lp(K::kFridgeX, K::kFridgeY)));
    EXPECT_TRUE(near(door->getPosition(), layout::L(K::kFridgeX, K::kDoorY).plusD().point()));
    game.at(t1, 2.3 - kEps);
    EXPECT_EQ(mold->getOpacity(), 254) << "not draggable before the door is open";
    game.at(t1, 2.3 + kEps);
    EXPECT_NEAR(door->getScaleY(), 0.2f, 1e-4);
    EXPECT_EQ(mold->getOpacity(), 255);

    game.down(centreOf(mold));
    game.frames(1);
    game.move(inFridge());
    game.frames(1);
    const double t0 = game.sceneTime() - kFrame;  // dropped on that move
    game.up(inFridge());
    EXPECT_EQ(mold->getOpacity(), 254);
    EXPECT_EQ(mold->getLocalZOrder(), 4);
    EXPECT_NEAR(mold->getScaleX(), 0.3f, 1e-4);
    zv::Sprite* frost1 = scene->sprite("frost 1");
    zv::Sprite* frost2 = scene->sprite("frost 2");
    zv::Sprite* candy = scene->sprite("frozen candy");
    game.at(t0, 1.0 + kEps);
    EXPECT_NEAR(door->getScaleY(), 1.f, 1e-4);
    EXPECT_EQ(zvtest::GameHarness::plays("Microwave-.mp3"), 1);
    game.at(t0, 4.0 + kEps);
    EXPECT_EQ(frost1->getOpacity(), 255);
    EXPECT_LT(frost2->getOpacity(), 10);
    EXPECT_FALSE(candy->isVisible());
    game.at(t0, 6.7 + kEps);
    EXPECT_TRUE(candy->isVisible());
    EXPECT_NEAR(candy->getScaleX(), 0.3f, 1e-4);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(scene->frozenPiece(1, i)->getPictureName(), "Cut_Glass_Frute_7.png");
        EXPECT_EQ(scene->frozenPiece(2, i)->getPictureName(), "Cut_Glass_Frute_8.png");
        EXPECT_TRUE(scene->frozenPiece(2, i)->isVisible());
        EXPECT_FALSE(scene->frozenPiece(3, i)->isVisible()) << "only rows 1..Frute_Count";
    }
    EXPECT_EQ(scene->sprite("frozen flavour")->getPictureName(), "Mode_up_flv_3.png");
    game.at(t0, 7.0 + kEps);
    EXPECT_EQ(zvtest::GameHarness::plays("particle_sparkle.mp3", game.now() - 0.1), 1);
    EXPECT_TRUE(scene->completionParticle()->isActive());
    game.at(t0, 7.2 + kEps);
    EXPECT_TRUE(parked(mold));
    game.at(t0, 7.8 + kEps);
    EXPECT_EQ(frost1->getOpacity(), 0);
    EXPECT_EQ(frost2->getOpacity(), 0);
    game.at(t0, 8.5 + kEps);
    EXPECT_NEAR(door->getScaleY(), 0.f, 1e-4);
    game.at(t0, 9.0 - kEps);
    EXPECT_FALSE(next()->isVisible());
    game.at(t0, 9.0 + kEps);
    EXPECT_TRUE(next()->isVisible());
    game.at(t0, 9.2 + kEps);
    EXPECT_NEAR(candy->getScaleX(), 1.f, 1e-4);
    EXPECT_NEAR(candy->getRotation(), 0.f, 1e-3);  // one whole turn, twice

    // The third Next leaves for the chocolate scene 1.5 s later.
    game.tap(centreOf(next()));
    const double t2 = game.sceneTime();
    game.at(t2, 1.5 - kEps);
    EXPECT_FALSE(game.inFade());
    game.at(t2, 1.5 + 0.6);
    auto* arrived = game.layer<RecipeSceneLayer>();
    ASSERT_NE(arrived, nullptr);
    EXPECT_STREQ(arrived->frameRow().scene, "Coco_Layer");
}

// The panel waits above the screen while the fruit is cut and once the mold
// came; a touch on it there (an edge a tall screen shows, a script anywhere)
// belongs to no stage and chooses nothing.
TEST_F(FruteViewTest, AFruitTouchedWhileThePanelIsAwayChoosesNothing) {
    enter();
    choose(1);
    ASSERT_TRUE(until([&] { return game.inputOn(); }));
    game.wait(1.0);  // the panel is away
    const ItemPanel& panel = scene->fruitPanel();
    scenetest::TouchAnywhere::tap(scene, centreOf(panel.item(2)));
    game.wait(0.5);
    EXPECT_EQ(Frute_Count(), 1);
    EXPECT_EQ(Candy_1_selected_Frute[2], 0);
    cutChoice();
    ASSERT_TRUE(until([&] { return bowlParked(1) && game.inputOn(); }));
    pressNext();  // the mold comes; no more fruit
    ASSERT_TRUE(until([&] { return game.inputOn(); }));
    scenetest::TouchAnywhere::tap(scene, centreOf(panel.item(3)));
    game.wait(0.5);
    EXPECT_EQ(Frute_Count(), 1);
}

TEST_F(FruteViewTest, ALockedFruitOffersTheVideoAndStartsNothing) {
    game.freshDataDir();
    start({}, /*allFree*/ false);  // the first launch's daily relock locks the even fruits
    enter();
    ASSERT_TRUE(scene->fruitPanel().isLocked(2));
    choose(2);
    EXPECT_TRUE(isPoppupOpen);
    EXPECT_EQ(Frute_Count(), 0);
    EXPECT_EQ(Candy_1_selected_Frute[1], 0);
    game.wait(2);
    EXPECT_EQ(scene->slice(1), nullptr);
}

TEST_F(FruteViewTest, TheMoldAndTheFrozenCandyWearTheFlavourPoured) {
    for (int flavour : {1, 7, 12}) {
        game.stop();
        start([flavour] { Candy_1_flv = flavour; });
        EXPECT_EQ(scene->sprite("mold fill")->getPictureName(), "Mode_Flv_" + std::to_string(flavour) + ".png");
        EXPECT_EQ(scene->sprite("frozen flavour")->getPictureName(),
                  "Mode_up_flv_" + std::to_string(flavour) + ".png");
    }
}

}  // namespace
