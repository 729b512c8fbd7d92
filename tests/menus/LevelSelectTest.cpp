// The level select: intro pan, Home, dragging and its snapping, taps on carts
// (the 4.9 / 5 unit rule, the recipe table, a bouncing cart), the rate popup
// blocking the street, bubbles and the back key.

#include "MenuFixture.h"

#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Image.h"
#include "game/menus/Level_Screen.h"
#include "game/menus/Main_Scrren.h"
#include "game/menus/RatePopup.h"
#include "game/host/CommanBridge.h"
#include "platform/common/NodeDump.h"

using namespace menutest;
using LS = Level_Screen;

namespace {

// open leaves the level select at the start of its pan, for tests of the intro; browsing goes on
// to a street that reacts to touches. The helpers below then drive it with raw touches in world
// units.
class LevelSelectTest : public MenuTest {
protected:
    LS* open(Device device = {640, 1136}) {
        launch(device);
        show(LS::createScene());
        return layer<LS>();
    }
    // Past the intro pan, touches on, the street placed so `cart` stands
    // where it would after a drag.
    LS* browsing(int cart = 1, Device device = {640, 1136}) {
        LS* level = open(device);
        until(4.3);
        // Carts 1 and 2 are looked for at the start of the street, 3 and 4 at its end, where the
        // intro pan stops.
        level->street()->setPosition(cart <= 2 ? GameLayerPositionX : -1920.f, GameLayerPositionY);
        // A finger can only land on what the screen shows: a cart beyond the
        // edge is brought on screen as a drag would.
        const float x = worldCentre(level->cart(cart)).x, width = zv::Director::getInstance()->getVisibleSize().width;
        // Shifts the street so that the cart lands in the middle: at x 700 on a width of 640 the
        // shift is 320 - 700 = -380, which puts the cart at 320.
        if (x < 0.f || x > width) level->street()->setPositionX(level->street()->getPositionX() + width * 0.5f - x);
        // Tests count sound effects from zero, so whatever played on the way here is dropped.
        clearEffects();
        return level;
    }
    void dragBy(float dx, float y = 700) {
        // The starting side depends on the direction, which keeps the finger on a 640 wide screen:
        // a drag of 300 runs from 100 to 400, one of -300 from 540 to 240.
        const float x0 = dx > 0 ? 100.f : 540.f;
        host().drag(x0, y, x0 + dx, y, 0.3);
    }
    // Down at a cart's centre, a move of dx, up there.
    void slipTap(LS* level, int cart, float dx) {
        const zv::Vec2 c = worldCentre(level->cart(cart));
        host().touchDown(c.x, c.y);
        // A frame between the events lets the game handle the down before the move, and the move
        // before the up.
        frames(1);
        host().touchMove(c.x + dx, c.y);
        frames(1);
        host().touchUp(c.x + dx, c.y);
    }
    // Picks the bubbles by the start of their picture name, since the street also carries carts
    // and backgrounds. The pointers go stale once a bubble has gone, so tests ask anew after time
    // has passed.
    std::vector<zv::Sprite*> bubbles(LS* level) {
        std::vector<zv::Sprite*> out;
        for (zv::Node* n : level->street()->getChildren())
            if (auto* s = dynamic_cast<zv::Sprite*>(n); s && s->getPictureName().rfind("Bubble_", 0) == 0) out.push_back(s);
        return out;
    }
};

}  // namespace

TEST_F(LevelSelectTest, StreetPansToTheLastCartWithTouchesOffMeanwhile) {
    LS* level = open();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->street()->getPosition(), zv::Vec2(0, 0));
    EXPECT_FALSE(level->isTouchEnabled());
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(level->background(i)->getPictureName(), i % 2 ? "Level_Bg_1.png" : "Level_Bg_2.png");
        EXPECT_EQ(level->cart(i)->getPictureName(), "cart_" + std::to_string(i) + ".png");
        EXPECT_EQ(level->cart(i)->getLocalZOrder(), 5);
    }
    // Neighbouring backgrounds stand exactly one width apart, so the street has neither gap nor
    // overlap.
    EXPECT_EQ(level->background(2)->getPositionX() - level->background(1)->getPositionX(),
              level->background(1)->getContentSize().width);
    EXPECT_FALSE(level->star()->isActive());
    EXPECT_EQ(level->star()->getGlobalZOrder(), 2000.f);

    until(2.0);
    // The pan is even: 1920 units in 4 s are 480 a second, hence -960 at 2 s.
    EXPECT_NEAR(level->street()->getPositionX(), -960, 1.0);
    EXPECT_NEAR(level->homeButton()->getPositionX(), 65, 0.01) << "Home slid in by 2 s";
    until(4.0);
    EXPECT_EQ(level->street()->getPosition(), zv::Vec2(-1920, 0));
    // The two checks bracket 4.2 s: touches come back a little after the pan has ended, not
    // together with it.
    until(4.19);
    EXPECT_FALSE(level->isTouchEnabled());
    until(4.21);
    EXPECT_TRUE(level->isTouchEnabled());
}

TEST_F(LevelSelectTest, HomeSlidesInBelowTheTopOnTallScreens) {
    LS* level = open({1080, 2340});
    // The visible height on this device is 640 / 1080 * 2340 = 1386.6667 units. Home's height
    // scales with it and then drops by 45: 1075 * 1.22066 - 45 is about 1267.2.
    EXPECT_NEAR(level->homeButton()->getPositionY(), 1075 * (1386.6667 / 1136) - 45, 0.05);
    // Home starts far off the left edge and slides in.
    EXPECT_NEAR(level->homeButton()->getPositionX(), -560, 0.01);
    EXPECT_EQ(level->street()->getPosition(), zv::Vec2(0, GameLayerPositionY));
    until(4.0);
    EXPECT_EQ(level->street()->getPosition(), zv::Vec2(-1920, GameLayerPositionY));
}

// One drag: where the street stands, how far the finger goes and where the street must rest
// afterwards.
struct DragCase {
    const char* name;
    Device device;
    float from;     // street x before the drag
    float by;       // finger movement
    float expect;   // street x after
};

class LevelDrag : public LevelSelectTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(LevelDrag, StreetFollowsAndSnapsAtBothEnds) {
    const DragCase& c = GetParam();
    LS* level = browsing(1, c.device);
    // Overrides the place chosen by browsing, so that each case starts from its own x.
    level->street()->setPosition(c.from, GameLayerPositionY);
    dragBy(c.by);
    EXPECT_NEAR(level->street()->getPositionX(), c.expect, 0.01) << c.name;
    EXPECT_EQ(level->street()->getPositionY(), GameLayerPositionY);
}

// Inside its limits the street moves by the finger's distance: -1000 + 200 = -800. Past a limit it
// snaps back: -50 + 300 = 250 returns to 0, and -1800 - 300 = -2100 to -1920. A small overshoot
// stays, as -1900 - 22 = -1922 shows. On the tablet the start lies at 106, so 250 returns to 106,
// while 20 + 60 = 80 is short of it and stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDrag,
    ::testing::Values(DragCase{"follows", {640, 1136}, -1000, 200, -800},
                      DragCase{"follows left", {640, 1136}, -1000, -300, -1300},
                      DragCase{"right past the start", {640, 1136}, -50, 300, 0},
                      DragCase{"left past the end", {640, 1136}, -1800, -300, -1920},
                      DragCase{"just inside the end", {640, 1136}, -1900, -22, -1922},
                      DragCase{"tablet right past the start", {1536, 2048}, -50, 300, 106},
                      DragCase{"tablet left past the end", {1536, 2048}, -1800, -300, -1920},
                      // From its start the street can be dragged away on a tablet too.
                      DragCase{"tablet away from the start", {1536, 2048}, 106, -200, -94},
                      DragCase{"tablet short of the start", {1536, 2048}, 20, 60, 80}),
    [](const ::testing::TestParamInfo<DragCase>& p) {
        std::string n = p.param.name;
        // Test names may not contain spaces, so "follows left" becomes follows_left.
        for (char& ch : n) if (ch == ' ') ch = '_';
        return n;
    });

// Each block launches the game afresh, so its level pointer is kept inside the block. On the wide
// screen just the outer ends of the street need filling, which is why backgrounds 1 and 4 have one
// bleed and 2 has none.
TEST_F(LevelSelectTest, MirroredEdgesFillTallAndWideScreens) {
    auto bleeds = [](zv::Node* bg) {
        int n = 0;
        for (zv::Node* c : bg->getChildren()) n += c->getName() == "bleed" ? 1 : 0;
        return n;
    };
    {
        LS* level = open({640, 1136});
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(bleeds(level->background(i)), 0);
    }
    {
        LS* level = open({1080, 2340});
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(bleeds(level->background(i)), 2) << "above and below";
    }
    {
        LS* level = open({1536, 2048});
        EXPECT_EQ(bleeds(level->background(1)), 1);
        EXPECT_EQ(bleeds(level->background(2)), 0);
        EXPECT_EQ(bleeds(level->background(4)), 1);
    }
}

// On the tallest screens (9:21) the room above the street shows a lot of the
// top edge: it must read as more sky, not as a mirrored cloud or the shop's
// upside-down cone ball hanging from the top of the screen.
TEST_F(LevelSelectTest, TheSkyAboveTheStreetOnTheTallestScreenIsOnlySky) {
    // Drawing is on because this test judges pixels, not nodes.
    launch({1080, 2880}, /*draw*/ true);
    show(LS::createScene());
    LS* level = layer<LS>();
    until(4.3);  // the pan has ended
    // What floats over the street is not the street.
    level->homeButton()->setVisible(false);
    for (zv::Sprite* b : bubbles(level)) b->setVisible(false);
    if (level->swipeHand()) level->swipeHand()->setVisible(false);
    // Hiding takes effect in the picture with the next drawn frame, so one has to pass before the
    // shot.
    frames(1);

    const std::string file = (dataDir() / "sky.png").string();
    std::string error;
    ASSERT_TRUE(host().shot(file, error)) << error;
    zv::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(file));
    const zv::Size visible = zv::Director::getInstance()->getVisibleSize();
    // Pixels per world unit; it turns the unit distances below into picture rows.
    const float k = float(shot.getWidth()) / visible.width;
    // The play area sits centred in the shot, so half of the spare height lies above it. A shot of
    // 2880 rows with a play area of 2520 rows would start at row 180.
    const int playTop = int((shot.getHeight() - visible.height * k) * 0.5f);
    zv::Sprite* bg = level->background(4);
    // The world height of the upper edge of background 4; everything above it is the fill under
    // test.
    const float seam = bg->convertToWorldSpace(zv::Vec2(0, bg->getContentSize().height)).y;
    // Guards the scan: with hardly any room above the street it would look at few or no rows and
    // pass without proof.
    ASSERT_LT(seam, visible.height - 100.f) << "this screen must show room above the street";
    // World y grows upwards and rows grow downwards, hence the subtraction. Two rows are left out
    // at the seam, where the pictures may blend.
    const int seamRow = playTop + int((visible.height - seam) * k) - 2;

    // The pictures' sky runs from (169, 220, 255) at the top to paler blue
    // further down; clouds are white, the cone balls pink or outlined dark.
    auto isSky = [](const uint8_t* p) { return p[0] >= 160 && p[0] <= 200 && p[1] >= 214 && p[1] <= 235 && p[2] >= 248; };
    int notSky = 0, firstX = -1, firstY = -1;
    for (int y = playTop + 1; y < seamRow; ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            if (!isSky(shot.pixel(x, y)) && notSky++ == 0) firstX = x, firstY = y;
    // Null when nothing was found, so the message below must test it before reading a colour.
    const uint8_t* first = notSky ? shot.pixel(firstX, firstY) : nullptr;
    EXPECT_EQ(notSky, 0) << "first at pixel " << firstX << "," << firstY << " (play area from row " << playTop
                         << ", street from row " << seamRow << "), colour "
                         << (first ? testing::PrintToString(std::vector<int>{first[0], first[1], first[2]}) : "");
}

TEST_F(LevelSelectTest, AFingerDownDuringThePanDoesNotJumpTheStreetWhenTouchesComeBack) {
    LS* level = open();
    until(1.0);
    host().touchDown(100, 700);  // not heard: touches are off
    until(4.3);
    // The move is 300 units from a touch the level did not hear. If it were taken as a drag from
    // an old or zero position, the street would leap.
    host().touchMove(400, 700);
    EXPECT_EQ(level->street()->getPositionX(), -1920.f);
    host().touchUp(400, 700);
    EXPECT_EQ(effectCount("particle_sparkle.mp3"), 0);
}

TEST_F(LevelSelectTest, DragsAreIgnoredDuringTheIntroPan) {
    LS* level = open();
    until(1.0);
    const float x = level->street()->getPositionX();
    dragBy(-200);
    // The drag lasts 0.3 s, in which the pan covers 0.3 * 480 = 144 units. From about -480 the
    // street should come to -624; a drag that was obeyed would add another -200.
    EXPECT_NEAR(level->street()->getPositionX(), x - 0.3f * 480, 2.0) << "only the pan moved it";
}

// A sideways slip between finger down and up, and whether it still counts as a tap.
struct SlipCase {
    float dx;
    bool opens;
};

class LevelTapSlip : public LevelSelectTest, public ::testing::WithParamInterface<SlipCase> {};

TEST_P(LevelTapSlip, WholeUnitsOfMovementDecideATap) {
    LS* level = browsing(1);
    slipTap(level, 1, GetParam().dx);
    EXPECT_EQ(effectCount("particle_sparkle.mp3"), GetParam().opens ? 1 : 0) << GetParam().dx;
    // Touches go off as soon as a cart is accepted, so this tells an ignored slip from an accepted
    // one a second way.
    EXPECT_EQ(level->isTouchEnabled(), !GetParam().opens);
}

// The limit lies between 4.9 and 5 units and is the same in both directions.
INSTANTIATE_TEST_SUITE_P(Slips, LevelTapSlip,
                         ::testing::Values(SlipCase{0, true}, SlipCase{4.9f, true}, SlipCase{-4.9f, true},
                                           SlipCase{5.0f, false}, SlipCase{-5.0f, false}, SlipCase{30, false}));

// Carts are numbered by their place on the street, levels by recipe; the two differ for the later
// carts.
struct CartCase {
    int cart;
    int whichLevel;
    const char* firstScene;
};

class LevelCarts : public LevelSelectTest, public ::testing::WithParamInterface<CartCase> {};

TEST_P(LevelCarts, CartOpensItsRecipe) {
    const CartCase& c = GetParam();
    LS* level = browsing(c.cart);
    zv::Sprite* cart = level->cart(c.cart);
    // A value that is no recipe's number, so the moment at which the level is set can be seen.
    Which_Level = 0;
    tap(worldCentre(cart));
    EXPECT_EQ(level->selectedCart(), c.cart);
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_EQ(effectCount("particle_sparkle.mp3"), 1);
    EXPECT_GT(cart->getNumberOfRunningActions(), 0u) << "bouncing";
    EXPECT_TRUE(level->star()->isActive());
    EXPECT_EQ(level->star()->getPosition(), cart->getPosition());

    // The recipe starts with a delay: nothing has changed at 0.55 s, and by 0.65 s both the fade
    // and the level number are there.
    wait(0.55);
    EXPECT_FALSE(inFade());
    EXPECT_EQ(Which_Level, 0);
    wait(0.1);
    EXPECT_TRUE(inFade()) << "0.5 s fade into the recipe";
    EXPECT_EQ(Which_Level, c.whichLevel);
    // Longer than the 0.5 s fade, so the recipe is now the scene that remains.
    wait(0.6);
    EXPECT_FALSE(inFade());
    zv::Scene* scene = runningScene();
    ASSERT_FALSE(scene->getChildren().empty());
    const zv::Node* first = scene->getChildren().front();
    const std::string shown = zv::sceneLayerName(scene);
    // Either the layer name of the scene or the name of its first child may identify the recipe.
    EXPECT_TRUE(shown == c.firstScene || first->getName() == c.firstScene)
        << "cart " << c.cart << " opened " << shown << " (" << first->getName() << ")";
}

// Carts 3 and 4 are crossed: the third opens level 4 and the fourth level 3.
INSTANTIATE_TEST_SUITE_P(Table, LevelCarts,
                         ::testing::Values(CartCase{1, 1, "Candy_View_1"}, CartCase{2, 2, "Candy_View_2"},
                                           CartCase{3, 4, "Candy_View_4"}, CartCase{4, 3, "Candy_View_3"}));

TEST_F(LevelSelectTest, CartTableMatchesTheRecipes) {
    const int levels[] = {1, 2, 4, 3};
    for (int cart = 1; cart <= 4; ++cart) {
        const CartRecipe* row = cartRecipe(cart);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->whichLevel, levels[cart - 1]);
    }
    // Numbers outside 1 to 4 yield null from the table and from the scene factory, so callers have
    // to check the result.
    EXPECT_EQ(cartRecipe(0), nullptr);
    EXPECT_EQ(cartRecipe(5), nullptr);
    EXPECT_EQ(createCartScene(7), nullptr);
}

TEST_F(LevelSelectTest, ABouncingCartIsIgnored) {
    LS* level = browsing(1);
    // A stand-alone bounce of 0.2 + 0.2 = 0.4 s. The cart refuses taps while an action runs on it,
    // and the wait of 0.5 s below outlasts it.
    level->cart(1)->runAction(zv::Sequence::create(zv::ScaleTo::create(0.2f, 0.9f), zv::ScaleTo::create(0.2f, 1.f)));
    tap(worldCentre(level->cart(1)));
    EXPECT_EQ(effectCount("particle_sparkle.mp3"), 0);
    // The refused tap must not switch touches off, or the second tap could not work.
    EXPECT_TRUE(level->isTouchEnabled());
    wait(0.5);
    tap(worldCentre(level->cart(1)));
    EXPECT_EQ(effectCount("particle_sparkle.mp3"), 1);
}

TEST_F(LevelSelectTest, ATapBesideTheCartsOpensNothing) {
    LS* level = browsing(1);
    tap(320, 1000);
    EXPECT_EQ(effectCount("particle_sparkle.mp3"), 0);
    EXPECT_TRUE(level->isTouchEnabled());
}

TEST_F(LevelSelectTest, RatePopupBlocksTheStreetAndTheBackKeyClosesIt) {
    LS* level = browsing(1);
    // Opened directly through the bridge, without playing up to the moment at which it would
    // appear.
    CommanBridge::getInstance()->showReviewPopUp();
    ASSERT_NE(runningScene()->getChildByName("RatePopup"), nullptr);
    ASSERT_TRUE(isReviewRunning);

    const float x = level->street()->getPositionX();
    dragBy(-200, 1100);
    EXPECT_EQ(level->street()->getPositionX(), x);
    tap(worldCentre(level->cart(1)));
    // Home is tried too, since it is a menu button and gets its touches by another way than the
    // street.
    tap(worldCentre(level->homeButton()));
    EXPECT_EQ(effectCount("particle_sparkle.mp3"), 0);
    EXPECT_EQ(effectCount("tap button.mp3"), 0);

    back();
    EXPECT_EQ(runningScene()->getChildByName("RatePopup"), nullptr);
    EXPECT_NE(layer<LS>(), nullptr) << "the back key only closed the popup";
    EXPECT_TRUE(isReviewRunning) << "cleared 0.3 s later";
    wait(0.35);
    EXPECT_FALSE(isReviewRunning);
    // Together 0.95 s after the back key, long enough for a delayed return to the menu to show
    // itself if the key had also reached the level.
    wait(0.6);
    EXPECT_NE(layer<LS>(), nullptr);
    EXPECT_FALSE(inFade());

    // The street must be usable again once the popup is gone.
    tap(worldCentre(level->cart(1)));
    EXPECT_EQ(effectCount("particle_sparkle.mp3"), 1);
}

TEST_F(LevelSelectTest, HomeReturnsToTheMenuWithInputOffUntilItIsIn) {
    LS* level = browsing(1);
    level->homeButton()->setPosition(worldCentre(level->homeButton()));
    tap(worldCentre(level->homeButton()));
    EXPECT_EQ(effectCount("tap button.mp3"), 1);
    // Input goes off at once, one frame before the fade is seen, so a second tap cannot slip in
    // between.
    EXPECT_FALSE(inputEnabled());
    frames(1);
    EXPECT_TRUE(inFade());
    wait(0.9);
    EXPECT_TRUE(inFade()) << "a 1 s fade";
    EXPECT_FALSE(inputEnabled());
    // 0.9 + 0.2 = 1.1 s is past the 1 s fade; input has to be back by then, or the menu would stay
    // dead.
    wait(0.2);
    EXPECT_FALSE(inFade());
    EXPECT_NE(layer<Main_Scrren>(), nullptr);
    EXPECT_TRUE(inputEnabled());
}

TEST_F(LevelSelectTest, BackKeyReturnsToTheMenuAndStopsACartOnItsWay) {
    LS* level = browsing(1);
    tap(worldCentre(level->cart(1)));
    // Well before the recipe's fade, which starts about 0.6 s after the tap, so the scene change
    // is still pending when the back key comes.
    wait(0.2);
    back();
    frames(1);
    ASSERT_TRUE(inFade());
    EXPECT_NE(layer<Main_Scrren>(), nullptr);
    // Now 0.9 s after the tap: a recipe change that was still pending would have replaced the menu
    // or be fading.
    wait(0.7);
    EXPECT_NE(layer<Main_Scrren>(), nullptr) << "the cart's recipe did not follow";
    EXPECT_FALSE(inFade());
}

TEST_F(LevelSelectTest, BubblesRiseOnePerSecondAndGoAway) {
    LS* level = open();
    // The first bubble comes at 2 s; the two checks bracket that moment.
    until(1.99);
    EXPECT_TRUE(bubbles(level).empty());
    until(2.01);
    ASSERT_EQ(bubbles(level).size(), 1u);
    zv::Sprite* first = bubbles(level).front();
    EXPECT_EQ(first->getLocalZOrder(), 1);
    EXPECT_NEAR(first->getPositionY(), 652, 2.0);  // one frame of its rise
    const float x = first->getPositionX();
    EXPECT_GE(x, 100);
    EXPECT_LE(x, 2150);
    until(5.01);
    // Bubbles from seconds 2, 3, 4 and 5.
    EXPECT_EQ(bubbles(level).size(), 4u);
    until(6.0);
    // A rise from 652 to 1500 at even speed takes 8 s, so 4 s after its start the bubble is half
    // way, at 1076.
    EXPECT_NEAR(first->getPositionY(), 652 + (1500 - 652) * 0.5, 2.0);
    EXPECT_EQ(first->getPositionX(), x);
    until(9.99);
    EXPECT_EQ(bubbles(level).size(), 8u);
    // Nine have come, at seconds 2 to 10, and one has left, so the count stays at 8.
    until(10.02);  // the first is gone, the ninth has come
    EXPECT_EQ(bubbles(level).size(), 8u);
    // The old pointer is compared as an address and not followed, because its bubble is gone.
    for (zv::Sprite* b : bubbles(level)) EXPECT_NE(b, first);
}

// Once the pan has ended, a hand swipes to the right over the street, again
// and again, until the child first drags it; taps on the carts still work.
TEST_F(LevelSelectTest, AHandShowsThatTheStreetSwipesUntilItIsDragged) {
    LS* level = open();
    zv::Sprite* hand = level->swipeHand();
    ASSERT_NE(hand, nullptr) << "no cue that the street goes on";
    until(4.2);
    EXPECT_FALSE(hand->isVisible()) << "not during the pan";
    // Within the next few seconds it shows and moves rightwards each time round.
    float seenFrom = 1e9f, seenTo = -1e9f;
    int shownFrames = 0;
    // Counted frame by frame, as the cue comes and goes; a single look could fall into a pause.
    for (int n = 0; n < 4 * 60; ++n) {
        frames(1);
        if (!hand->isVisible()) continue;
        ++shownFrames;
        // Hidden frames were skipped above, so the range covers what the child sees and not a jump
        // back to the start.
        seenFrom = std::min(seenFrom, hand->getPositionX());
        seenTo = std::max(seenTo, hand->getPositionX());
    }
    EXPECT_GT(shownFrames, 60);
    EXPECT_GT(seenTo - seenFrom, 200.f) << "the hand swipes across";
    const zv::Rect box = hand->getBoundingBox();
    EXPECT_GE(box.getMinX(), -1.f);
    EXPECT_LE(box.getMaxX(), zv::Director::getInstance()->getVisibleSize().width + 1.f);
    // A drag to the right, the way the hand shows it; from the end of the street this moves it
    // back towards the start.
    dragBy(200);
    for (int n = 0; n < 3 * 60; ++n) {
        frames(1);
        EXPECT_FALSE(hand->isVisible()) << "the hand came back after a drag";
        // Stops at the first sighting, so one fault gives one message and not up to 180.
        if (hand->isVisible()) break;
    }
}

// Pictures of the swipe cue, for a person to look at (ZV_SCENE_SHOTS=DIR).
TEST_F(LevelSelectTest, SwipeCuePictures) {
    // Skipped without a folder: these pictures are for the eye, and the checks made here are few.
    const char* dir = std::getenv("ZV_SCENE_SHOTS");
    if (!dir) GTEST_SKIP() << "ZV_SCENE_SHOTS names no folder";
    for (Device d : {Device{640, 1136}, Device{1536, 2048}}) {
        launch(d, /*draw*/ true);
        show(LS::createScene());
        LS* level = layer<LS>();
        // A moment after the pan at which the hand is in view; the assertion below confirms it
        // before the shot.
        until(5.4);
        ASSERT_TRUE(level->swipeHand()->isVisible());
        std::string error;
        // For example level-swipe-640x1136.png.
        EXPECT_TRUE(host().shot(std::string(dir) + "/level-swipe-" + std::to_string(d.width) + "x" +
                                    std::to_string(d.height) + ".png",
                                error))
            << error;
    }
}
