// The painting scene on the virtual clock: the opening, the brush trail and
// its sound guard, stamps, the two tabs, and Next once both tabs were used.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SceneHarness.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Image.h"
#include "game/core/Globals.h"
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
        harness.open(Drow_View::createScene());
        scene = harness.layer<Drow_View>();
        ASSERT_NE(scene, nullptr);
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
    zv::Vec2 iconPoint(int t, int j) const { return centreOf(scene->icon(t, j)); }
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
    EXPECT_EQ(scene->panel()->getPosition(), recipe_layout::L(312, 925));
    EXPECT_FLOAT_EQ(scene->tabButton(1)->getPositionY(), 100 * recipe_layout::ry());
    EXPECT_FLOAT_EQ(scene->tabButton(2)->getPositionY(), 100 * recipe_layout::ry());
    EXPECT_EQ(scene->tabView(1)->getPosition(), zv::Vec2(20, 18));
    EXPECT_EQ(scene->tabView(1)->getContentOffset(), zv::Vec2::ZERO);
    EXPECT_GT(scene->tabView(2)->getPositionY(), 1000.f);
    shot("settled");
}

TEST_F(DrowViewTest, BrushLeavesATrailInTheChocolateColour110UnitsAboveTheFinger) {
    settle();
    const zv::Vec2 a = recipe_layout::L(250, 450), b = recipe_layout::L(400, 450);
    stroke({a, b});
    shot("trail");
    zv::Image image;
    const uint8_t* above = paintAt(image, (a + b) * 0.5f + zv::Vec2(0, 110));
    EXPECT_EQ(above[0], color_Code[2][0]);
    EXPECT_EQ(above[1], color_Code[2][1]);
    EXPECT_EQ(above[2], color_Code[2][2]);
    EXPECT_EQ(above[3], 255);
    EXPECT_EQ(paintAt(image, (a + b) * 0.5f)[3], 0) << "nothing under the finger itself";
    EXPECT_EQ(scene->treat()->getPosition(), recipe_layout::L(562, 369)) << "let go, the treat returns";
}

}  // namespace
