// The painting scene on the virtual clock: the opening, the brush trail and
// its sound guard, stamps, the two tabs, and Next once both tabs were used.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <string>

#include "SceneHarness.h"
#include "engine/director/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Image.h"
#include "game/core/Globals.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/finishing/Drow_View.h"

namespace {

using scenetest::centreOf;
using scenetest::SceneHarness;
using K = Drow_View_Layout;
constexpr const char* kNoAds = "admob=none,unity=none,applovin=none,startapp=none";

class DrowViewTest : public ::testing::Test {
protected:
    void SetUp() override { launch(640, 1136); }

    void launch(int w, int h) {
        scenetest::HarnessOptions options;
        options.ads = kNoAds;
        options.width = w;
        options.height = h;
        options.draw = true;
        std::string error;
        ASSERT_TRUE(harness.start(options, error)) << error;
        Which_Level = 1;
        Candy_1_Chock_Int = 2;
        harness.open(makeRecipeScene("Drow_View"));
        scene = harness.layer<Drow_View>();
        ASSERT_NE(scene, nullptr);
        // Until the panel's picture is drawn its placeholder is 64 x 64; give the
        // tabs the window the real panel gives them.
        if (scene->panel()->isPlaceholder())
            for (int t = 1; t <= 2; ++t) scene->tab(t).scrollView()->setViewSize(zv::Size(560, 136));
    }

    // Taps icon j of the selected tab and lets the 0.5 s gate pass.
    void pick(int t, int j) {
        harness.tap(iconPoint(t, j));
        harness.wait(0.55);
    }
    // Switches to tab t and lets its row scroll home.
    void switchTo(int t) {
        harness.tap(tabPoint(t));
        harness.wait(2.1);
    }

    // The panel and tabs are in place and tab 1's row has scrolled home.
    void settle() { harness.wait(3.1); }

    // Saves a picture of the screen when ZV_SCENE_SHOTS names a folder.
    void shot(const std::string& name) {
        const char* dir = std::getenv("ZV_SCENE_SHOTS");
        if (!dir) return;
        std::string error;
        EXPECT_TRUE(harness.host().shot(std::string(dir) + "/drow-" + name + ".png", error)) << error;
    }

    zv::Vec2 treatPoint() const { return centreOf(scene->treat()); }
    zv::Vec2 iconPoint(int t, int j) const { return centreOf(scene->tab(t).item(j)); }
    zv::Vec2 tabPoint(int t) const { return centreOf(scene->tabButton(t)); }

    // Holds the treat and moves it through the points, one frame each, then lets go.
    void stroke(std::initializer_list<zv::Vec2> points) {
        harness.down(treatPoint());
        harness.frames(1);
        zv::Vec2 last;
        for (const zv::Vec2& p : points) {
            harness.move(p);
            harness.frames(1);
            last = p;
        }
        harness.up(last);
        harness.frames(1);
    }

    // The paint layer's pixel under a world point.
    const uint8_t* paintAt(zv::Image& image, const zv::Vec2& world) {
        EXPECT_TRUE(scene->paintLayer()->newImage(image));
        const zv::Vec2 p = scene->board()->convertToNodeSpace(world);
        return image.pixel(static_cast<int>(p.x), image.getHeight() - 1 - static_cast<int>(p.y));
    }

    SceneHarness harness;
    Drow_View* scene = nullptr;
};

TEST_F(DrowViewTest, OpeningSlidesThePanelAndTabsInWithTheGateOpen) {
    EXPECT_TRUE(harness.inputOn());
    EXPECT_FALSE(scene->nextButton()->isVisible());
    shot("opening");
    settle();
    EXPECT_EQ(scene->panel()->getPosition(), layout::L(312, 925).point());
    EXPECT_FLOAT_EQ(scene->tabButton(1)->getPositionY(), 100 * layout::ry());
    EXPECT_FLOAT_EQ(scene->tabButton(2)->getPositionY(), 100 * layout::ry());
    EXPECT_EQ(scene->tab(1).scrollView()->getPosition(), zv::Vec2(20, 18));
    EXPECT_EQ(scene->tab(1).scrollView()->getContentOffset(), zv::Vec2::ZERO);
    EXPECT_GT(scene->tab(2).scrollView()->getPositionY(), 1000.f);
    // The board mask's hole lies exactly over the board.
    const MaskSpriteNodes& mask = scene->boardMask();
    EXPECT_LT(centreOf(mask.shape).distance(centreOf(scene->board())), 0.01f);
    shot("settled");
}

TEST_F(DrowViewTest, OpensInEveryRecipeWithTheBrushInItsChocolate) {
    // Only recipe 1 comes here, but `open` may bring it up in any; a bad
    // chocolate number paints black rather than reading past the colour table.
    const int chocolates[] = {3, 10, 0, 42};
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(testing::Message() << "Which_Level " << level);
        harness.stop();
        scenetest::HarnessOptions options;
        options.ads = kNoAds;
        std::string error;
        ASSERT_TRUE(harness.start(options, error)) << error;
        Which_Level = level;
        Candy_1_Chock_Int = chocolates[level - 1];
        harness.open(makeRecipeScene("Drow_View"));
        scene = harness.layer<Drow_View>();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->paintDot()->getColor(), trailColour(chocolates[level - 1]));
        EXPECT_EQ(scene->coat()->getPictureName(), "Choko_Cream_" + std::to_string(chocolates[level - 1]) + ".png");
        EXPECT_EQ(scene->treat()->getPosition(), layout::L(562, 369).point());
    }
}

TEST_F(DrowViewTest, TheTrailShowsOnTheBoardOnly) {
    settle();
    // Strokes from the board's middle out over its left edge and its top right.
    const zv::Vec2 inside = layout::L(320, 460).point();
    const zv::Vec2 ends[] = {layout::L(40, 460).point(), layout::L(620, 560).point()};
    for (const zv::Vec2& outside : ends) {
        harness.down(treatPoint());
        harness.frames(1);
        for (int i = 0; i <= 20; ++i) {
            harness.move(inside + (outside - inside) * (float(i) / 20.f));
            harness.frames(1);
        }
        harness.up(outside);
        harness.frames(1);
    }
    const std::string file = (harness.dataDir() / "trail.png").string();
    std::string error;
    ASSERT_TRUE(harness.host().shot(file, error)) << error;
    zv::Image screen;
    ASSERT_TRUE(screen.initWithImageFile(file));
    auto isTrail = [&](const zv::Vec2& p) {
        const uint8_t* c = screen.pixel(int(p.x), screen.getHeight() - 1 - int(p.y));
        return std::abs(c[0] - color_Code[2][0]) < 8 && std::abs(c[1] - color_Code[2][1]) < 8 &&
               std::abs(c[2] - color_Code[2][2]) < 8;
    };
    const zv::Vec2 lift(0, 110);
    EXPECT_TRUE(isTrail(inside + lift));
    EXPECT_TRUE(isTrail(layout::L(200, 460).point() + lift));
    EXPECT_FALSE(isTrail(layout::L(60, 460).point() + lift)) << "beside the board the wall shows";
    EXPECT_FALSE(isTrail(layout::L(600, 555).point() + lift)) << "above the treat the wall shows";
}

TEST_F(DrowViewTest, BrushLeavesATrailInTheChocolateColour110UnitsAboveTheFinger) {
    settle();
    const zv::Vec2 a = layout::L(250, 450).point(), b = layout::L(400, 450).point();
    stroke({a, b});
    shot("trail");
    zv::Image image;
    const uint8_t* above = paintAt(image, (a + b) * 0.5f + zv::Vec2(0, 110));
    EXPECT_EQ(above[0], color_Code[2][0]);
    EXPECT_EQ(above[1], color_Code[2][1]);
    EXPECT_EQ(above[2], color_Code[2][2]);
    EXPECT_EQ(above[3], 255);
    EXPECT_EQ(paintAt(image, (a + b) * 0.5f)[3], 0) << "nothing under the finger itself";
    EXPECT_EQ(scene->treat()->getPosition(), layout::L(562, 369).point()) << "let go, the treat returns";
}

TEST(DrowViewStroke, DabsFollowTheMoveOnePerWholeUnit) {
    struct Case {
        zv::Vec2 last, now;
        size_t dabs;
    };
    const Case cases[] = {
        {{0, 0}, {2, 0}, 0},  // 2 units or less draws nothing
        {{0, 0}, {1.4f, 1.4f}, 0},
        {{0, 0}, {1.5f, 1.5f}, 2},  // 2.12 units
        {{0, 0}, {2.1f, 0}, 2},
        {{10, 10}, {10, 30}, 20},
        {{0, 0}, {30, 40}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.last.distance(c.now));
        const std::vector<zv::Vec2> dots = strokeDots(c.last, c.now, 110);
        EXPECT_EQ(dots.size(), c.dabs);
        if (dots.empty()) continue;
        EXPECT_EQ(dots.front(), c.last + zv::Vec2(0, 110));
        // One unit apart along the move; the new point itself waits for the next move.
        EXPECT_NEAR(dots[1].distance(dots[0]), 1.f, 1e-4);
        EXPECT_GT(dots.back().distance(c.now + zv::Vec2(0, 110)), 0.f);
        EXPECT_LT(dots.back().distance(c.now + zv::Vec2(0, 110)), 2.f);
    }
}

TEST(DrowViewStroke, TrailColourIsTheChocolatesRowAndABadNumberIsBlack) {
    EXPECT_EQ(trailColour(1), (zv::Color3B{71, 4, 2}));
    EXPECT_EQ(trailColour(10), (zv::Color3B{255, 211, 243}));
    EXPECT_EQ(trailColour(11), (zv::Color3B{0, 0, 0}));
    EXPECT_EQ(trailColour(-3), (zv::Color3B{0, 0, 0}));
    EXPECT_EQ(trailColour(99), (zv::Color3B{0, 0, 0}));
}

TEST_F(DrowViewTest, ShortMovesDrawNothingAndTheNextMoveMeasuresFromTheNewPoint) {
    settle();
    const zv::Vec2 a = layout::L(300, 450).point();
    harness.down(treatPoint());
    harness.frames(1);
    harness.move(a);
    harness.frames(1);
    const long long afterFirst = scene->dabsDrawn();
    harness.move(a + zv::Vec2(2, 0));
    harness.frames(1);
    EXPECT_EQ(scene->dabsDrawn(), afterFirst) << "a move of 2 units draws nothing";
    harness.move(a + zv::Vec2(3.5f, 0));
    harness.frames(1);
    EXPECT_EQ(scene->dabsDrawn(), afterFirst) << "1.5 units from the last point, not 3.5 from the first";
    harness.move(a + zv::Vec2(8.5f, 0));
    harness.frames(1);
    EXPECT_EQ(scene->dabsDrawn(), afterFirst + 5);
    harness.up(a + zv::Vec2(8.5f, 0));
}

TEST_F(DrowViewTest, BrushSoundPlaysAtMostOncePer1point1Seconds) {
    settle();
    const double t0 = harness.now();
    harness.down(treatPoint());
    harness.frames(1);
    // Keep brushing back and forth for 2.5 s.
    for (int i = 0; i < 150; ++i) {
        harness.move(layout::L(i % 2 ? 250.f : 350.f, 450).point());
        harness.frames(1);
    }
    harness.up(layout::L(300, 450).point());
    const double first = SceneHarness::firstPlay("Brush_Sound.mp3", t0);
    ASSERT_GE(first, 0);
    EXPECT_EQ(SceneHarness::plays("Brush_Sound.mp3"), 3);  // at 0, 1.1 and 2.2 s of brushing
    EXPECT_EQ(SceneHarness::plays("Brush_Sound.mp3", first + 1.09), 2);
    EXPECT_EQ(SceneHarness::firstPlay("Brush_Sound.mp3", first + 0.01) - first > 1.09, true);
}

TEST_F(DrowViewTest, StampsArePlacedOnlyInStampModeUntilTheTabOrTheTreatCancelsIt) {
    settle();
    const zv::Vec2 onBoard = layout::L(320, 600).point();
    harness.tap(onBoard);
    EXPECT_TRUE(scene->stamps().empty()) << "no stamp before a tab-2 pick";
    switchTo(2);
    pick(2, 3);
    EXPECT_TRUE(scene->Stamp_Mode);
    harness.tap(onBoard);
    harness.tap(onBoard + zv::Vec2(60, 0));
    ASSERT_EQ(scene->stamps().size(), 2u);
    EXPECT_EQ(scene->stamps()[0]->getPictureName(), "Drowing_Use_item_2_3.png");
    EXPECT_EQ(SceneHarness::plays("Color fill tap.mp3"), 2);
    harness.wait(0.6);
    EXPECT_FLOAT_EQ(scene->stamps()[0]->getScale(), 1.f);
    // Picking up the treat ends stamp mode.
    stroke({layout::L(300, 450).point()});
    EXPECT_FALSE(scene->Stamp_Mode);
    harness.tap(onBoard);
    EXPECT_EQ(scene->stamps().size(), 2u);
    // So does switching tabs.
    pick(2, 1);
    switchTo(1);
    EXPECT_FALSE(scene->Stamp_Mode);
    harness.tap(onBoard);
    EXPECT_EQ(scene->stamps().size(), 2u);
}

TEST_F(DrowViewTest, NextShowsOnlyOnceBothTabsHaveBeenUsed) {
    settle();
    for (int j = 1; j <= 4; ++j) pick(1, j);
    EXPECT_FALSE(scene->nextButton()->isVisible()) << "picks from one tab only";
    EXPECT_EQ(scene->board()->getPictureName(), "Color_Bg_4.png");
    switchTo(2);
    EXPECT_FALSE(scene->nextButton()->isVisible());
    pick(2, 2);
    EXPECT_TRUE(scene->nextButton()->isVisible());
    shot("next");
    // Next leaves for the decoration scene half a second after the press, with the button gone.
    harness.tap(centreOf(scene->nextButton()));
    EXPECT_FALSE(harness.inputOn());
    EXPECT_EQ(SceneHarness::plays("tap button.mp3"), 1);
    harness.wait(0.45);
    EXPECT_FALSE(scene->nextButton()->isVisible());
    harness.wait(1.2);
    auto* next = harness.layer<RecipeSceneLayer>();
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->frameRow().scene, "Decoration");
}

TEST_F(DrowViewTest, ANewBoardBackgroundKeepsTheTrail) {
    settle();
    const zv::Vec2 a = layout::L(250, 420).point(), b = layout::L(380, 420).point();
    stroke({a, b});
    zv::Image before;
    const uint8_t alphaBefore = paintAt(before, (a + b) * 0.5f + zv::Vec2(0, 110))[3];
    pick(1, 4);
    EXPECT_EQ(scene->board()->getPictureName(), "Color_Bg_4.png");
    EXPECT_EQ(SceneHarness::plays("particle_sparkle.mp3"), 1);
    zv::Image after;
    EXPECT_EQ(paintAt(after, (a + b) * 0.5f + zv::Vec2(0, 110))[3], alphaBefore);
    EXPECT_EQ(alphaBefore, 255);
    shot("new-board");
}

TEST_F(DrowViewTest, ReleasingTheTreatAnywhereReturnsIt) {
    settle();
    const zv::Vec2 rest = layout::L(562, 369).point();
    // On the board, beside it, and still over a panel icon (a release that is also a tap).
    for (const zv::Vec2& p : {layout::L(300, 500).point(), layout::L(40, 1000).point(), iconPoint(1, 2)}) {
        SCOPED_TRACE(testing::Message() << "released at " << p.x << "," << p.y);
        stroke({p});
        EXPECT_FALSE(scene->Brush_Down);
        EXPECT_EQ(scene->treat()->getPosition(), rest);
        harness.wait(0.6);
    }
    // A release is never a pick: the icon under the let-go treat is not chosen.
    EXPECT_EQ(scene->board()->getPictureName(), "Color_Bg_1.png");
    EXPECT_FALSE(scene->Tab_Used[0]);
    EXPECT_EQ(SceneHarness::plays("color tap.mp3"), 0);
}

// One finger paints: a second finger neither moves the brush nor draws a
// streak, nor puts the treat down; the painting finger goes on.
TEST_F(DrowViewTest, ASecondFingerDoesNotMoveTheBrush) {
    settle();
    const zv::Vec2 a = layout::L(250, 420).point();
    harness.down(treatPoint(), 0);
    harness.frames(1);
    harness.move(a, 0);
    harness.frames(1);
    const long long dabs = scene->dabsDrawn();
    const zv::Vec2 held = scene->treat()->getPosition();
    harness.down(layout::L(560, 800).point(), 1);
    harness.frames(1);
    harness.move(layout::L(80, 900).point(), 1);
    harness.frames(1);
    EXPECT_EQ(scene->treat()->getPosition(), held) << "the brush jumped to the second finger";
    EXPECT_EQ(scene->dabsDrawn(), dabs);
    harness.up(layout::L(80, 900).point(), 1);
    harness.frames(1);
    EXPECT_TRUE(scene->Brush_Down);
    const zv::Vec2 b = layout::L(300, 420).point();
    harness.move(b, 0);
    harness.frames(1);
    EXPECT_EQ(scene->treat()->getPosition(), scene->convertToNodeSpace(b));
    EXPECT_GT(scene->dabsDrawn(), dabs);
    harness.up(b, 0);
    harness.frames(1);
    EXPECT_FALSE(scene->Brush_Down);
}

// The hand blinks within a second when it is to be seen; where it is then.
bool handBlinks(SceneHarness& harness, Drow_View* scene, zv::Vec2& at) {
    zv::Sprite* hand = scene->hintHand();
    for (int n = 0; n < 70; ++n) {
        if (hand->isVisible() && hand->getPositionX() < 5000.f) {
            at = scene->convertToWorldSpace(hand->getPosition());
            return true;
        }
        harness.frames(1);
    }
    return false;
}

// The hand shows only where a tap works: after a stamp was picked and the
// child went back to tab 1, not on the board, where taps do nothing now.
TEST_F(DrowViewTest, TheHandLeavesTheBoardWhenTheStampIsGone) {
    settle();
    switchTo(2);
    pick(2, 3);
    zv::Vec2 at;
    ASSERT_TRUE(handBlinks(harness, scene, at));
    EXPECT_EQ(scene->hintHand()->getPosition(), layout::L(320, 568).point()) << "the stamp's place";
    switchTo(1);
    harness.wait(0.6);
    ASSERT_TRUE(handBlinks(harness, scene, at));
    EXPECT_FALSE(scene->board()->getBoundingBox().containsPoint(scene->convertToNodeSpace(at)))
        << "the hand still blinks on the board";
    harness.tap(at);
    EXPECT_TRUE(scene->Tab_Used[0]) << "a tap where the hand shows picks";
}

// A child who only paints is shown the tab still needed, step by step, until
// Next shows; each place the hand shows takes the tap.
TEST_F(DrowViewTest, AfterPaintingTheHandShowsTheTabStillNeeded) {
    settle();
    stroke({layout::L(250, 420).point(), layout::L(380, 420).point()});
    zv::Vec2 at;
    harness.wait(1.0);
    ASSERT_TRUE(handBlinks(harness, scene, at)) << "no cue after painting";
    shot("hand-on-tab-1-icon");
    harness.tap(at);  // an icon of tab 1
    EXPECT_TRUE(scene->Tab_Used[0]);
    harness.wait(1.0);
    ASSERT_TRUE(handBlinks(harness, scene, at));
    shot("hand-on-tab-2-button");
    harness.tap(at);  // tab 2's button
    EXPECT_EQ(scene->Tab_No, 2);
    harness.wait(2.0);
    ASSERT_TRUE(handBlinks(harness, scene, at));
    harness.tap(at);  // an icon of tab 2
    EXPECT_TRUE(scene->Tab_Used[1]);
    EXPECT_TRUE(scene->nextButton()->isVisible());
    shot("hand-after-tabs");
}

}  // namespace

// The same cue on a tablet.
class DrowViewOnTablet : public DrowViewTest {
protected:
    void SetUp() override { launch(1536, 2048); }
};

TEST_F(DrowViewOnTablet, AfterPaintingTheHandShowsTheTabStillNeeded) {
    settle();
    stroke({layout::L(250, 420).point(), layout::L(380, 420).point()});
    zv::Vec2 at;
    harness.wait(1.0);
    ASSERT_TRUE(handBlinks(harness, scene, at));
    shot("tablet-hand-on-tab-1-icon");
    harness.tap(at);
    EXPECT_TRUE(scene->Tab_Used[0]);
    harness.wait(1.0);
    ASSERT_TRUE(handBlinks(harness, scene, at));
    shot("tablet-hand-on-tab-2-button");
    harness.tap(at);
    EXPECT_EQ(scene->Tab_No, 2);
}
