// The menus' tap targets and panels lie inside the visible area on short,
// tall and wide screens, and the full-screen pictures cover it. With the
// environment variable ZV_MENU_SHOTS set to a folder, the screens are also
// drawn and saved there as pictures to look at.

#include "MenuFixture.h"

#include <cstdlib>

#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/SceneTable.h"
#include "game/host/CommanBridge.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "game/gallery/TreatGallery.h"
#include "game/menus/Gallery.h"
#include "game/menus/Level_Screen.h"
#include "game/menus/Loading_Screen.h"
#include "game/menus/Main_Scrren.h"
#include "game/menus/RatePopup.h"
#include "game/scenes/RecipeStandIn.h"
#include "game/menus/SettingPanel.h"
#include "game/menus/SplashScreen.h"

using namespace menutest;

namespace {

// A device shape and its label; the label appears in failure messages, picture file names and test
// names.
struct Screen {
    const char* name;
    Device device;
};

// Runs every test below once per screen shape. The checks compare boxes in world coordinates with
// the visible area, so a node's parents and scale are taken into account.
class MenuLayout : public MenuTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        const char* dir = std::getenv("ZV_MENU_SHOTS");
        // A std::string must not be built from a null pointer, so an unset variable becomes an
        // empty string, which stands for "no pictures".
        shots_ = dir ? dir : "";
        // Drawing is asked for just when pictures are wanted; the layout checks read the nodes and
        // need no rendered frame.
        launch(GetParam().device, !shots_.empty());
    }
    void picture(const std::string& what) {
        // Without a folder this does nothing, so tests can call it unconditionally.
        if (shots_.empty() || !host().isDrawing()) return;
        std::string error;
        // For example 640x1136-splash.png inside the chosen folder.
        const std::string path = shots_ + "/" + GetParam().name + "-" + what + ".png";
        EXPECT_TRUE(host().shot(path, error)) << error;
    }
    zv::Rect visible() const { return zv::Rect(0, 0, ViewResolutionSize.width, ViewResolutionSize.height); }
    zv::Rect worldBox(const zv::Node* node) const {
        // The box comes from the content size, starting at the node's own origin; the world
        // transform then brings in position, anchor and scale.
        const zv::Rect local(0, 0, node->getContentSize().width, node->getContentSize().height);
        return node->getNodeToWorldTransform().applyToRect(local);
    }
    // The whole box is on screen (half a unit of slack for rounding).
    void expectInside(const zv::Node* node, const std::string& what) {
        ASSERT_NE(node, nullptr) << what;
        const zv::Rect b = worldBox(node), v = visible();
        EXPECT_GE(b.getMinX(), v.getMinX() - 0.5f) << what << " on " << GetParam().name;
        EXPECT_GE(b.getMinY(), v.getMinY() - 0.5f) << what << " on " << GetParam().name;
        EXPECT_LE(b.getMaxX(), v.getMaxX() + 0.5f) << what << " on " << GetParam().name;
        EXPECT_LE(b.getMaxY(), v.getMaxY() + 0.5f) << what << " on " << GetParam().name;
    }
    // The opposite of expectInside: the box may reach past the edges but may fall short by at most
    // half a unit. With a visible width of 640, a box from -20 to 660 covers it, while one from 1
    // to 660 leaves a gap and fails.
    void expectCovers(const zv::Node* node, const std::string& what) {
        ASSERT_NE(node, nullptr) << what;
        const zv::Rect b = worldBox(node), v = visible();
        EXPECT_LE(b.getMinX(), v.getMinX() + 0.5f) << what << " on " << GetParam().name;
        EXPECT_LE(b.getMinY(), v.getMinY() + 0.5f) << what << " on " << GetParam().name;
        EXPECT_GE(b.getMaxX(), v.getMaxX() - 0.5f) << what << " on " << GetParam().name;
        EXPECT_GE(b.getMaxY(), v.getMaxY() - 0.5f) << what << " on " << GetParam().name;
    }

    std::string shots_;
};

}  // namespace

TEST_P(MenuLayout, SplashCoversTheScreen) {
    // No show call is needed here: the splash is the screen that launch leaves running.
    expectCovers(layer<SplashScreen>()->picture(), "splash picture");
    until(1.0);
    picture("splash");
}

TEST_P(MenuLayout, MainMenuButtonsAndTitleAreOnScreen) {
    show(Main_Scrren::createScene());
    // The menu is measured at 6 s, once its entrance has played; earlier boxes could belong to
    // nodes still on their way in.
    until(6.0);
    Main_Scrren* menu = layer<Main_Scrren>();
    expectCovers(menu->node(Main_Scrren::Background), "background");
    for (Main_Scrren::Item i : {Main_Scrren::Title, Main_Scrren::Play, Main_Scrren::Sound, Main_Scrren::MoreApps,
                                Main_Scrren::CandyBox, Main_Scrren::Lolly})
        expectInside(menu->node(i), Main_Scrren::kNodes[i].name);
    picture("main-menu");
}

TEST_P(MenuLayout, MainMenuGalleryButtonCrowdsNothing) {
    show(Main_Scrren::createScene());
    until(6.0);
    Main_Scrren* menu = layer<Main_Scrren>();
    const zv::Node* gallery = menu->node(Main_Scrren::GalleryButton);
    expectInside(gallery, "gallery button");
    const zv::Rect box = worldBox(gallery);
    // The width is in world units, so the same minimum holds on each of the screen shapes.
    EXPECT_GE(box.size.width, 80.f) << "a child's finger needs room";
    for (Main_Scrren::Item i : {Main_Scrren::Title, Main_Scrren::Play, Main_Scrren::Sound, Main_Scrren::MoreApps,
                                Main_Scrren::CandyBox, Main_Scrren::Lolly})
        EXPECT_FALSE(box.intersectsRect(worldBox(menu->node(i))))
            << "gallery button over " << Main_Scrren::kNodes[i].name << " on " << GetParam().name;
}

TEST_P(MenuLayout, GalleryPageAndLargeViewAreOnScreen) {
    const std::string source = zv::FileUtils::getInstance()->getWritablePath() + "gallery-source.png";
    // The treat is an opaque pink block with a transparent border of 20 pixels, saved to a file
    // because the gallery takes its treats from a path.
    zv::Image treat(120, 300);
    for (int y = 20; y < 280; ++y)
        for (int x = 20; x < 100; ++x) {
            uint8_t* p = treat.pixel(x, y);
            p[0] = 255, p[1] = 111, p[2] = 168, p[3] = 255;
        }
    ASSERT_TRUE(treat.saveToFile(source));
    // Seven treats are one more than a page of six cards, which forces a second page. The recipe
    // number 1 + i % 4 runs 1, 2, 3, 4, 1, 2, 3.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(TreatGallery::instance().keep(source, 1 + i % 4, {124, 2, 5}));
    show(Gallery::createScene());
    until(1.0);
    Gallery* gallery = layer<Gallery>();
    ASSERT_EQ(gallery->cards().size(), 6u);
    EXPECT_EQ(gallery->pageCount(), 2);
    expectInside(gallery->backButton(), "back button");
    for (const zv::Sprite* card : gallery->cards()) expectInside(card, "a card");
    // Starting b at a + 1 compares each pair once, 15 pairs for six cards, and keeps a card from
    // being compared with itself.
    for (size_t a = 0; a < gallery->cards().size(); ++a)
        for (size_t b = a + 1; b < gallery->cards().size(); ++b)
            EXPECT_FALSE(worldBox(gallery->cards()[a]).intersectsRect(worldBox(gallery->cards()[b])));
    EXPECT_FALSE(worldBox(gallery->backButton()).intersectsRect(worldBox(gallery->cards()[0])));
    picture("gallery");
    gallery->openLarge(0);
    // until names a point in time and not a duration, so this gives the large view half a second
    // after the 1.0 above.
    until(1.5);
    ASSERT_TRUE(gallery->isLargeOpen());
    expectInside(gallery->getChildByName("large view")->getChildByName("treat"), "the treat shown large");
    picture("gallery-large");
}

TEST_P(MenuLayout, LoadingBarIsOnScreen) {
    show(Loading_Screen::createScene());
    until(1.5);
    Loading_Screen* loading = layer<Loading_Screen>();
    expectCovers(loading->background(), "background");
    expectInside(loading->barFrame(), "bar frame");
    picture("loading");
}

TEST_P(MenuLayout, LevelSelectHomeAndTheLastCartAreOnScreen) {
    show(Level_Screen::createScene());
    // The intro pan must be over: cart 4 comes on screen through it.
    until(4.5);
    Level_Screen* level = layer<Level_Screen>();
    expectInside(level->homeButton(), "Home");
    expectInside(level->cart(4), "cart 4 after the pan");
    picture("level-select");
}

TEST_P(MenuLayout, UnfoldedSettingsPanelIsOnScreen) {
    show(RecipeStandIn::createScene("Candy_View_2"));
    auto* panel = static_cast<SettingPanel*>(layer<RecipeStandIn>()->settingPanel());
    // Button 1 unfolds the panel, and the wait lets the buttons reach their places. Without it the
    // boxes would be measured in mid-movement.
    tap(worldCentre(panel->button(1)));
    wait(1.0);
    for (int i = 1; i <= 4; ++i) expectInside(panel->button(i), "settings button " + std::to_string(i));
    picture("settings-panel");
}

TEST_P(MenuLayout, RatePopupIsCentredAndDimsEverything) {
    show(Level_Screen::createScene());
    until(4.5);
    // The popup is opened through the bridge on top of the level select, and is then found by name
    // among the children of the running scene.
    CommanBridge::getInstance()->showReviewPopUp();
    auto* popup = dynamic_cast<RatePopup*>(runningScene()->getChildByName("RatePopup"));
    ASSERT_NE(popup, nullptr);
    expectInside(popup->panel(), "panel");
    expectInside(popup->closeButton(), "close button");
    const zv::Rect panel = worldBox(popup->panel());
    EXPECT_NEAR(panel.getMidX(), ViewResolutionSize.width / 2, 1.0);
    EXPECT_NEAR(panel.getMidY(), ViewResolutionSize.height / 2, 1.0);
    // The dimmer is a menu item, so its normal image is measured, which is what the player sees.
    expectCovers(popup->dimmer()->getNormalImage(), "dim");
    // Stars are chosen before the Rate button is measured, because the choice decides which button
    // the popup offers.
    tap(worldCentre(popup->star(4)));
    expectInside(popup->rateButton(), "rate button");
    picture("rate-popup");
}

// The shapes span the range of proportions: 320x480 is 1.5 times as high as wide, 1080x2340 about
// 2.17 times and 1536x2048 about 1.33 times.
INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(Screen{"640x1136", {640, 1136}}, Screen{"1080x2340", {1080, 2340}},
                                           Screen{"1536x2048", {1536, 2048}}, Screen{"320x480", {320, 480}}),
                         [](const ::testing::TestParamInfo<Screen>& p) { return std::string("s") + p.param.name; });
