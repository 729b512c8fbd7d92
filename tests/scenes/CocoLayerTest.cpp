// The chocolate scene played on the virtual clock: the choice (and a locked
// chocolate bought with a video), the three taps, stirring (stopped early and
// finished), the bowl, the dip with its coat, and the second Next that saves
// the treat picture and goes on by Which_Level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SceneHarness.h"
#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/Store.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Layout.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/finishing/Coco_Layer.h"
#include "game/scenes/finishing/Coco_Layer_Treat.h"

namespace {

using scenetest::centreOf;
using scenetest::SceneHarness;
using K = Coco_Layer_Layout;
// Names every ad network with "none", so a test that uses the default has no ads. The locked
// chocolate test passes an empty string instead, because it needs a video that fills and rewards.
constexpr const char* kNoAds = "admob=none,unity=none,applovin=none,startapp=none";

// Compares the node's own position, which is relative to its parent, so the expected point has to
// be in the parent's coordinates and not on the screen. The small tolerance absorbs float rounding
// from the layout scaling.
void expectAt(const zv::Node* node, const zv::Vec2& p, const char* what) {
    EXPECT_NEAR(node->getPositionX(), p.x, 0.01) << what;
    EXPECT_NEAR(node->getPositionY(), p.y, 0.01) << what;
}

// The node and all it holds, as a box on the screen.
struct Box {
    // The box starts inside out, so the first point added sets all four sides. A box that never
    // gets a point stays inside out and has no meaningful edges.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(const zv::Vec2& p) { x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y); }
    float midX() const { return (x0 + x1) * 0.5f; }
    float midY() const { return (y0 + y1) * 0.5f; }
};
// Grows the box by this node and then, recursively, by its children. Nothing looks at visibility
// or opacity, so hidden children widen the box too. The node must have a parent.
void addToBox(const zv::Node* node, Box& box) {
    const zv::Rect r = node->getBoundingBox();
    // The bounding box is in the parent's space, so it is the parent that converts it. All four
    // corners are converted because a turned ancestor can make any of them the outermost one: the
    // treat ends its dip turned by 180 degrees in recipe 3.
    for (const zv::Vec2 corner : {zv::Vec2(r.getMinX(), r.getMinY()), zv::Vec2(r.getMaxX(), r.getMaxY()),
                                  zv::Vec2(r.getMinX(), r.getMaxY()), zv::Vec2(r.getMaxX(), r.getMinY())})
        box.add(node->getParent()->convertToWorldSpace(corner));
    for (const zv::Node* child : node->getChildren()) addToBox(child, box);
}
Box screenBox(const zv::Node* node) {
    Box box;
    addToBox(node, box);
    return box;
}

// Looks only at the direct children of the running scene and returns the name in the first recipe
// layer's frame row, or an empty string when there is none. The tests ask for it once the fade to
// the next scene is over.
std::string sceneName(const SceneHarness& h) {
    zv::Scene* running = h.runningScene();
    for (zv::Node* child : running->getChildren())
        if (auto* layer = dynamic_cast<RecipeSceneLayer*>(child)) return layer->frameRow().scene;
    return "";
}

// The helpers form a chain that follows the play: open, choose, breakBar, stir, then dropTreat,
// with readyForBowl covering choose to stir. Each one takes the scene as the previous one left it,
// and their waits are tuned to the times at which the input gate opens again, so a changed
// animation length in the scene has to be matched here.
class CocoLayerTest : public ::testing::Test {
protected:
    // Nothing is started here, because each test picks its own level, ads and drawing. Until open
    // has run, scene is null.
    void SetUp() override {}

    // Launches on a fresh folder (first launch: even chocolates locked) and
    // opens the scene with the globals the earlier scenes left.
    void open(int whichLevel, const std::string& ads = kNoAds, bool draw = false, int w = 640, int h = 1136) {
        scenetest::HarnessOptions options;
        options.ads = ads;
        options.draw = draw;
        options.width = w;
        options.height = h;
        std::string error;
        ASSERT_TRUE(harness.start(options, error)) << error;
        // The globals have to be in place before the scene is made, since its pictures follow from
        // them. Shape 4 for recipe 2 and shape 2 for recipe 3 are the values behind the coat names
        // expected further down.
        Which_Level = whichLevel;
        Candy_1_flv = 3;
        Candy_1_selected_Frute = {0, 2, 5, 0, 0};
        Candy_2_Shape = 4;
        Candy_3_Shape = 2;
        harness.open(makeRecipeScene("Coco_Layer"));
        scene = harness.layer<Coco_Layer>();
        ASSERT_NE(scene, nullptr);
    }

    // Taps chocolate i as a player would, after scrolling it into the panel's
    // window (so it works whatever the panel picture's size).
    void tapChocolate(int i) {
        const ItemPanel& panel = scene->chocolatePanel();
        zv::ScrollView* view = panel.scrollView();
        const float windowMiddle = view->getViewSize().width * 0.5f;
        // Shifts the content so that the item lands in the middle of the window: an item at x 500
        // in a window 400 wide needs the offset 200 - 500 = -300. The tap point is worked out
        // after this, from where the item then stands.
        view->setContentOffset(zv::Vec2(windowMiddle - panel.item(i)->getPositionX(), 0));
        harness.tap(centreOf(panel.item(i)));
    }

    // Past the opening gate, chocolate i chosen, the bar in place.
    void choose(int i) {
        // The gate is still closed at 1.55 and open by 2.25, so 2.3 is just after it. After the
        // tap, the panel is gone and input is back by 1.05, which the 1.1 below covers.
        harness.at(2.3);
        tapChocolate(i);
        harness.wait(1.1);
    }

    // Three taps on the bar, each after the gate opened again; returns the
    // scene time of the third.
    double breakBar() {
        double third = 0;
        for (int k = 0; k < 3; ++k) {
            // Read before the tap, so the result can serve as the base for later harness.at
            // checks. The 1.3 wait is needed because the gate opens between 1.15 and 1.25 after a
            // tap, and an earlier tap would be swallowed.
            third = harness.sceneTime();
            harness.tap(centreOf(scene->bar()));
            harness.wait(1.3);
        }
        return third;
    }

    // A touch that keeps the spoon's tip over the pot and in its mouth.
    zv::Vec2 overPot() const { return layout::L(380, 460); }
    // Far enough above the pot that the spoon follows the finger without stirring.
    zv::Vec2 abovePot() const { return layout::L(380, 700); }

    // Down on the spoon and `n` moves over the pot (no lift).
    void stir(int n) {
        // The finger stays down on return, so the caller has to lift it. Progress goes by the
        // number of moves and not by their length: the early stop test also finishes with moves to
        // one fixed point.
        harness.down(centreOf(scene->spoon()));
        for (int i = 0; i < n; ++i) harness.move(overPot() + zv::Vec2(float(i % 2), 0));
    }

    // Chosen, broken and stirred to the end (Next with tag 10 shown).
    void readyForBowl(int chocolate = 3) {
        choose(chocolate);
        breakBar();
        // Together with the 1.3 at the end of breakBar this makes 2.3 after the third tap. The
        // spoon arrives by 2.05, and before that the finger would miss it.
        harness.wait(1.0);  // the spoon is in
        stir(754);
        harness.up(overPot());
    }

    // The bowl brought in and the treat dropped into it; returns the drop's scene time.
    double dropTreat() {
        // Expects Next to be showing, as readyForBowl leaves it. The 1.6 after the tap is for the
        // bowl, which is in place only by 1.55, later than the gate opens. The drop happens during
        // the move, while the finger is still down, so callers lift it themselves.
        harness.wait(0.5);
        harness.tap(centreOf(scene->nextButton()));
        harness.wait(1.6);
        harness.down(scene->treat()->getPosition());
        const zv::Vec2 bowl = scene->bowl()->getPosition();
        harness.move(bowl + zv::Vec2(5, 200 * layout::ry() + 5));
        return harness.sceneTime();
    }

    SceneHarness harness;
    // A plain pointer into the running scene, fetched again after each opening. It must not be
    // used once the harness is stopped or another scene has taken over.
    Coco_Layer* scene = nullptr;
};

TEST_F(CocoLayerTest, PanelSlidesInAndTheGateCoversItsOpeningScroll) {
    open(1);
    EXPECT_FALSE(harness.inputOn());
    expectAt(scene->chocolatePanel().panel(), layout::L(312, 1500), "panel away");
    // The panel has arrived by now, but its opening scroll is still going, so input has to stay
    // off until that ends too.
    harness.at(1.55);
    expectAt(scene->chocolatePanel().panel(), layout::L(312, 925), "panel in");
    EXPECT_FALSE(harness.inputOn());
    harness.at(2.25);
    EXPECT_TRUE(harness.inputOn());
    // Badges follow the first launch's relock: even chocolates are locked.
    EXPECT_FALSE(scene->chocolatePanel().isLocked(1));
    EXPECT_TRUE(scene->chocolatePanel().isLocked(2));
    // Its x of 1500 is well past the right edge of the layout; the treat comes in only when Next
    // brings the bowl.
    expectAt(scene->treat(), layout::L(1500, 856), "treat waiting off screen");
}

TEST_F(CocoLayerTest, ChoosingAChocolateDressesTheBarPotAndCoatOfEachRecipe) {
    struct Case {
        int level;
        const char* coat;
    };
    // The coat name is put together from level, shape and chocolate: recipe 2 with shape 4 and
    // chocolate 3 gives level_2_4_3, and recipe 3 with shape 2 gives level_3_2_3. Levels 1 and 4
    // use the chocolate alone.
    for (const Case c : {Case{1, "Choko_Cream_3.png"}, Case{2, "Choko_Cream_level_2_4_3.png"},
                         Case{3, "Choko_Cream_level_3_2_3.png"}, Case{4, "Choko_Cream_3.png"}}) {
        SCOPED_TRACE(c.level);
        // This also runs on the first pass, before anything was started, so stopping an idle
        // harness has to be harmless.
        harness.stop();
        open(c.level);
        harness.at(2.3);
        tapChocolate(3);
        EXPECT_EQ(Candy_1_Chock_Int, 3);
        // Expecting exactly one play on every pass relies on the counts starting again from zero
        // with each start.
        EXPECT_EQ(SceneHarness::plays("tap2.mp3"), 1);
        EXPECT_EQ(scene->bar()->getPictureName(), "chock_Stick_3_3.png");
        EXPECT_EQ(scene->potLayer(5)->getPictureName(), "Pot_Chock_3_5.png");
        EXPECT_EQ(scene->coat()->getPictureName(), c.coat);
        // The coat gets its picture now but stays invisible until the dip fades it in.
        EXPECT_EQ(scene->coat()->getOpacity(), 0);
        EXPECT_FALSE(harness.inputOn());
        harness.wait(0.55);
        expectAt(scene->bar(), layout::L(320, 653), "bar");
        harness.wait(0.5);
        expectAt(scene->chocolatePanel().panel(), layout::L(312, 1500), "panel gone");
        EXPECT_TRUE(harness.inputOn());
    }
}

// After the choice the panel waits above the screen: a touch on it there
// belongs to no stage and changes nothing (a chocolate swapped mid-dip).
TEST_F(CocoLayerTest, TheChocolatePanelAwayTakesNoTouch) {
    open(1);
    choose(3);
    harness.wait(1.0);  // the panel is gone
    for (int i : {1, 5, 7}) {  // free ones (even ones are locked at a first launch)
        scenetest::TouchAnywhere::tap(scene, centreOf(scene->chocolatePanel().item(i)));
        harness.wait(0.1);
    }
    EXPECT_EQ(Candy_1_Chock_Int, 3);
    EXPECT_EQ(scene->bar()->getPictureName(), "chock_Stick_3_3.png");
    EXPECT_EQ(SceneHarness::plays("tap2.mp3"), 1);
}

TEST_F(CocoLayerTest, AScrollInThePanelPicksNothing) {
    open(1);
    harness.at(2.3);
    const ItemPanel& panel = scene->chocolatePanel();
    panel.scrollView()->setContentOffset(
        zv::Vec2(panel.scrollView()->getViewSize().width * 0.5f - panel.item(3)->getPositionX(), 0));
    // The touch is sent by hand because tapChocolate would not move between down and up. Ten
    // points of movement are enough to make it a scroll, and the choice then keeps the value 1 it
    // had.
    const zv::Vec2 p = centreOf(panel.item(3));
    harness.down(p);
    harness.move(p + zv::Vec2(10, 0));
    harness.up(p + zv::Vec2(10, 0));
    EXPECT_EQ(Candy_1_Chock_Int, 1);
    EXPECT_EQ(SceneHarness::plays("tap2.mp3"), 0);
    EXPECT_EQ(scene->bar()->getPictureName(), "chock_Stick_1_3.png");
}

TEST_F(CocoLayerTest, ALockedChocolateIsBoughtWithAVideoAndThenPickedByTheNextTap) {
    open(1, "");  // every network fills: AdMob shows and rewards
    harness.at(2.3);
    tapChocolate(2);
    EXPECT_TRUE(isPoppupOpen);
    EXPECT_EQ(scene->locks().pendingItem(), 2);
    EXPECT_EQ(Candy_1_Chock_Int, 1) << "a locked chocolate is not chosen";
    EXPECT_EQ(scene->bar()->getPictureName(), "chock_Stick_1_3.png");
    EXPECT_EQ(SceneHarness::plays("tap2.mp3"), 0);

    harness.wait(0.6);
    // Watching the video only unlocks the chocolate. The stored flag goes to false and the badge
    // goes away, while the choice stays at 1 until the player taps the item again.
    harness.tap(centreOf(scene->locks().watchButton()));
    harness.wait(6.5);
    EXPECT_FALSE(isPoppupOpen);
    EXPECT_FALSE(harness.store().getBoolForKey("Choco_Ad_2"));
    EXPECT_FALSE(scene->chocolatePanel().isLocked(2));
    EXPECT_EQ(Candy_1_Chock_Int, 1) << "the reward does not choose it";

    tapChocolate(2);
    EXPECT_EQ(Candy_1_Chock_Int, 2);
    EXPECT_EQ(scene->bar()->getPictureName(), "chock_Stick_2_3.png");
}

TEST_F(CocoLayerTest, ThreeTapsBreakTheBarIntoThePotAndBringTheSpoon) {
    open(1);
    choose(3);
    // Taken before the first tap, as the baseline for the falling pieces. They are direct children
    // of the scene, six for a tap, and the count has to return to this value once they have
    // landed.
    const int childrenBefore = int(scene->getChildrenCount());

    const double t0 = harness.sceneTime();
    harness.tap(centreOf(scene->bar()));
    EXPECT_EQ(SceneHarness::plays("Choko_Click.mp3"), 1);
    EXPECT_EQ(scene->Stick_Tap_Left, 2);
    EXPECT_EQ(scene->Pot_Layer_No, 1);
    // The first number in the picture name is the chocolate and the second is the taps left: 3_3
    // before any tap, 3_2 after the first, 3_0 for the empty wrapper.
    EXPECT_EQ(scene->bar()->getPictureName(), "chock_Stick_3_2.png");
    EXPECT_EQ(int(scene->getChildrenCount()), childrenBefore + 6) << "six pieces fall";
    EXPECT_FALSE(harness.inputOn());
    // The gate opens before the pot layer has fully appeared: input is back by 1.25, the layer is
    // solid by 1.45, and the pieces are gone by 1.75. A quick player can therefore tap again while
    // the last layer is still fading in.
    harness.at(t0, 1.15);
    EXPECT_EQ(scene->potLayer(1)->getOpacity(), 0);
    EXPECT_FALSE(harness.inputOn());
    harness.at(t0, 1.25);
    EXPECT_TRUE(harness.inputOn());
    harness.at(t0, 1.45);
    EXPECT_EQ(scene->potLayer(1)->getOpacity(), 255);
    harness.at(t0, 1.75);
    EXPECT_EQ(int(scene->getChildrenCount()), childrenBefore) << "the pieces land and go";

    harness.tap(centreOf(scene->bar()));
    harness.wait(1.3);
    const double third = harness.sceneTime();
    harness.tap(centreOf(scene->bar()));
    EXPECT_EQ(scene->Stick_Tap_Left, 0);
    EXPECT_EQ(scene->bar()->getPictureName(), "chock_Stick_3_0.png");
    harness.at(third, 1.45);
    expectAt(scene->spoon(), layout::L(900, 600) + zv::Vec2(0, layout::d()), "spoon still away");
    harness.at(third, 2.05);
    expectAt(scene->spoon(), layout::L(360, 600) + zv::Vec2(0, layout::d()), "spoon in");
    EXPECT_EQ(scene->potLayer(3)->getOpacity(), 255);
    // The three taps fill layers 1 to 3. The layers from 4 on are left for the stirring to reveal.
    EXPECT_EQ(scene->potLayer(4)->getOpacity(), 0);

    // The empty wrapper takes no fourth tap: no sound, no pieces, no layer.
    const int clicks = SceneHarness::plays("Choko_Click.mp3");
    harness.tap(centreOf(scene->bar()) + zv::Vec2(60, 40));  // on the wrapper, off the spoon
    EXPECT_EQ(SceneHarness::plays("Choko_Click.mp3"), clicks);
    EXPECT_EQ(scene->Stick_Tap_Left, 0);
    EXPECT_EQ(scene->Pot_Layer_No, 3);
    // A tap that counts closes the gate, so input still being on shows that this one was ignored.
    EXPECT_TRUE(harness.inputOn());
}

// Empty, the wrapper leaves before the spoon comes, so it does not hang over
// the bowl through the dip and the coating.
TEST_F(CocoLayerTest, TheEmptyWrapperLeavesOnceEmpty) {
    open(1);
    choose(3);
    for (int k = 0; k < 2; ++k) {
        harness.tap(centreOf(scene->bar()));
        harness.wait(1.3);
    }
    const double third = harness.sceneTime();
    harness.tap(centreOf(scene->bar()));
    harness.at(third, 0.4);
    expectAt(scene->bar(), layout::L(320, 653), "the wrapper bounces in place first");
    harness.at(third, 1.05);
    const zv::Rect box = scene->bar()->getBoundingBox();
    EXPECT_LT(box.getMaxX(), 0.f) << "the empty wrapper is still on screen";
}

// A spoon grabbed while it slides away after the stirring leaves like the
// rest instead of snapping back for the rest of the scene.
TEST_F(CocoLayerTest, ASpoonGrabbedAsTheStirringEndsStillLeaves) {
    open(1);
    readyForBowl(3);
    ASSERT_TRUE(scene->nextButton()->isVisible());
    harness.frames(6);  // 0.1 s into its 0.5 s slide
    const zv::Vec2 grab = centreOf(scene->spoon());
    harness.down(grab);
    harness.frames(1);
    harness.move(overPot());
    harness.wait(0.6);  // held past the slide's end
    harness.move(overPot() + zv::Vec2(1, 0));
    harness.frames(1);
    harness.up(overPot());
    harness.wait(1.0);
    EXPECT_NEAR(scene->spoon()->getPositionX(), -500 * layout::rx(), 0.01) << "the spoon came back";
    EXPECT_EQ(scene->Drag_Type, 0);
}

TEST_F(CocoLayerTest, StirringThatStopsEarlyKeepsItsProgressAndSnapsTheSpoonBack) {
    open(1);
    choose(3);
    breakBar();
    harness.wait(1.0);

    // The first move only takes the layer number from 3 to 4. The other 100 raise the opacity of
    // layer 4 by one each, which gives the 100 expected below.
    stir(101);  // passes layer 3, then 100 steps on layer 4
    EXPECT_EQ(scene->Drag_Type, 1);
    EXPECT_EQ(scene->Pot_Layer_No, 4);
    EXPECT_EQ(scene->potLayer(4)->getOpacity(), 100);
    EXPECT_EQ(scene->spoonTop()->getOpacity(), 100) << "the tip is in the pot's mouth";
    EXPECT_EQ(SceneHarness::plays("spoonmixing.mp3"), 1) << "once per second at most";
    EXPECT_TRUE(scene->Mix_Sound_On());

    // Above the pot the spoon still moves, but nothing is stirred.
    harness.move(abovePot());
    EXPECT_EQ(scene->potLayer(4)->getOpacity(), 100);
    EXPECT_EQ(scene->spoonTop()->getOpacity(), 255);
    // The spoon hangs 50 layout units left of and below the finger, with the vertical shift d
    // added, so that its tip and not its middle is under the touch.
    expectAt(scene->spoon(), abovePot() - zv::Vec2(50 * layout::rx(), 50 * layout::ry() - layout::d()), "spoon");

    harness.up(abovePot());
    EXPECT_EQ(scene->Drag_Type, 0);
    harness.frames(1);
    expectAt(scene->spoon(), layout::L(360, 600) + zv::Vec2(0, layout::d()), "spoon snapped back");
    EXPECT_FALSE(scene->nextButton()->isVisible());

    // Picked up again a second later, it goes on where it stopped and plays again.
    harness.wait(1.0);
    stir(1);
    EXPECT_EQ(scene->potLayer(4)->getOpacity(), 101);
    EXPECT_EQ(SceneHarness::plays("spoonmixing.mp3"), 2);
    // More moves than are needed: 102 are already spent, which makes 854, while readyForBowl gets
    // to the end with 754. The surplus falls after the drag has ended, and the single sparkle
    // sound below shows that it does not finish the stirring again.
    for (int i = 0; i < 752; ++i) harness.move(overPot());
    EXPECT_TRUE(scene->nextButton()->isVisible());
    EXPECT_EQ(scene->nextButton()->getTag(), K::kNextBowl);
    EXPECT_EQ(scene->potLayer(6)->getOpacity(), 255);
    EXPECT_EQ(scene->Drag_Type, 0);
    EXPECT_EQ(SceneHarness::plays("particle_sparkle.mp3"), 1);
    expectAt(scene->completionParticle(), scene->pot()->getPosition(), "sparkle on the pot");
    harness.wait(0.55);
    EXPECT_NEAR(scene->spoon()->getPositionX(), -500 * layout::rx(), 0.01);
}

TEST_F(CocoLayerTest, NextBringsTheBowlInAndThePotAndTreatAcross) {
    open(1);
    readyForBowl(3);
    harness.wait(0.5);
    const double t0 = harness.sceneTime();
    harness.tap(centreOf(scene->nextButton()));
    EXPECT_EQ(SceneHarness::plays("tap button.mp3"), 1);
    EXPECT_FALSE(harness.inputOn());
    EXPECT_EQ(scene->bowlChocolate()->getPictureName(), "Bowl_Layer_3.png");
    // The bowl, like the pot and the spoon, is shifted by d, while the treat is placed without it.
    // Expected points have to keep that difference.
    const zv::Vec2 bowl = layout::L(320, 365) + zv::Vec2(0, layout::d());
    harness.at(t0, 0.85);
    expectAt(scene->pot(), layout::L(1500, 325) + zv::Vec2(0, layout::d()), "pot gone");
    expectAt(scene->treat(), layout::L(325, 836), "treat in");
    EXPECT_FALSE(harness.inputOn());
    // Input comes back while the bowl is still off the left side, because the bowl sets out only
    // after 1 s and arrives by 1.55.
    harness.at(t0, 1.05);
    EXPECT_TRUE(harness.inputOn());
    EXPECT_LT(scene->bowl()->getPositionX(), 0.f) << "the bowl waits 1 s";
    harness.at(t0, 1.55);
    expectAt(scene->bowl(), bowl, "bowl in");
    EXPECT_FALSE(scene->nextButton()->isVisible());
}

TEST_F(CocoLayerTest, ATreatLetGoAwayFromTheBowlComesBackAndCanBeTakenAgain) {
    open(1);
    readyForBowl();
    harness.wait(0.5);
    harness.tap(centreOf(scene->nextButton()));
    harness.wait(1.6);
    harness.down(scene->treat()->getPosition());
    EXPECT_EQ(scene->Drag_Type, 2);
    // The held treat is raised to order 10 and drops back to 2 when it is let go.
    EXPECT_EQ(scene->treat()->getLocalZOrder(), 10);
    harness.move(layout::L(500, 900));
    expectAt(scene->treat(), layout::L(500, 900), "held");
    harness.up(layout::L(500, 900));
    // It returns to its resting place over the bowl, not to the point at 325, 836 where it slid
    // in. No time passes before this check, so the return is immediate.
    expectAt(scene->treat(), layout::L(312, 800), "back");
    EXPECT_EQ(scene->treat()->getLocalZOrder(), 2);
    EXPECT_EQ(scene->Drag_Type, 0);
    harness.down(scene->treat()->getPosition());
    EXPECT_EQ(scene->Drag_Type, 2);
}

TEST_F(CocoLayerTest, TheDipOfEachRecipeAndTheCoatFadingIn) {
    struct Case {
        int level;
        float r1, y, r2;
    };
    // r1 is the turn while the treat is held over the bowl, y its lowest point, and r2 the turn it
    // ends with. Recipes 1 and 2 are turned over for the dip and come back upright; recipe 3 goes
    // in unturned and ends turned over.
    for (const Case c : {Case{1, 180, 526, 0}, Case{2, 180, 550, 0}, Case{3, 0, 550, 180}}) {
        SCOPED_TRACE(c.level);
        harness.stop();
        open(c.level);
        readyForBowl();
        const double t0 = dropTreat();
        zv::Sprite* treat = scene->treat();
        // The opacity doubles as a mark: 254 looks the same as 255 to the eye, but tells the scene
        // that the treat was already dropped.
        EXPECT_EQ(treat->getOpacity(), 254) << "dropped: it cannot be taken again";
        EXPECT_EQ(treat->getLocalZOrder(), 2);
        EXPECT_EQ(scene->Drag_Type, 0);
        // The tag changes at the drop, long before the button is shown again, so the next tap on
        // it finishes the scene and does not bring the bowl a second time.
        EXPECT_EQ(scene->nextButton()->getTag(), K::kNextFinish);
        harness.up(treat->getPosition());

        harness.at(t0, 0.5);
        EXPECT_NEAR(treat->getRotation(), c.r1, 0.01);
        expectAt(treat, layout::L(312, 800), "held over the bowl");
        harness.at(t0, 1.25);
        EXPECT_EQ(scene->coat()->getOpacity(), 0);
        harness.at(t0, 1.5);
        expectAt(treat, layout::L(312, c.y), "at the bottom");
        // A third of the full coat, 255 / 3 = 85, after the first of three dips. Each dip has its
        // own pop sound, so three sounds go with the full 255.
        EXPECT_EQ(scene->coat()->getOpacity(), 85);
        EXPECT_EQ(SceneHarness::plays("pimplepop.mp3"), 1);
        harness.at(t0, 5.85);
        EXPECT_LT(scene->coat()->getOpacity(), 255);
        harness.at(t0, 5.95);
        EXPECT_EQ(scene->coat()->getOpacity(), 255) << "before the third rise ends";
        EXPECT_EQ(SceneHarness::plays("pimplepop.mp3"), 3);
        harness.at(t0, 6.95);
        EXPECT_FALSE(scene->nextButton()->isVisible());
        // Next appears between 6.95 and 7.02 after the drop, which is why the later tests wait 7.2
        // before they tap it.
        harness.at(t0, 7.02);
        EXPECT_NEAR(treat->getRotation(), c.r2, 0.01);
        EXPECT_TRUE(scene->nextButton()->isVisible());
        EXPECT_EQ(scene->nextButton()->getNumberOfRunningActions(), 0u) << "no longer pulsing";
        // Taken again? No: it is busy now.
        harness.down(treat->getPosition());
        EXPECT_EQ(scene->Drag_Type, 0);
        harness.up(treat->getPosition());
    }
}

TEST_F(CocoLayerTest, SecondNextSavesOnlyTheTreatAndGoesOnByLevel) {
    struct Case {
        int level;
        const char* next;  // nullptr: stays
    };
    for (const Case c : {Case{1, "Drow_View"}, Case{2, "Decoration"}, Case{3, "Decoration"}, Case{4, nullptr}}) {
        SCOPED_TRACE(c.level);
        harness.stop();
        open(c.level, kNoAds, /*draw*/ true);
        readyForBowl();
        dropTreat();
        harness.up(scene->treat()->getPosition());
        harness.wait(7.2);
        const Box box = screenBox(scene->treat());  // with all it holds, scene at full height
        harness.tap(centreOf(scene->nextButton()));

        const std::filesystem::path file = harness.dataDir() / Coco_Layer::kTreatPicture;
        ASSERT_TRUE(std::filesystem::exists(file));
        for (auto& entry : std::filesystem::directory_iterator(harness.dataDir()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "no temporary left";
        zv::Image picture;
        ASSERT_TRUE(picture.initWithImageFile(file.string()));
        EXPECT_EQ(picture.getWidth(), int(ViewResolutionSize.width));
        EXPECT_EQ(picture.getHeight(), int(ViewResolutionSize.height));
        auto alphaAt = [&](float x, float y) {  // layer point, y up; outside the picture nothing is drawn
            if (x < 0 || y < 0 || x >= float(picture.getWidth()) || y >= float(picture.getHeight())) return 0;
            return int(picture.pixel(int(x), picture.getHeight() - 1 - int(y))[3]);
        };
        EXPECT_EQ(alphaAt(5, 5), 0) << "no background";
        EXPECT_EQ(alphaAt(box.x0 - 20, box.midY()), 0) << "nothing beside the treat";
        EXPECT_EQ(alphaAt(box.midX(), box.y0 - 20), 0) << "nothing below the treat";
        int solid = 0;
        for (float y = std::max(box.y0, 0.f); y < std::min(box.y1, float(picture.getHeight())); y += 4)
            for (float x = std::max(box.x0, 0.f); x < std::min(box.x1, float(picture.getWidth())); x += 4)
                solid += alphaAt(x, y) > 0;
        EXPECT_GT(solid, 0) << "the treat where it stood";
        if (c.level <= 3) {
            // The stick's far end, well clear of the body, is not in the
            // picture: the next scenes stand their own stick there.
            const zv::Vec2 stick = cocoStickWhenSaved(c.level);
            const std::string stickPicture = c.level == 1 ? std::string("Candy_cap_up.png")
                                             : c.level == 2 ? "Stick_" + std::to_string(Candy_2_Shape) + ".png"
                                                            : "Level_3_Stick_" + std::to_string(Candy_3_Stick) + ".png";
            zv::Image own;
            ASSERT_TRUE(own.initWithImageFile(zv::FileUtils::getInstance()->fullPathForFilename(stickPicture)));
            const int reach = own.getHeight() / 2 - 14;
            ASSERT_GT(int(own.pixel(own.getWidth() / 2, own.getHeight() - 15)[3]), 200) << "the stick's own end";
            EXPECT_EQ(alphaAt(stick.x, stick.y - float(reach)), 0) << "no stick in the picture";
        }

        harness.wait(0.45);
        EXPECT_EQ(harness.layer<Coco_Layer>(), scene) << "still here before 0.5 s";
        harness.wait(0.1);
        if (c.next) {
            EXPECT_TRUE(harness.inFade());
            harness.wait(0.6);
            EXPECT_EQ(sceneName(harness), c.next);
        } else {
            EXPECT_FALSE(harness.inFade());
            EXPECT_EQ(harness.layer<Coco_Layer>(), scene) << "recipe 3 never comes here: no move";
            EXPECT_TRUE(harness.inputOn());
        }
    }
}

TEST_F(CocoLayerTest, UnderABannerTheCaptureIsAtFullHeightAndTheSquashComesBack) {
    open(1, kNoAds, /*draw*/ true);
    readyForBowl();
    dropTreat();
    harness.up(scene->treat()->getPosition());
    harness.wait(7.2);
    // A banner arrived meanwhile: the ad layer squashed the scene.
    harness.store().setFloatForKey("AdScaleRatio", 0.9f);
    // The stored ratio and the scale of the scene are set together, to match what a banner leaves
    // behind. The capture has to lift the scale for the picture and put it back before the tap
    // returns.
    harness.runningScene()->setScaleY(0.9f);
    harness.tap(centreOf(scene->nextButton()));
    EXPECT_FLOAT_EQ(harness.runningScene()->getScaleY(), 0.9f);
    zv::Image picture;
    ASSERT_TRUE(picture.initWithImageFile((harness.dataDir() / Coco_Layer::kTreatPicture).string()));
    // A position inside the layer does not change with the scale of the scene above it, so it can
    // be used directly as a point in the full height picture.
    const zv::Vec2 c = scene->treat()->getPosition();  // in the layer: where it stands unsquashed
    EXPECT_GT(picture.pixel(int(c.x), picture.getHeight() - 1 - int(c.y))[3], 0);
}

TEST_F(CocoLayerTest, AFailedSaveLeavesTheEarlierPictureWholeAndTheSceneGoesOn) {
    open(1, kNoAds, /*draw*/ true);
    // A picture from an earlier run, and no room for the new one's temporary file.
    const std::filesystem::path file = harness.dataDir() / Coco_Layer::kTreatPicture;
    { std::ofstream(file, std::ios::binary) << "an earlier picture"; }
    zvtest::blockWritesOf(file);
    readyForBowl();
    dropTreat();
    harness.up(scene->treat()->getPosition());
    harness.wait(7.2);
    harness.tap(centreOf(scene->nextButton()));
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "an earlier picture") << "never a torn file";
    harness.wait(1.2);
    EXPECT_EQ(sceneName(harness), "Drow_View");
}

TEST_F(CocoLayerTest, OutOfRangeChoicesStillBuildATreat) {
    // The fixture's open is not used, since it would overwrite the shapes set below. The harness
    // is started once and the scene is built anew for each case.
    scenetest::HarnessOptions options;
    options.ads = kNoAds;
    std::string error;
    ASSERT_TRUE(harness.start(options, error)) << error;
    struct Case {
        int level, shape2, shape3, flower;
        const char* treat;
    };
    // Shapes are held to the nearest valid one: 9 becomes 4, and -3 and 0 become 1. A flower of 77
    // still gives a mold picture that exists, and level 0 gets the same treat as level 1.
    for (const Case c : {Case{2, 9, 1, 1, "Stick_4.png"}, Case{2, -3, 1, 1, "Stick_1.png"},
                         Case{3, 1, 0, 77, "mold_back_1_1.png"}, Case{0, 1, 1, 1, "Candy_cap_up.png"}}) {
        SCOPED_TRACE(c.treat);
        Which_Level = c.level;
        Candy_2_Shape = c.shape2;
        Candy_3_Shape = c.shape3;
        Flover_Slecet_int = c.flower;
        harness.open(makeRecipeScene("Coco_Layer"));
        scene = harness.layer<Coco_Layer>();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->treat()->getPictureName(), c.treat);
        EXPECT_EQ(scene->coat()->getOpacity(), 0);
    }
}

}  // namespace
