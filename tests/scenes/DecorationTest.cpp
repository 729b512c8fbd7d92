// The sticker scene played on the virtual clock: entry, picking and placing
// stickers, the tab switch, the locks, when Next shows, the saved picture and
// the scene's answer to a missing or broken treat picture, for every
// Which_Level.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "SceneHarness.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Image.h"
#include "engine/services/Store.h"
#include "engine/services/TextureCache.h"
#include "game/core/Globals.h"
#include "game/core/RowNudge.h"
#include "game/core/mechanics/Layout.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/finishing/Decoration.h"

namespace {

namespace fs = std::filesystem;
using scenetest::centreOf;
using scenetest::SceneHarness;
using K = Decoration_Layout;
// The default for start(): with every network set to none no ad can fill. The lock test passes its
// own string, since it needs one network that rewards.
constexpr const char* kNoAds = "admob=none,unity=none,applovin=none,startapp=none";

// The treat a chocolate scene would leave: a full-screen transparent picture
// with one solid block, at (cx, cy) of the screen it was taken on.
constexpr int kBlockHalf = 40;
// No test looks for this colour itself: the block is checked by its alpha in the saved picture, or
// by comparing two shots of the screen.
constexpr uint8_t kTreatRGB[3] = {200, 40, 90};

// cy counts up from the bottom while image rows count down from the top, hence 1135 - y. A centre
// of (320, 568) fills columns 280 to 359 and rows 528 to 607. Nothing clips the block, so the
// centre must be at least kBlockHalf away from every edge.
zv::Image treatPicture(float cx, float cy) {
    zv::Image img(640, 1136);
    for (int y = int(cy) - kBlockHalf; y < int(cy) + kBlockHalf; ++y)
        for (int x = int(cx) - kBlockHalf; x < int(cx) + kBlockHalf; ++x) {
            uint8_t* p = img.pixel(x, 1135 - y);
            p[0] = kTreatRGB[0], p[1] = kTreatRGB[1], p[2] = kTreatRGB[2], p[3] = 255;
        }
    return img;
}

// What leaveTreat() puts on disk: a real picture, no file at all, a file of zero bytes, or text
// that is no image. Only Good should give the scene a treat picture and a mask.
enum class TreatFile { Good, Missing, Empty, Garbage };

class DecorationTest : public ::testing::Test {
protected:
    // Tests that read pixels pass draw = true and must still check isDrawing(), as a machine
    // without GL cannot give them a picture.
    void start(bool draw = false, const char* ads = kNoAds) {
        scenetest::HarnessOptions options;
        options.ads = ads;
        options.draw = draw;
        std::string error;
        ASSERT_TRUE(h.start(options, error)) << error;
    }

    // Writes the chocolate scene's picture so the block shows on the hole
    // of the current recipe (the picture is shifted by the treat's place).
    void leaveTreat(TreatFile kind) {
        const fs::path path = h.dataDir() / kDecorationTreatFile;
        fs::remove(path);
        if (kind == TreatFile::Missing) return;
        if (kind == TreatFile::Empty) {
            std::ofstream(path, std::ios::binary);
            return;
        }
        if (kind == TreatFile::Garbage) {
            std::ofstream(path, std::ios::binary) << "not a picture at all";
            return;
        }
        const DecorationPlacement p = decorationPlacement();
        const zv::Vec2 inPicture = middleOfTreat(p) - p.treatPos + zv::Vec2(320, 568);
        ASSERT_TRUE(treatPicture(inPicture.x, inPicture.y).saveToFile(path.string()));
        zv::TextureCache::getInstance().removeAllTextures();
    }

    // The globals outlive a test, so they are set anew each time, and before both the treat file
    // and the scene are made, because each depends on them. The treat file must also be there
    // before the scene loads it.
    void open(int whichLevel, TreatFile kind = TreatFile::Good) {
        Which_Level = whichLevel;
        Candy_2_Shape = 1;
        Candy_3_Shape = 1;
        Candy_3_Stick = 1;
        leaveTreat(kind);
        h.open(makeRecipeScene("Decoration"));
        scene = h.layer<Decoration>();
        ASSERT_NE(scene, nullptr);
    }

    // The gate is still shut at 2.1 s and open by 2.3 s, as the entry test checks, so 2.4 s is
    // just past it.
    void enter() { h.wait(2.4); }  // past the entry gate, panel at rest

    // Where the treat's body is: the middle of the hole, or for recipe 1
    // (whose hole is the treat picture itself) above the cap.
    static zv::Vec2 middleOfTreat(const DecorationPlacement& p) {
        if (p.recipe == DecorationRecipe::Cap) return p.holderPos + zv::Vec2(0, 100);
        return layout::L(K::kMaskX, K::kMaskY).point() + p.holeFromMaskCentre;
    }
    zv::Vec2 onTreat() const { return middleOfTreat(scene->placement()); }
    // Taps an icon of the selected tab as a player would, after scrolling it
    // into the middle of the row's window (whatever the panel picture's size).
    void tapIcon(int item) {
        const ItemPanel& row = scene->tab(scene->Tab_No);
        zv::ScrollView* view = row.scrollView();
        view->setContentOffset(zv::Vec2(view->getViewSize().width * 0.5f - row.item(item)->getPositionX(), 0));
        h.tap(centreOf(row.item(item)));
    }

    // Picks item `item` of the selected tab and waits out the pick's gate.
    void pick(int item) {
        tapIcon(item);
        h.wait(0.6);
    }
    // The tap shuts the input gate while the new row slides in; a touch sent before the 2.3 s are
    // over would be lost.
    void switchTo(int tab) {
        h.tap(centreOf(scene->tabButton(tab)));
        h.wait(2.3);
    }
    // Does not check that a sticker was stuck, so it also serves for touches that should do
    // nothing; callers look at stickerCount().
    void place(const zv::Vec2& p) {
        h.tap(p);
        h.wait(0.1);
    }

    SceneHarness h;
    Decoration* scene = nullptr;
};

TEST_F(DecorationTest, EntryBringsThePanelAndTabsInAndOpensTheGateAfterTheScroll) {
    start();
    open(2);
    EXPECT_FALSE(h.inputOn());
    EXPECT_FALSE(scene->nextButton()->isVisible());
    h.wait(1.6);
    EXPECT_NEAR(scene->panel()->getPositionY(), layout::L(0, K::kPanelY).point().y, 0.01);
    h.wait(0.5);
    for (int t = 1; t <= 3; ++t)
        EXPECT_NEAR(scene->tabButton(t)->getPositionY(), K::kTabY * layout::ry(), 0.01) << "tab " << t;
    EXPECT_FALSE(h.inputOn());
    h.wait(0.2);
    EXPECT_TRUE(h.inputOn());
    // Tab 1's row is shown and has slid to its start (and now nudges from
    // there); the others wait out of sight.
    EXPECT_EQ(scene->tab(1).scrollView()->getPosition(), zv::Vec2(K::kScrollX, K::kScrollY));
    const float offset = scene->tab(1).scrollView()->getContentOffset().x;
    EXPECT_LE(offset, 0.01f);
    EXPECT_GE(offset, row_nudge::nudgeOffset(scene->tab(1)) - 0.01f);
    EXPECT_EQ(scene->tab(2).scrollView()->getPositionY(), K::kScrollParkY);
    EXPECT_NE(scene->tabButton(1)->getScale(), layout::baseScale()) << "tab 1 pulses";
}

TEST_F(DecorationTest, APickedStickerIsStuckOnTheTreatWhereTheFingerTouches) {
    start();
    open(2);
    enter();
    const double before = h.now();
    pick(1);
    EXPECT_EQ(SceneHarness::plays("color tap.mp3", before), 1);
    EXPECT_TRUE(scene->Stamp_Mode);
    EXPECT_EQ(scene->Item_No, 1);
    EXPECT_EQ(scene->hintHand()->getPosition(), layout::L(K::kHandX, K::kHandY).point()) << "over the treat";
    bool shown = false, hidden = false;
    // At 60 frames a second 70 frames last about 1.17 s, longer than one blink, so both states
    // turn up wherever in the blink the loop starts.
    for (int i = 0; i < 70; ++i) {  // one blink a second
        h.frames(1);
        (scene->hintHand()->isVisible() ? shown : hidden) = true;
    }
    EXPECT_TRUE(shown && hidden) << "the hand blinks";

    place(onTreat());
    EXPECT_EQ(SceneHarness::plays("Color fill tap.mp3", before), 1);
    ASSERT_EQ(scene->stickerCount(), 1);
    zv::Sprite* sticker = dynamic_cast<zv::Sprite*>(scene->treatPicture()->getChildren().front());
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(sticker->getPictureName(), "Decoration_Use_item_1_1.png");
    // The sticker is a child of the treat picture and its position is local to that, so it is
    // turned back into a screen point before it is compared with the touch.
    const zv::Vec2 at = sticker->getParent()->convertToWorldSpace(sticker->getPosition());
    EXPECT_NEAR(at.x, onTreat().x, 0.5);
    EXPECT_NEAR(at.y, onTreat().y, 0.5);
    EXPECT_FALSE(scene->hintHand()->isVisible());
    // More of the same sticker, as many as wanted.
    place(onTreat() + zv::Vec2(10, 10));
    EXPECT_EQ(scene->stickerCount(), 2);
}

TEST_F(DecorationTest, TouchesThatDoNotPlaceAStickerPlaceNothing) {
    start();
    open(2);
    enter();
    // Before any pick, a touch on the treat does nothing.
    place(onTreat());
    EXPECT_EQ(scene->stickerCount(), 0);
    pick(3);
    // The picked item again: no sound, no bounce.
    const double again = h.now();
    // tapIcon() and not pick(), whose wait would hide a gate that shut and opened again.
    tapIcon(3);
    EXPECT_EQ(SceneHarness::plays("color tap.mp3", again), 0);
    EXPECT_TRUE(h.inputOn()) << "no pick gate either";
    // Just outside the sticker rectangle, on each side.
    const float rx = layout::rx(), ry = layout::ry();
    // Each point lies exactly on one edge, with its other coordinate well inside, so the edges
    // themselves count as outside. Item 3 is still in hand, so only the rectangle can refuse these
    // touches.
    for (const zv::Vec2 p : {zv::Vec2(K::kStickLeft * rx, 500 * ry), zv::Vec2(K::kStickRight * rx, 500 * ry),
                             zv::Vec2(300 * rx, K::kStickBottom * ry), zv::Vec2(300 * rx, K::kStickTop * ry)})
        place(p);
    EXPECT_EQ(scene->stickerCount(), 0);
    // Switching tabs drops the sticker in hand.
    switchTo(2);
    EXPECT_FALSE(scene->Stamp_Mode);
    EXPECT_EQ(scene->Item_No, 0);
    place(onTreat());
    EXPECT_EQ(scene->stickerCount(), 0);
}

TEST_F(DecorationTest, SwitchingTabsShowsTheNewRowAndMovesThePulse) {
    start();
    open(1);
    enter();
    const double t0 = h.now();
    // Tapped directly, not through switchTo(), so the checks below see the state right after the
    // tap, with the gate still shut.
    h.tap(centreOf(scene->tabButton(3)));
    EXPECT_EQ(SceneHarness::plays("leaves drag.mp3", t0), 1);
    EXPECT_EQ(scene->Tab_No, 3);
    EXPECT_FALSE(h.inputOn());
    EXPECT_EQ(scene->tab(1).scrollView()->getPosition(), zv::Vec2(K::kScrollX, K::kScrollAwayY));
    EXPECT_EQ(scene->tab(3).scrollView()->getPosition(), zv::Vec2(K::kScrollX, K::kScrollY));
    EXPECT_EQ(scene->tabButton(1)->getNumberOfRunningActions(), 0u);
    // Stopping the pulse alone would leave the old tab at whatever size it had reached, so its
    // scale has to be put back as well.
    EXPECT_FLOAT_EQ(scene->tabButton(1)->getScale(), layout::baseScale());
    EXPECT_NE(scene->tabButton(3)->getNumberOfRunningActions(), 0u);
    h.wait(2.3);
    EXPECT_TRUE(h.inputOn());
    EXPECT_NEAR(scene->tab(3).scrollView()->getContentOffset().x, 0.f, 0.01);
    // The selected tab's own button does nothing.
    const double t1 = h.now();
    h.tap(centreOf(scene->tabButton(3)));
    EXPECT_EQ(SceneHarness::plays("leaves drag.mp3", t1), 0);
}

TEST_F(DecorationTest, NextShowsAtTheFirstStickerPlacedOnceEveryTabWasPickedFrom) {
    start();
    open(3);
    enter();
    pick(1);
    place(onTreat());
    switchTo(2);
    pick(1);
    place(onTreat());
    EXPECT_FALSE(scene->nextButton()->isVisible()) << "two tabs only";
    switchTo(3);
    pick(1);
    // Next is decided when a sticker is placed, not when one is picked, so the third tab's pick
    // alone must not show it.
    EXPECT_FALSE(scene->nextButton()->isVisible()) << "all three picked, nothing placed since";
    place(onTreat());
    EXPECT_TRUE(scene->nextButton()->isVisible());
}

TEST_F(DecorationTest, ALockedStickerOpensThePopupAndAfterTheRewardTheNextTapPicksIt) {
    start(false, "admob=fill,unity=none,applovin=none,startapp=none");
    // The key is Decoration_, the tab, then the item, and true means locked. It is stored before
    // open(), so the row is built with the lock on.
    h.store().setBoolForKey("Decoration_1_4", true);
    h.store().flush();
    open(1);
    enter();
    ASSERT_TRUE(scene->tab(1).isLocked(4));
    tapIcon(4);
    EXPECT_TRUE(isPoppupOpen);
    EXPECT_EQ(scene->Item_No, 0);
    EXPECT_FALSE(scene->Stamp_Mode);
    h.wait(0.6);
    h.tap(centreOf(scene->locks().watchButton()));
    h.wait(8);  // the test ad plays and rewards
    EXPECT_FALSE(isPoppupOpen);
    // The reward has to clear both the stored flag and the lock on the row; with only one cleared,
    // the sticker would be locked again at the next visit or stay locked in this one.
    EXPECT_FALSE(h.store().getBoolForKey("Decoration_1_4"));
    EXPECT_FALSE(scene->tab(1).isLocked(4));
    EXPECT_EQ(scene->Item_No, 0) << "a reward does not pick";
    pick(4);
    EXPECT_EQ(scene->Item_No, 4);
    EXPECT_TRUE(scene->Stamp_Mode);
}

TEST_F(DecorationTest, StickersShowOnTheTreatOnlyAndOnlyThoseOnItAreSaved) {
    start(true);
    if (!h.host().isDrawing()) GTEST_SKIP() << "no GL on this machine";
    open(2);
    enter();
    const fs::path before = h.dataDir() / "before.png";
    std::string error;
    const zv::Vec2 beside = zv::Vec2(250 * layout::rx(), 700 * layout::ry());  // inside the rectangle, off the treat
    ASSERT_TRUE(h.host().shot(before.string(), error)) << error;

    pick(3);
    place(onTreat());
    place(beside);
    EXPECT_EQ(scene->stickerCount(), 2);
    const fs::path after = h.dataDir() / "after.png";
    ASSERT_TRUE(h.host().shot(after.string(), error)) << error;
    zv::Image a, b;
    ASSERT_TRUE(b.initWithImageFile(before.string()) && a.initWithImageFile(after.string()));
    auto screenPixel = [&](const zv::Image& img, const zv::Vec2& p) {
        const float k = float(img.getWidth()) / layout::visibleSize().width;
        return img.pixel(int(p.x * k), img.getHeight() - 1 - int(p.y * k));
    };
    auto same = [](const uint8_t* x, const uint8_t* y) {
        return std::abs(x[0] - y[0]) + std::abs(x[1] - y[1]) + std::abs(x[2] - y[2]) < 6;
    };
    EXPECT_FALSE(same(screenPixel(a, onTreat()), screenPixel(b, onTreat()))) << "the sticker on the treat shows";
    EXPECT_TRUE(same(screenPixel(a, beside), screenPixel(b, beside))) << "the one beside it is hidden";

    // Finish: the treat and the sticker on it are saved, nothing beside it.
    switchTo(2);
    pick(1);
    switchTo(3);
    pick(1);
    place(onTreat() + zv::Vec2(0, 20));
    ASSERT_TRUE(scene->nextButton()->isVisible());
    const double t0 = h.now();
    h.tap(centreOf(scene->nextButton()));
    EXPECT_EQ(SceneHarness::plays("tap button.mp3", t0), 1);
    const fs::path result = h.dataDir() / kDecorationResultFile;
    ASSERT_TRUE(fs::exists(result)) << "saved at the press";
    for (const auto& entry : fs::directory_iterator(h.dataDir()))
        EXPECT_FALSE(zv::isGameTemporaryName(entry.path().filename().string())) << entry.path();
    zv::Image saved;
    ASSERT_TRUE(saved.initWithImageFile(result.string()));
    EXPECT_EQ(saved.getWidth(), int(ViewResolutionSize.width));
    auto savedAlpha = [&](const zv::Vec2& p) { return saved.pixel(int(p.x), saved.getHeight() - 1 - int(p.y))[3]; };
    EXPECT_GT(savedAlpha(onTreat() + zv::Vec2(kBlockHalf - 5, -kBlockHalf + 5)), 200) << "the treat";
    EXPECT_EQ(savedAlpha(beside), 0) << "the sticker beside the treat stays out of the picture";
    EXPECT_EQ(savedAlpha(scene->holder()->getPosition() - zv::Vec2(0, 60)), 0) << "no stick, no mask";
    EXPECT_EQ(savedAlpha(zv::Vec2(20, 20)), 0) << "no background";

    h.wait(0.45);
    EXPECT_EQ(h.layer<Decoration>(), scene);
    h.wait(0.2);
    EXPECT_EQ(h.layer<Decoration>(), nullptr) << "on its way to the eating scene";
}

// Recipe 1's coat reaches past the frozen body: its hole is the treat's own
// picture laid exactly on it, on every screen kind, so no part of the coat is
// covered while stickers go on.
TEST_F(DecorationTest, RecipeOnesHoleIsTheTreatItself) {
    for (const auto& [w, hgt] : {std::pair{640, 1136}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << hgt);
        scenetest::HarnessOptions options;
        options.width = w;
        options.height = hgt;
        options.ads = kNoAds;
        std::string error;
        ASSERT_TRUE(h.start(options, error)) << error;
        open(1);
        ASSERT_TRUE(scene->mask().isBuilt());
        const zv::Sprite* shape = scene->mask().shape;
        const zv::Sprite* treat = scene->treatPicture();
        EXPECT_EQ(shape->getTexture(), treat->getTexture()) << "the hole is the treat picture";
        // The stencil is drawn in the inner mask's space, which is the outer one's.
        const zv::Vec2 holeAt = scene->mask().outer->convertToWorldSpace(shape->getPosition());
        const zv::Vec2 treatAt = treat->getParent()->convertToWorldSpace(treat->getPosition());
        EXPECT_LT(holeAt.distance(treatAt), 0.01f);
        h.stop();
    }
}

TEST_F(DecorationTest, TheCaptureIsTakenAtFullHeightAndTheBannerSquashComesBack) {
    start(true);
    if (!h.host().isDrawing()) GTEST_SKIP() << "no GL on this machine";
    open(1);
    // Together with the scene's own scale below this stands in for a banner that squashes the
    // scene to 0.9 of its height. It comes after open(), which makes the scene that is scaled.
    h.store().setFloatForKey("AdScaleRatio", 0.9f);
    zv::Director::getInstance()->getRunningScene()->setScaleY(0.9f);
    enter();
    // Marks all tabs as used by hand, so one pick and one placed sticker are enough to show Next.
    scene->Tab_Used = {true, true, true};
    pick(1);
    place(onTreat());
    h.tap(centreOf(scene->nextButton()));
    EXPECT_FLOAT_EQ(zv::Director::getInstance()->getRunningScene()->getScaleY(), 0.9f);
    zv::Image saved;
    ASSERT_TRUE(saved.initWithImageFile((h.dataDir() / kDecorationResultFile).string()));
    const zv::Vec2 p = onTreat();
    EXPECT_GT(saved.pixel(int(p.x), saved.getHeight() - 1 - int(p.y))[3], 200) << "the treat stands unsquashed";
}

TEST_F(DecorationTest, AFailedSaveLeavesNoOlderTreatBehindAndTheSceneStillLeaves) {
    start(true);
    if (!h.host().isDrawing()) GTEST_SKIP() << "no GL on this machine";
    open(2);
    const fs::path result = h.dataDir() / kDecorationResultFile;
    std::ofstream(result) << "an older treat";
    zvtest::blockWritesOf(h.dataDir() / kDecorationResultFile);  // the write fails
    enter();
    scene->Tab_Used = {true, true, true};
    pick(1);
    place(onTreat());
    h.tap(centreOf(scene->nextButton()));
    EXPECT_FALSE(fs::exists(result));
    h.wait(0.7);
    EXPECT_EQ(h.layer<Decoration>(), nullptr);
}

// Every Which_Level opens, with a good, missing, empty or unreadable treat
// picture; without one there is no mask and the scene still plays to the end.
struct OpenCase {
    int whichLevel;
    TreatFile file;
    const char* holder;
};

// Adds a parameter to the DecorationTest fixture, so these cases use the same start(), open() and
// pick() helpers.
class DecorationOpens : public DecorationTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(DecorationOpens, AndPlaysToTheEnd) {
    const OpenCase c = GetParam();
    start();
    open(c.whichLevel, c.file);
    EXPECT_EQ(scene->holder()->getPictureName(), c.holder);
    // Any file that does not load counts as no picture, and the mask is built only when there is
    // one.
    EXPECT_EQ(scene->hasTreatPicture(), c.file == TreatFile::Good);
    EXPECT_EQ(scene->mask().isBuilt(), c.file == TreatFile::Good);
    enter();
    EXPECT_TRUE(h.inputOn());
    for (int t = 1; t <= 3; ++t) {
        if (t > 1) switchTo(t);
        pick(3);
        // onTreat() comes from the placement and not from the picture, so it is valid in the cases
        // with no treat, where stickers must still be accepted and counted.
        place(onTreat());
    }
    EXPECT_EQ(scene->stickerCount(), 3);
    ASSERT_TRUE(scene->nextButton()->isVisible());
    h.tap(centreOf(scene->nextButton()));
    h.wait(0.7);
    EXPECT_EQ(h.layer<Decoration>(), nullptr);
}

// Every level runs with a good picture; the three bad kinds are spread over levels 1 to 3 rather
// than tried on each.
INSTANTIATE_TEST_SUITE_P(
    Levels, DecorationOpens,
    ::testing::Values(OpenCase{1, TreatFile::Good, "Candy_cap_up.png"}, OpenCase{2, TreatFile::Good, "Stick_1.png"},
                      OpenCase{3, TreatFile::Good, "Level_3_Stick_1.png"},
                      OpenCase{4, TreatFile::Good, "Candy_cap_up.png"},
                      OpenCase{1, TreatFile::Missing, "Candy_cap_up.png"},
                      OpenCase{2, TreatFile::Empty, "Stick_1.png"},
                      OpenCase{3, TreatFile::Garbage, "Level_3_Stick_1.png"}));

// The treat stands where the screen's kind (normal, tall, tablet) puts it,
// and the stick or cap where it stood in the chocolate scene's picture: that
// scene holds the treat at L(312, 800) and its picture's centre L(320, 568)
// goes to the treat's place; the layered mold's stick is (stickX, stickY)
// from the mold's middle, turned over with it.
struct PlaceCase {
    int width, height, whichLevel, shape;
    float treatX, treatY;  // L(x, y) of the screen's column
    float treatD;          // times LongdeviceScaleYDiff added to the y
    float stickX, stickY;  // the stick's plain offset from the held treat
};

class DecorationPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(DecorationPlaces, ByScreenKind) {
    const PlaceCase c = GetParam();
    SceneHarness h;
    scenetest::HarnessOptions options;
    options.width = c.width;
    options.height = c.height;
    options.ads = kNoAds;
    std::string error;
    ASSERT_TRUE(h.start(options, error)) << error;
    Which_Level = c.whichLevel;
    Candy_2_Shape = c.shape;
    Candy_3_Shape = c.shape;
    h.open(makeRecipeScene("Decoration"));
    auto* scene = h.layer<Decoration>();
    ASSERT_NE(scene, nullptr);
    const float d = LongdeviceScaleYDiff;
    const zv::Vec2 treat = layout::L(c.treatX, c.treatY).point() + zv::Vec2(0, c.treatD * d);
    const zv::Vec2 centre(float(int(ViewResolutionSize.width)) * 0.5f, float(int(ViewResolutionSize.height)) * 0.5f);
    const zv::Vec2 stick = treat + layout::L(312, 800).point() - centre + zv::Vec2(c.stickX, c.stickY);
    EXPECT_NEAR(scene->treatPicture()->getPositionX(), treat.x, 0.01);
    EXPECT_NEAR(scene->treatPicture()->getPositionY(), treat.y, 0.01);
    EXPECT_NEAR(scene->holder()->getPositionX(), stick.x, 0.01);
    EXPECT_NEAR(scene->holder()->getPositionY(), stick.y, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, DecorationPlaces,
                         ::testing::Values(PlaceCase{640, 1136, 2, 3, 323.5f, 216, 0.5f, 0, 0},
                                           PlaceCase{1080, 2340, 2, 3, 324, 220, 0.5f, 0, 0},
                                           PlaceCase{1536, 2048, 2, 2, 324, 220, 0, 0, 0},
                                           PlaceCase{1536, 2048, 3, 3, 328, 370, 0, -(164 - 160), -(413 - 222)},
                                           PlaceCase{1080, 2340, 3, 3, 331, 360, 0, -(164 - 160), -(413 - 222)},
                                           PlaceCase{1080, 2340, 1, 1, 330, 275, 0.5f, 0, 0}));

}  // namespace

// Tab 1's row nudges once its opening scroll is home; the first touch ends the
// nudge where the row stands and picks the sticker under the finger.
TEST_F(DecorationTest, TheStickerRowNudgesAndATouchDuringItPicksTheStickerUnderTheFinger) {
    start();
    open(2);
    const ItemPanel& row = scene->tab(1);
    ASSERT_LT(row.endOffset().x, -1.f) << "the sticker row fits its window: no cue";
    h.wait(2.05);
    EXPECT_NEAR(row.scrollView()->getContentOffset().x, 0.f, 0.5f) << "the opening scroll is home";
    h.wait(0.35);  // past the entry gate, mid-nudge
    const float touched = row.scrollView()->getContentOffset().x;
    EXPECT_LT(touched, -1.f) << "the row nudges";
    int shown = 0;  // an open sticker the nudged row shows in its window
    for (int j = row.itemCount(); j >= 1 && !shown; --j)
        if (!row.isLocked(j) && row.windowContains(centreOf(row.item(j)))) shown = j;
    ASSERT_GT(shown, 0);
    h.tap(centreOf(row.item(shown)));
    EXPECT_EQ(scene->Item_No, shown);
    h.wait(4.0);
    EXPECT_NEAR(row.scrollView()->getContentOffset().x, touched, 0.5f) << "the row moves no more";
}

TEST_F(DecorationTest, UntouchedTheStickerRowNudgesTwiceAndComesHome) {
    start();
    open(2);
    const ItemPanel& row = scene->tab(1);
    h.wait(2.05);
    int slides = 0;
    bool away = false;
    float furthest = 0.f;
    for (int n = 0; n < 4 * 60; ++n) {
        h.frames(1);
        const float x = row.scrollView()->getContentOffset().x;
        furthest = std::min(furthest, x);
        if (!away && x < -1.f) away = true, ++slides;
        if (away && x > -0.5f) away = false;
    }
    EXPECT_EQ(slides, row_nudge::kTimes);
    EXPECT_GE(furthest, row_nudge::nudgeOffset(row) - 0.5f);
    EXPECT_NEAR(row.scrollView()->getContentOffset().x, 0.f, 0.5f);
}
