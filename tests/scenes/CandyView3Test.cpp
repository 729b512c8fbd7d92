// The layered mold scene played on the virtual clock: the mold choice, the
// three layers stage by stage on the Next button's tag (fruit cut twice and
// poured, flowers tapped in, candies, three pours and three freezes, the
// stick), the locks of its three panels, and the key instants of a pour and a
// freeze.
//
// The fruit row, the knife, the bowl and the fridge are drawn by the fruit
// scene's art; until those pictures are built the layer steps cannot be
// played (their panel would be the placeholder), so those tests say so and
// skip.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "SceneHarness.h"
#include "engine/director/Transition.h"
#include "tests/support/RowCue.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Store.h"
#include "game/ads/AdNetwork.h"
#include "game/core/Globals.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/fruit/Candy_View_3.h"

namespace {

using namespace candy3;
using scenetest::centreOf;
using scenetest::SceneHarness;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kEps = 2 * kFrame;
constexpr const char* kNoAds = "admob=none,unity=none,applovin=none,startapp=none";

bool built(const char* picture) { return std::filesystem::exists(std::filesystem::path(ZV_ASSET_DIR) / picture); }

#define REQUIRE_OTHER_ART()                                                                          \
    if (!built("Frute_Penal.png") || !built("knife.png") || !built("Frute_2_1.png") || !built("bowl_Back.png")) \
    GTEST_SKIP() << "the fruit scene's pictures (panel, knife, slices, bowl) are not built yet"

class CandyView3Test : public ::testing::Test {
protected:
    void SetUp() override { launch(kNoAds); }

    void launch(const char* ads, int width = 640, int height = 1136) {
        scenetest::HarnessOptions options;
        options.ads = ads;
        options.width = width;
        options.height = height;
        std::string error;
        ASSERT_TRUE(h.start(options, error)) << error;
        // Values an earlier play left; the scene must overwrite only its own.
        Candy_1_selected_Frute = {0, 9, 8, 7, 0};
        Flover_Slecet_int = 6;
        for (const std::string& key : freeKeys) store().setBoolForKey(key, false);
        h.open(makeRecipeScene("Candy_View_3"));
        scene = h.layer<Candy_View_3>();
        ASSERT_NE(scene, nullptr);
    }

    static zv::Store& store() { return *zv::Store::getInstance(); }

    // A board point in world (touch) coordinates.
    zv::Vec2 world(const zv::Vec2& boardPoint) const { return scene->board()->convertToWorldSpace(boardPoint); }
    void tap(const zv::Node* node) { h.tap(centreOf(node)); }
    void pressNext() {
        ASSERT_TRUE(scene->nextButton()->isVisible()) << "Next is hidden at tag " << scene->nextButton()->getTag();
        tap(scene->nextButton());
    }
    int tag() const { return scene->nextButton()->getTag(); }

    // Advances to `t` seconds after `t0`.
    void at(double t0, double t) {
        const long long n = std::llround((t0 + t - h.now()) * 60.0);
        if (n > 0) h.frames(n);
    }

    // A finger from one world point to another over `seconds`, a move each frame.
    void drag(const zv::Vec2& from, const zv::Vec2& to, double seconds) {
        h.down(from);
        h.frames(1);
        const int steps = std::max(1, int(seconds * 60));
        for (int i = 1; i <= steps; ++i) {
            h.move(from + (to - from) * (float(i) / float(steps)));
            h.frames(1);
        }
        h.up(to);
        h.frames(1);
    }

    // Picks a node up and puts it down at a board point in one move; returns
    // the clock at the move, when the drop test runs.
    double dropOn(const zv::Node* node, const zv::Vec2& boardTarget) {
        h.down(centreOf(node));
        h.frames(1);
        h.move(world(boardTarget));
        const double t = h.now();
        h.frames(1);
        h.up(world(boardTarget));
        return t;
    }

    // Scrolls a panel until item `i` sits in its window, then taps it.
    void tapItem(const ItemPanel& panel, int i) {
        for (int tries = 0; tries < 8 && !panel.windowContains(centreOf(panel.item(i))); ++tries) {
            const zv::Vec2 c = centreOf(panel.item(i));
            const zv::Rect view = panel.scrollView()->getViewRect();
            const float mid = view.getMidX();
            const float dx = std::clamp(mid - c.x, -200.f, 200.f);
            drag(zv::Vec2(mid, view.getMidY()), zv::Vec2(mid + dx, view.getMidY()), 0.3);
            h.wait(0.3);
        }
        tap(panel.item(i));
    }

    // --- the stages, played as a child would ---------------------------------------------
    void chooseMold(int s) {
        h.wait(1.2);  // the panel's opening scroll
        tapItem(scene->moldPanel(), s);
        h.wait(1.1);
    }
    void cutEverySlice() {
        // Swipes until the bowl of pieces is parked (Next with tag 20).
        for (int swipe = 0; swipe < 8 && tag() != 20; ++swipe) {
            h.wait(1.5);
            const zv::Vec2 k = centreOf(scene->knife());
            drag(k, k - zv::Vec2(0, 30), 0.1);
            h.wait(3.5);
        }
        h.wait(2.6);
    }
    void layerOneFruit(int fruit) {
        pressNext();  // 10: the fruit row
        h.wait(2.6);
        tapItem(scene->itemPanel(1), fruit);
        cutEverySlice();
        pressNext();  // 20: the bowl
        h.wait(2.1);
        pourBowl();
        h.wait(3.0);
    }
    double pourBowl() { return dropOn(scene->pouringBowl(), zv::Vec2(330, 608)); }
    void pour(int bottle) {
        pressNext();  // bottles in
        h.wait(2.1);
        tapItem(scene->bottlePanel(), bottle);
        h.wait(6.6);
    }
    void fridgeAndFreeze() {
        pressNext();  // the fridge
        h.wait(2.1);
        drag(centreOf(scene->moldBack()), world(zv::Vec2(326, 700)), 0.4);
        h.wait(9.2);
    }
    void playLayerOne() {
        chooseMold(1);
        layerOneFruit(3);
        pour(1);
        fridgeAndFreeze();
    }
    void startLayerTwoWithKind(int kind) {
        pressNext();  // 50: the flower row
        h.wait(2.6);
        tapItem(scene->itemPanel(2), kind);
        h.wait(1.1);
    }

    SceneHarness h;
    Candy_View_3* scene = nullptr;
    // Lock keys cleared before the scene is made (the daily relock locks even items).
    std::vector<std::string> freeKeys = {"Flower_2_8"};
};

TEST_F(CandyView3Test, TheMoldFliesInFromWhereItWasTappedAndStartsStageTen) {
    // At creation the row stands at its end, so the third mold is in reach.
    ASSERT_TRUE(h.inputOn());
    const zv::Vec2 touch = centreOf(scene->moldPanel().item(3));
    ASSERT_TRUE(scene->moldPanel().windowContains(touch));
    h.tap(touch);
    const double t0 = h.now();
    EXPECT_EQ(Candy_3_Shape, 3);
    EXPECT_EQ(SceneHarness::plays("Tap-Battal.mp3"), 1);
    EXPECT_FALSE(scene->moldPanel().item(3)->isVisible());
    ASSERT_NE(scene->moldBack(), nullptr);
    EXPECT_EQ(scene->moldBack()->getPictureName(), "mold_back_3.png");
    EXPECT_EQ(scene->moldFront()->getPictureName(), "mold_3.png");
    EXPECT_LT(scene->moldBack()->getPosition().distance(scene->board()->convertToNodeSpace(touch)), 1.f);
    EXPECT_EQ(scene->moldBack()->getOpacity(), 254);  // not draggable
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(scene->layerSprite(k)->getPictureName(), "Progress_Flv_3_" + std::to_string(k) + ".png");
    EXPECT_FALSE(h.inputOn());

    at(t0, 0.5 + kEps);
    EXPECT_LT(scene->moldFront()->getPosition().distance(zv::Vec2(320, 470)), 0.01f);
    EXPECT_FLOAT_EQ(scene->moldFront()->getRotation(), 0.f);  // one turn, ending at 720 mod 360
    EXPECT_TRUE(scene->nextButton()->isVisible());
    EXPECT_EQ(tag(), 10);
    EXPECT_EQ(SceneHarness::plays("particle_sparkle.mp3"), 1);
    EXPECT_FALSE(h.inputOn());
    at(t0, 1.0 + kEps);
    EXPECT_TRUE(h.inputOn());

    // Another mold cannot be chosen now: Next is showing.
    h.tap(centreOf(scene->moldPanel().item(2)));
    EXPECT_EQ(Candy_3_Shape, 3);
}

TEST_F(CandyView3Test, OnATallScreenTheBoardIsShiftedAndHitsStillLand) {
    h.stop();
    launch(kNoAds, 1080, 2340);
    ASSERT_GT(GameLayerPositionY, 0.f);
    chooseMold(1);
    EXPECT_EQ(Candy_3_Shape, 1);
    // Centred on the screen although the board is shifted.
    EXPECT_NEAR(centreOf(scene->moldPanel().panel()).x, ViewResolutionSize.width / 2, 1.f);
    pressNext();
    EXPECT_EQ(scene->Layer_No, 1);
}

TEST_F(CandyView3Test, OnATabletTheWidePanelKeepsItsLeftEdgeOnTheScreens) {
    // Centred at the screen's x 320 as written, the 852-wide panel would hang
    // 106 units off the left edge and leave a bare band on the right; like the
    // flavour scene's it moves right by half its extra width.
    h.stop();
    launch(kNoAds, 1536, 2048);
    ASSERT_TRUE(isPad);
    zv::Sprite* panel = scene->moldPanel().panel();
    EXPECT_EQ(panel->getPictureName(), "HM_panel_IPAD.png");
    const zv::Rect box = panel->getBoundingBox();
    const zv::Vec2 left = scene->convertToNodeSpace(scene->board()->convertToWorldSpace(box.origin));
    EXPECT_NEAR(left.x, 0.f, 1.f);
    const zv::Rect window = scene->moldPanel().scrollView()->getViewRect();
    EXPECT_NEAR(window.size.width, ViewResolutionSize.width, 1.f);
    // All three molds are in reach at rest.
    h.wait(1.2);
    for (int s = 1; s <= kShapes; ++s)
        EXPECT_TRUE(scene->moldPanel().windowContains(centreOf(scene->moldPanel().item(s)))) << s;
}

TEST_F(CandyView3Test, FruitIsCutTwiceAndItsBowlPoursIntoTheFirstLayer) {
    REQUIRE_OTHER_ART();
    h.stop();
    freeKeys = {"Flower_1_2"};  // fruit 2 is even, so the daily relock locked it
    launch(kNoAds);
    chooseMold(2);
    pressNext();
    h.wait(2.6);
    tapItem(scene->itemPanel(1), 2);  // four slices: three cuts a fruit
    EXPECT_EQ(Candy_1_selected_Frute[1], 2);
    EXPECT_EQ(Candy_1_selected_Frute[2], 8);  // the rest is recipe 1's
    EXPECT_EQ(scene->bowlSlot()->getPictureName(), "Dummy_Bowl_2.png");
    int swipes = 0;
    for (int tries = 0; tries < 20 && swipes < 10 && tag() != 20; ++tries) {
        h.wait(1.5);
        const zv::Vec2 k = centreOf(scene->knife());
        if (k.x > 2000.f) continue;  // still parked: a finger cannot reach it
        ++swipes;
        drag(k, k - zv::Vec2(0, 30), 0.1);
        h.wait(3.5);
    }
    EXPECT_EQ(swipes, 6);
    EXPECT_EQ(SceneHarness::plays("cut.mp3"), 6);
    h.wait(2.6);
    EXPECT_TRUE(scene->bowlSlot()->isVisible());
    pressNext();
    h.wait(2.1);
    ASSERT_NE(scene->pouringBowl(), nullptr);
    EXPECT_FALSE(scene->bowlSlot()->isVisible());

    // Let go beside the mold: the bowl goes back to its place.
    drag(centreOf(scene->pouringBowl()), world(zv::Vec2(150, 300)), 0.3);
    EXPECT_EQ(scene->pouringBowl()->getPosition(), zv::Vec2(488, 630));
    EXPECT_EQ(scene->pouringBowl()->getLocalZOrder(), 2);
    EXPECT_EQ(scene->pouringBowl()->getOpacity(), 255);

    const double t0 = pourBowl();
    EXPECT_EQ(scene->pouringBowl()->getOpacity(), 254);
    at(t0, 0.5 + 0.2 * 4 + 0.5 + kEps);  // the last piece has landed
    for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(scene->fruitPiece(k)->isVisible());
        EXPECT_EQ(scene->fruitPiece(k)->getPictureName(), "Cut_Glass_Frute_2.png");
        EXPECT_EQ(scene->fruitPiece(k)->getPosition(), Topping_Pos(1, 2, k)) << k;
    }
    EXPECT_EQ(SceneHarness::plays("fruit put in jar.mp3"), 4);
    EXPECT_TRUE(scene->nextButton()->isVisible());
    EXPECT_EQ(tag(), 30);
}

struct FillCase {
    int layer;
    float target;
    int tagAfter;
};

TEST_F(CandyView3Test, EachPourFillsItsLayerToItsShareOnTheFlavourTimeline) {
    REQUIRE_OTHER_ART();
    chooseMold(1);
    layerOneFruit(5);
    pressNext();  // 30: bottles
    h.wait(2.1);
    const zv::Vec2 touch = centreOf(scene->bottlePanel().item(3));
    h.tap(touch);
    const double t0 = h.now();
    zv::ProgressTimer* layer = scene->layerSprite(1);
    EXPECT_EQ(Candy_3_flv[1], 3);
    EXPECT_EQ(layer->getPictureName(), "Progress_Flv_1_3.png");
    EXPECT_EQ(scene->pouringBottle()->getPictureName(), "Candy_Botal_3.png");
    EXPECT_FALSE(h.inputOn());
    at(t0, 0.5 + kEps);
    EXPECT_FALSE(scene->bottlePanel().item(3)->isVisible());
    at(t0, 2.2 + kEps);
    EXPECT_FLOAT_EQ(scene->stream()->getScaleY(), 1.f);
    EXPECT_FLOAT_EQ(layer->getPercentage(), 0.f);
    at(t0, 2.3 + kEps);
    EXPECT_EQ(SceneHarness::plays("Pouring Drink.mp3"), 1);
    at(t0, 5.3 + kEps);
    EXPECT_FLOAT_EQ(layer->getPercentage(), 30.f);
    at(t0, 5.6 + kEps);
    EXPECT_FLOAT_EQ(scene->stream()->getScaleY(), 0.f);
    at(t0, 6.5 - kEps);
    EXPECT_FALSE(scene->nextButton()->isVisible());
    at(t0, 6.5 + kEps);
    EXPECT_TRUE(scene->nextButton()->isVisible());
    EXPECT_EQ(tag(), 40);
    EXPECT_TRUE(h.inputOn());
    // One flavour a layer: the other bottles are out of reach while Next shows.
    h.tap(centreOf(scene->bottlePanel().item(1)));
    EXPECT_EQ(Candy_3_flv[1], 3);
}

TEST_F(CandyView3Test, TheMoldFreezesOnlyOnceTheDoorIsOpenAndLetGoElsewhereItSnapsBack) {
    REQUIRE_OTHER_ART();
    chooseMold(1);
    layerOneFruit(3);
    pour(1);
    pressNext();  // 40: the fridge
    EXPECT_EQ(scene->moldBack()->getOpacity(), 254);
    drag(centreOf(scene->moldBack()), world(zv::Vec2(326, 700)), 0.3);  // too early: the gate is closed
    EXPECT_EQ(scene->moldBack()->getPosition(), zv::Vec2(320, 370));
    h.wait(2.1);
    EXPECT_EQ(scene->moldBack()->getOpacity(), 255);
    drag(centreOf(scene->moldBack()), world(zv::Vec2(100, 200)), 0.3);
    EXPECT_EQ(scene->moldBack()->getPosition(), zv::Vec2(320, 370));
    EXPECT_EQ(scene->moldFront()->getPosition(), zv::Vec2(320, 370));

    const double t0 = dropOn(scene->moldBack(), zv::Vec2(326, 700));
    EXPECT_EQ(scene->moldBack()->getOpacity(), 254);
    at(t0, 1.0 + kEps);
    EXPECT_FLOAT_EQ(scene->door()->getScaleY(), 1.f);  // closed
    EXPECT_EQ(SceneHarness::plays("Microwave-.mp3"), 1);
    at(t0, 7.0 - kEps);
    EXPECT_EQ(scene->layerSprite(1)->getPictureName(), "Progress_Flv_1_1.png");
    at(t0, 7.0 + kEps);
    EXPECT_EQ(scene->layerSprite(1)->getPictureName(), "Progress_Flv_1_1_1.png");
    EXPECT_FLOAT_EQ(scene->layerSprite(1)->getPercentage(), 30.f);  // the fill it reached
    at(t0, 8.5 + kEps);
    EXPECT_FLOAT_EQ(scene->door()->getScaleY(), 0.f);  // wide open
    // The entrance ended at a full turn: the first freezes do not turn the mold.
    EXPECT_FLOAT_EQ(std::fmod(scene->moldBack()->getRotation(), 360.f), 0.f);
    at(t0, 9.0 - kEps);
    EXPECT_FALSE(scene->nextButton()->isVisible());
    at(t0, 9.0 + kEps);
    EXPECT_TRUE(scene->nextButton()->isVisible());
    EXPECT_EQ(tag(), 50);
}

TEST_F(CandyView3Test, FlowerKindEightTakesTwoTaps) {
    REQUIRE_OTHER_ART();
    playLayerOne();
    startLayerTwoWithKind(8);
    EXPECT_EQ(Flover_Slecet_int, 8);
    ASSERT_NE(scene->flowerPart(2), nullptr);
    EXPECT_EQ(scene->flowerPart(3), nullptr);
    h.tap(world(scene->flowerPart(0)->getPosition() + zv::Vec2(70, -100)));  // the twig itself places nothing
    EXPECT_EQ(scene->Flower_Placed, 0);
    tap(scene->flowerPart(2));
    tap(scene->flowerPart(1));
    EXPECT_EQ(scene->Flower_Placed, 2);
    h.wait(1.1);
    EXPECT_EQ(scene->flowerPiece(1)->getPosition(), Topping_Pos(2, 1, 1));
    EXPECT_EQ(scene->flowerPiece(2)->getPosition(), Topping_Pos(2, 1, 2));
    EXPECT_TRUE(scene->nextButton()->isVisible());
    EXPECT_EQ(tag(), 60);
    EXPECT_GT(scene->flowerPart(0)->getPositionX(), 1000.f);  // the big one has gone
}

TEST_F(CandyView3Test, TheBigFlowerLiesUnderTheSmallOnesOnlyForKindsThreeEightAndNine) {
    REQUIRE_OTHER_ART();
    for (int kind = 1; kind <= kFlowerKinds; ++kind) {
        SCOPED_TRACE(kind);
        freeKeys = {"Flower_2_" + std::to_string(kind)};
        h.stop();
        launch(kNoAds);
        playLayerOne();
        startLayerTwoWithKind(kind);
        ASSERT_EQ(Flover_Slecet_int, kind);
        ASSERT_NE(scene->flowerPart(0), nullptr);
        EXPECT_EQ(scene->flowerPart(0)->getLocalZOrder(), bigFlowerBelow(kind) ? 0 : 10);
        EXPECT_EQ(scene->flowerPart(1)->getLocalZOrder(), 0);
        EXPECT_NE(scene->flowerPart(Flower_Count(kind)), nullptr);
        EXPECT_EQ(scene->flowerPart(Flower_Count(kind) + 1), nullptr);
    }
}
}  // namespace

namespace {

TEST_F(CandyView3Test, FruitLocksAreTheFirstFlowerGroupNotTheFruitScenes) {
    REQUIRE_OTHER_ART();
    h.stop();
    store().setBoolForKey("Frute_Ad_3", true);  // the fruit scene's lock says nothing here
    freeKeys = {"Flower_1_3"};
    launch("");  // every network fills: the video rewards
    EXPECT_FALSE(scene->itemPanel(1).isLocked(3));
    EXPECT_TRUE(scene->itemPanel(1).isLocked(4));  // even: relocked today under "Flower_1_4"
    chooseMold(1);
    pressNext();
    h.wait(2.6);

    tapItem(scene->itemPanel(1), 4);
    ASSERT_TRUE(isPoppupOpen);
    EXPECT_EQ(scene->pendingKind(), Candy_View_3::Pending::Item);
    EXPECT_EQ(scene->locks().pendingKey(), "Flower_1_4");
    EXPECT_EQ(Candy_1_selected_Frute[1], 9);  // nothing chosen
    h.wait(0.6);
    tap(scene->locks().watchButton());
    h.wait(7.0);  // the test video runs and rewards
    EXPECT_FALSE(store().getBoolForKey("Flower_1_4"));
    EXPECT_FALSE(scene->itemPanel(1).isLocked(4));
    EXPECT_EQ(Candy_1_selected_Frute[1], 9);  // a reward does not choose
    tapItem(scene->itemPanel(1), 4);
    EXPECT_EQ(Candy_1_selected_Frute[1], 4);
}

TEST_F(CandyView3Test, ThePopupRemembersWhichPanelItsItemCameFrom) {
    REQUIRE_OTHER_ART();
    chooseMold(1);
    layerOneFruit(3);
    pressNext();  // 30: bottles
    h.wait(2.1);
    ASSERT_TRUE(scene->bottlePanel().isLocked(2));
    tapItem(scene->bottlePanel(), 2);
    ASSERT_TRUE(isPoppupOpen);
    EXPECT_EQ(scene->pendingKind(), Candy_View_3::Pending::Bottle);
    EXPECT_EQ(scene->locks().pendingKey(), "Candy_Spray_Ad_2");
    h.wait(0.6);
    tap(scene->locks().closeButton());
    h.wait(1.1);
    EXPECT_FALSE(isPoppupOpen);
    EXPECT_TRUE(store().getBoolForKey("Candy_Spray_Ad_2"));  // closing keeps the lock
    EXPECT_EQ(Candy_3_flv[1], 1);                             // and pours nothing
    EXPECT_FALSE(scene->nextButton()->isVisible());
}

TEST_F(CandyView3Test, ThreeLayersFromMoldToCandyWriteEveryChoiceAndLeaveForTheChocolateScene) {
    REQUIRE_OTHER_ART();
    // The candy pieces are the decoration scene's stickers: until they are
    // built they are placeholders, which the play does not mind.
    chooseMold(3);
    layerOneFruit(5);
    EXPECT_EQ(tag(), 30);
    pour(3);
    EXPECT_EQ(tag(), 40);
    fridgeAndFreeze();
    EXPECT_EQ(tag(), 50);

    startLayerTwoWithKind(3);
    EXPECT_EQ(tag(), 50);  // the flower choice hid Next but set no stage
    for (int k = 1; k <= Flower_Count(3); ++k) tap(scene->flowerPart(k));
    h.wait(1.1);
    EXPECT_EQ(tag(), 60);
    pour(3);  // the same flavour again is allowed
    EXPECT_FLOAT_EQ(scene->layerSprite(2)->getPercentage(), 50.f);
    EXPECT_FLOAT_EQ(scene->layerSprite(1)->getPercentage(), 30.f);  // an earlier layer keeps its fill
    EXPECT_EQ(tag(), 70);
    fridgeAndFreeze();
    EXPECT_EQ(tag(), 80);

    pressNext();  // 80: the candy row
    h.wait(2.6);
    EXPECT_EQ(scene->Layer_No, 3);
    tapItem(scene->itemPanel(3), 7);
    h.wait(1.1);
    for (int k = 1; k <= kCandyPieces; ++k) {
        ASSERT_NE(scene->candyPiece(k), nullptr);
        EXPECT_EQ(scene->candyPiece(k)->getPictureName(), "Decoration_Use_item_1_7.png");
        EXPECT_EQ(scene->candyPiece(k)->getPosition(), Topping_Pos(3, 3, k));
    }
    EXPECT_EQ(tag(), 90);
    pour(9);
    EXPECT_FLOAT_EQ(scene->layerSprite(3)->getPercentage(), 100.f);
    EXPECT_EQ(tag(), 100);

    pressNext();  // 100: the sticks
    h.wait(2.1);
    tapItem(scene->stickPanel(), 5);
    h.wait(1.6);
    EXPECT_TRUE(scene->stick()->isVisible());
    EXPECT_EQ(scene->stick()->getPictureName(), "Level_3_Stick_5.png");
    EXPECT_EQ(scene->stick()->getPosition(), Stick_Pos(3));
    EXPECT_EQ(tag(), 110);

    pressNext();  // 110: the fridge, from the stick panel
    h.wait(2.1);
    const double t0 = dropOn(scene->moldBack(), zv::Vec2(326, 700));
    at(t0, 8.7 + kEps);
    EXPECT_EQ(scene->moldBack()->getPictureName(), "mold_back_1_3.png");  // out of its mold
    EXPECT_GT(scene->moldFront()->getPositionX(), 8000.f);
    EXPECT_FLOAT_EQ(scene->moldBack()->getRotation(), 180.f);  // half a turn: stick at the bottom
    at(t0, 9.7 + kEps);
    EXPECT_EQ(scene->moldBack()->getPosition(), zv::Vec2(320, 600));
    EXPECT_EQ(scene->layerSprite(3)->getPictureName(), "Progress_Flv_3_9_1.png");
    EXPECT_EQ(tag(), 120);

    EXPECT_EQ(Candy_3_Shape, 3);
    EXPECT_EQ(Candy_1_selected_Frute[1], 5);
    EXPECT_EQ(Candy_1_selected_Frute[2], 8);
    EXPECT_EQ(Flover_Slecet_int, 3);
    EXPECT_EQ(Candy_3_Candy, 7);
    EXPECT_EQ(Candy_3_Stick, 5);
    EXPECT_EQ(Candy_3_flv[1], 3);
    EXPECT_EQ(Candy_3_flv[2], 3);
    EXPECT_EQ(Candy_3_flv[3], 9);

    pressNext();  // 120: after 1.5 s, the chocolate scene
    h.wait(1.4);
    EXPECT_NE(h.layer<Candy_View_3>(), nullptr);
    h.wait(1.0);
    zv::Scene* running = zv::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    // The chocolate scene, or its stand-in while it is not built: both stand on its frame row.
    auto* next = dynamic_cast<RecipeSceneLayer*>(running->getChildren().front());
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->frameRow().scene, "Coco_Layer");
}

// On phones the third mold lies beyond the window: the row slides past once
// the scene's fade is over, then nudges on and back.
TEST_F(CandyView3Test, TheMoldRowsOpeningScrollIsSeenAfterTheFade) {
    h.stop();
    scenetest::HarnessOptions options;
    options.ads = kNoAds;
    std::string error;
    ASSERT_TRUE(h.start(options, error)) << error;
    zv::Director::getInstance()->replaceScene(
        zv::TransitionFade::create(RecipeFrameLayout::kFadeSeconds, makeRecipeScene("Candy_View_3")));
    h.frames(1);
    scene = h.layer<Candy_View_3>();
    ASSERT_NE(scene, nullptr);
    const ItemPanel& row = scene->moldPanel();
    const auto trace = zvtest::traceRow(row, 5.0, [this] { h.frames(1); });
    // Still at its end when the fade is over.
    ASSERT_GT(trace.size(), 31u);
    EXPECT_NEAR(trace[29].offset, row.endOffset().x, 1.f) << "the row slid while the scene faded in";
    zvtest::expectRowCue(row, trace);
}

}  // namespace
