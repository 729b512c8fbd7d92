// Every button of every screen, tapped without a grown-up: no link, mail or
// share reaches the host. On each screen (the menus, the rate popup with one
// and with five stars, and every recipe scene with its settings panel
// unfolded, the gallery with a few treats and its large view) the centre of
// every node that shows a picture is tapped, each on the screen opened anew;
// where the parental gate opens it is closed again. The places the gate opened
// for must include the screen's own leaving buttons, and no treat is deleted.

#include "MenuFixture.h"

#include <set>

#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/System.h"
#include "game/core/Globals.h"
#include "game/core/gate/ParentalGate.h"
#include "game/gallery/TreatGallery.h"
#include "game/host/CommanBridge.h"
#include "game/menus/Gallery.h"
#include "game/menus/Level_Screen.h"
#include "game/menus/Main_Scrren.h"
#include "game/menus/RatePopup.h"
#include "game/menus/SettingPanel.h"
#include "game/scenes/RecipeStandIn.h"
#include "game/scenes/SceneTable.h"

using namespace menutest;

namespace {

struct Screen {
    std::string name;
    std::function<void()> open;
    std::set<GatePlace> mustAsk;  // the gate places of this screen's buttons
};

class GateWalk : public MenuTest {
protected:
    // Centres of every shown node with a picture, inside the visible area.
    static void collect(zv::Node* node, const zv::AffineTransform& parentToWorld, bool shown,
                        std::vector<zv::Vec2>& out) {
        const zv::AffineTransform toWorld = parentToWorld.concat(node->getNodeToParentTransform());
        shown = shown && node->isVisible();
        if (!shown) return;
        const zv::Size size = node->getContentSize();
        if (!node->getPictureName().empty() && size.width > 0 && size.height > 0) {
            const zv::Rect box = toWorld.applyToRect(zv::Rect(0, 0, size.width, size.height));
            const zv::Vec2 c(box.getMidX(), box.getMidY());
            const zv::Size visible = ViewResolutionSize;
            if (box.size.width > 0 && c.x > 0 && c.y > 0 && c.x < visible.width && c.y < visible.height)
                out.push_back(c);
        }
        for (zv::Node* child : node->getChildren()) collect(child, toWorld, shown, out);
    }
    std::vector<zv::Vec2> targets() {
        std::vector<zv::Vec2> out;
        if (zv::Scene* scene = runningScene()) collect(scene, zv::AffineTransform(), true, out);
        return out;
    }
    int leftTheGame() const { return hostCalls("openURL") + hostCalls("sharePhoto"); }

    // Each target is tapped on a freshly opened screen, so no lock left by an
    // earlier tap (the menu's, the panel's) hides a button from the walk.
    std::set<GatePlace> walk(const Screen& screen) {
        std::set<GatePlace> asked;
        screen.open();
        const size_t count = targets().size();
        EXPECT_GT(count, 0u);
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) screen.open();
            const std::vector<zv::Vec2> points = targets();
            if (i >= points.size()) break;
            tap(points[i]);
            if (ParentalGate::isOpen()) {
                const zv::Value section = ParentalGate::dumpSection();
                GatePlace place;
                if (gatePlaceByName(section.asValueMap().at("place").asString(), place)) asked.insert(place);
                ParentalGate::close();
            }
            wait(1.0);  // whatever the tap started plays out
        }
        return asked;
    }
    // `n` small treats in the gallery, one of each recipe in turn.
    void keepTreats(int n) {
        const std::string source = zv::FileUtils::getInstance()->getWritablePath() + "walk-treat.png";
        zv::Image treat(60, 90);
        for (int y = 10; y < 80; ++y)
            for (int x = 10; x < 50; ++x) treat.pixel(x, y)[0] = 220, treat.pixel(x, y)[3] = 255;
        ASSERT_TRUE(treat.saveToFile(source));
        for (int i = 0; i < n; ++i) ASSERT_TRUE(TreatGallery::instance().keep(source, 1 + i % 4, {124, 2, 5}));
    }
    void unfoldPanel() {
        zv::Scene* scene = runningScene();
        for (zv::Node* child : scene ? scene->getChildren() : std::vector<zv::Node*>{}) {
            for (zv::Node* inner : child->getChildren()) {
                if (auto* panel = dynamic_cast<SettingPanel*>(inner)) {
                    tap(worldCentre(panel->button(1)));
                    wait(1.0);
                    return;
                }
            }
        }
    }
};

}  // namespace

TEST_F(GateWalk, NoButtonOfAnyScreenReachesTheHostWithoutAPassedGate) {
    launch();
    constexpr int kTreats = 3;
    keepTreats(kTreats);
    std::vector<Screen> screens;
    screens.push_back({"Main_Scrren", [this] {
                           show(Main_Scrren::createScene());
                           until(5.2);
                       },
                       {GatePlace::MoreGames}});
    screens.push_back({"Level_Screen", [this] {
                           show(Level_Screen::createScene());
                           wait(5.0);
                       },
                       {}});
    screens.push_back({"Gallery", [this] {
                           show(Gallery::createScene());
                           until(1.0);
                       },
                       {}});
    screens.push_back({"Gallery large view", [this] {
                           show(Gallery::createScene());
                           until(1.0);
                           Gallery* gallery = layer<Gallery>();
                           ASSERT_NE(gallery, nullptr);
                           ASSERT_FALSE(gallery->cards().empty());
                           tap(worldCentre(gallery->cards()[0]));
                           ASSERT_TRUE(gallery->isLargeOpen());
                       },
                       {GatePlace::GalleryDelete, GatePlace::GalleryShare}});
    for (int stars : {1, 5}) {
        screens.push_back({"RatePopup " + std::to_string(stars), [this, stars] {
                               show(RecipeStandIn::createScene("Candy_View_2"));
                               store().setIntegerForKey("isReviewCancle", 0);
                               CommanBridge::getInstance()->showReviewPopUp();
                               auto* popup = dynamic_cast<RatePopup*>(runningScene()->getChildByName("RatePopup"));
                               if (popup) tap(worldCentre(popup->star(stars)));
                               wait(0.7);
                           },
                           {stars == 5 ? GatePlace::Rate : GatePlace::Contact}});
    }
    for (const RecipeSceneEntry& entry : recipeSceneTable()) {
        const std::string name = entry.frame.scene;
        const int level = entry.startsLevel ? entry.startsLevel : (name == "Candy_View_2_1" ? 2 : 1);
        screens.push_back({name, [this, name, level] {
                               Which_Level = level;
                               show(makeRecipeScene(name));
                               wait(3.0);
                               unfoldPanel();
                           },
                           {GatePlace::ShareScreenshot}});
    }
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        const std::set<GatePlace> asked = walk(screen);
        for (GatePlace place : screen.mustAsk)
            EXPECT_TRUE(asked.count(place)) << "the gate never opened for " << gatePlaceName(place);
        EXPECT_EQ(leftTheGame(), 0);
        EXPECT_TRUE(zv::System::getOpenedURLs().empty());
        EXPECT_FALSE(isShareRunning);
        EXPECT_EQ(TreatGallery::instance().count(), kTreats) << "a treat went without a grown-up";
    }
}
