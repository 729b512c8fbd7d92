// The eating scene on the virtual clock: the banner's drop, taps before and
// after it lands, bites on and off the picture, the settings panel after the
// 31st bite (once), the stick of every recipe, and saved pictures that are
// missing or broken.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "SceneHarness.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "game/core/Globals.h"
#include "game/scenes/SceneTable.h"
#include "game/menus/SettingPanel.h"
#include "game/scenes/finishing/Eating_View.h"

namespace {

using scenetest::centreOf;
using scenetest::SceneHarness;
constexpr const char* kNoAds = "admob=none,unity=none,applovin=none,startapp=none";

// A treat picture as the decoration scene saves it: screen-sized, transparent
// but for an opaque block in the middle (x 220..420, y 400..800).
void writeTreatPicture(int w, int h) {
    zv::Image image(w, h);
    if (w > 2000) {  // a picture too large for the screen: its size is all that matters
        ASSERT_TRUE(image.saveToFile(zv::FileUtils::getInstance()->getWritablePath() + "Eting_ToSave_2.png"));
        return;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int up = h - 1 - y;
            if (x < 220 || x >= 420 || up < 400 || up >= 800) continue;
            uint8_t* p = image.pixel(x, y);
            p[0] = 200, p[1] = 90, p[2] = 60, p[3] = 255;
        }
    ASSERT_TRUE(image.saveToFile(zv::FileUtils::getInstance()->getWritablePath() + "Eting_ToSave_2.png"));
}

class EatingViewTest : public ::testing::Test {
protected:
    enum class Picture { Treat, Missing, Empty, Garbage, TooLarge };

    void SetUp() override {}

    void launch(Picture picture = Picture::Treat, int level = 1, int width = 640, int height = 1136) {
        scenetest::HarnessOptions options;
        options.ads = kNoAds;
        options.draw = true;
        options.width = width;
        options.height = height;
        std::string error;
        ASSERT_TRUE(harness.start(options, error)) << error;
        const std::string path = zv::FileUtils::getInstance()->getWritablePath() + "Eting_ToSave_2.png";
        switch (picture) {
            case Picture::Treat: writeTreatPicture(640, 1136); break;
            case Picture::Missing: break;
            case Picture::Empty: std::ofstream(path).flush(); break;
            case Picture::Garbage: std::ofstream(path) << "not a picture"; break;
            case Picture::TooLarge: writeTreatPicture(4096, 4096); break;
        }
        Which_Level = level;
        Candy_2_Shape = 3;
        Candy_3_Shape = 2;
        Candy_3_Stick = 7;
        Candy_4_Stick = 5;
        harness.open(makeRecipeScene("Eating_View"));
        scene = harness.layer<Eating_View>();
        ASSERT_NE(scene, nullptr);
    }

    // Past the banner's landing (1.5 s after creation).
    void landed() { harness.wait(1.6); }

    // Pictures are kept only when ZV_SCENE_SHOTS names a directory; without it this does nothing,
    // so no test may depend on the file.
    void shot(const std::string& name) {
        const char* dir = std::getenv("ZV_SCENE_SHOTS");
        if (!dir) return;
        std::string error;
        EXPECT_TRUE(harness.host().shot(std::string(dir) + "/eat-" + name + ".png", error)) << error;
    }

    // Looked up through the current scene on each call, so it follows a new launch instead of
    // keeping an old panel.
    SettingPanel* panel() const { return dynamic_cast<SettingPanel*>(scene->settingPanel()); }

    SceneHarness harness;
    // Null until launch has opened the scene, and replaced by each later launch.
    Eating_View* scene = nullptr;
};

TEST_F(EatingViewTest, TapsBeforeTheBannerLandsDoNothing) {
    launch();
    EXPECT_FALSE(scene->Can_Eat);
    // 1.4 s stops just short of the landing at 1.5 s; the 0.15 s further down carries the clock
    // past it.
    harness.wait(1.4);
    harness.tap(zv::Vec2(320, 600));
    // An early tap is ignored altogether: neither the sound, the scene's counter nor the mask's
    // own count may move.
    EXPECT_EQ(SceneHarness::plays("eat.mp3"), 0);
    EXPECT_EQ(scene->Bite_Count, 0);
    EXPECT_EQ(scene->biteMask().biteCount(), 0);
    harness.wait(0.15);
    EXPECT_TRUE(scene->Can_Eat);
    EXPECT_NEAR(scene->banner()->getPositionY(), 835, 0.01);
    harness.tap(zv::Vec2(320, 600));
    EXPECT_EQ(SceneHarness::plays("eat.mp3"), 1);
    EXPECT_EQ(scene->Bite_Count, 1);
}

TEST_F(EatingViewTest, ABiteCutsAHoleAndCrumbsWhereTheFingerIs) {
    launch();
    landed();
    shot("landed");
    const zv::Vec2 p(320, 600);
    harness.tap(p);
    EXPECT_EQ(scene->Bite_Count, 1);
    ASSERT_NE(scene->biteParticle(), nullptr);
    EXPECT_TRUE(scene->biteParticle()->isActive());
    EXPECT_LT(scene->biteParticle()->getPosition().distance(p), 0.01f);
    // The bite is drawn into the one bitten picture of the stencil.
    EXPECT_EQ(scene->biteMask().biteCount(), 1);
    ASSERT_NE(scene->biteMask().bitten(), nullptr);
    ASSERT_EQ(scene->biteMask().biteStencil()->getChildrenCount(), 1u);
    EXPECT_EQ(scene->biteMask().biteContent()->getChildrenCount(), 0u) << "a bite leaves no rim";
    harness.wait(0.5);
    shot("bitten");
}

TEST_F(EatingViewTest, ATapOutsideThePictureSoundsButMakesNoBite) {
    launch();
    landed();
    // The picture is screen-sized: lifted a little, the strip below its
    // bottom edge is on the screen and outside it.
    zv::Node* picture = scene->biteMask().outer();
    picture->setPositionY(picture->getPositionY() + 60.f);
    harness.tap(zv::Vec2(320, 20));
    EXPECT_EQ(SceneHarness::plays("eat.mp3"), 1);
    EXPECT_EQ(scene->Bite_Count, 0);
    // On the picture's transparent part a bite still counts.
    harness.tap(zv::Vec2(40, 100));
    EXPECT_EQ(scene->Bite_Count, 1);
}

TEST_F(EatingViewTest, The31stBiteOpensTheSettingsPanelOnceWhenItsTouchEnds) {
    launch();
    landed();
    const zv::Vec2 p(320, 600);
    // Thirty bites stay one short of the trigger. They all land on one spot, so biting where a
    // hole already is counts too.
    for (int i = 0; i < 30; ++i) {
        harness.tap(p);
        harness.frames(2);
    }
    EXPECT_EQ(panel()->openFlag(), 0);
    EXPECT_EQ(SceneHarness::plays("start.mp3"), 0);
    // The last touch is split into down and up to tell the two moments apart: the bite counts on
    // the way down, the panel opens on the way up.
    harness.down(p);
    harness.frames(1);
    EXPECT_EQ(scene->Bite_Count, 31);
    EXPECT_EQ(panel()->openFlag(), 0) << "the panel waits for the touch to end";
    harness.up(p);
    EXPECT_EQ(SceneHarness::plays("start.mp3"), 1);
    EXPECT_EQ(panel()->openFlag(), 1);
    EXPECT_EQ(scene->hintHand()->getTag(), 20);
    harness.wait(1.2);
    shot("panel");
    // Bites go on counting after the panel has opened, 31 + 5 = 36, while start.mp3 stays at one
    // play, so the opening is not repeated.
    for (int i = 0; i < 5; ++i) {
        harness.tap(p);
        harness.frames(2);
    }
    EXPECT_EQ(SceneHarness::plays("start.mp3"), 1);
    EXPECT_EQ(scene->Bite_Count, 36);
}

TEST_F(EatingViewTest, EveryRecipeStandsTheTreatOnItsStickOrCap) {
    struct Case {
        int level;
        const char* picture;
        zv::Vec2 at;
        float rotation;
        int z;
    };
    // Candy_2_Shape 3, Candy_3_Shape 2, Candy_3_Stick 7, Candy_4_Stick 5, on a 640 x 1136 screen (no d).
    // Where the stick stood when the picture was taken: the chocolate scene
    // holds the treat at (312, 800), its picture centred at (320, 568) goes to
    // the decoration scene's treat place; the layered mold's stick is at
    // (157, 407) in its 316 x 438 mold, turned over; the watermelon glass
    // (294 x 420, turned over) stands at (320, 600) with its stick at (156, 336).
    const Case cases[] = {
        {1, "Candy_cap_up.png", zv::Vec2(330 - 8, 275 + 232), 0, 3},
        {2, "Stick_3.png", zv::Vec2(323.5f - 8, 216 + 232), 0, 2},
        {3, "Level_3_Stick_7.png", zv::Vec2(327 - 8 - (157 - 158), 357 + 232 - (407 - 219)), 180, 2},
        {4, "Level_3_Stick_5.png", zv::Vec2(320 - (156 - 147), 600 - (336 - 210)), 180, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Which_Level " << c.level);
        launch(Picture::Treat, c.level);
        ASSERT_NE(scene->stick(), nullptr);
        EXPECT_EQ(scene->stick()->getPictureName(), c.picture);
        EXPECT_NEAR(scene->stick()->getPositionX(), c.at.x, 0.01);
        EXPECT_NEAR(scene->stick()->getPositionY(), c.at.y, 0.01);
        EXPECT_FLOAT_EQ(scene->stick()->getRotation(), c.rotation);
        EXPECT_EQ(scene->stick()->getLocalZOrder(), c.z);
        EXPECT_TRUE(scene->hasPicture());
        // One stick: the scene's, nothing else stands in the scene layer.
        int sticks = 0;
        for (const zv::Node* n : scene->getChildren())
            if (auto* sprite = dynamic_cast<const zv::Sprite*>(n); sprite && sprite->getPictureName() == c.picture) ++sticks;
        EXPECT_EQ(sticks, 1);
        harness.stop();
    }
}

TEST_F(EatingViewTest, AMissingOrBrokenPictureIsDrawnAgainOrLeftEmptyAndTheSceneCanBeLeft) {
    struct Case {
        Picture picture;
        int level;
        bool redrawn;  // recipe 1's treat is drawn again from the choices
    };
    const Case cases[] = {{Picture::Missing, 1, true},  {Picture::Garbage, 1, true}, {Picture::Empty, 2, false},
                          {Picture::Missing, 3, false}, {Picture::Garbage, 4, false}, {Picture::TooLarge, 1, true},
                          {Picture::TooLarge, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture case " << static_cast<int>(c.picture) << ", level " << c.level);
        launch(c.picture, c.level);
        EXPECT_EQ(scene->hasPicture(), c.redrawn);
        landed();
        // On the cap, where recipe 1's treat body is.
        const zv::Vec2 body = layout::L(320, 600).point();
        harness.tap(body);
        EXPECT_EQ(SceneHarness::plays("eat.mp3"), 1) << "the scene still answers";
        EXPECT_EQ(scene->Bite_Count, 1) << "a bite on the treat, or a tap with nothing to bite";
        if (c.redrawn) shot("redrawn");
        // With or without a picture the 31st bite opens the settings panel.
        for (int i = 1; i < 31; ++i) {
            harness.tap(body);
            harness.frames(2);
        }
        EXPECT_EQ(scene->Bite_Count, 31);
        EXPECT_EQ(panel()->openFlag(), 1);
        // Out through the settings panel's level button.
        harness.wait(0.6);
        harness.tap(centreOf(panel()->button(2)));
        harness.wait(0.6);
        ASSERT_NE(harness.runningScene(), nullptr);
        ASSERT_FALSE(harness.runningScene()->getChildren().empty());
        EXPECT_STREQ(harness.runningScene()->getChildren().front()->getTypeName(), "Loading_Screen");
        harness.stop();
    }
}

namespace {
const uint8_t* pixelAt(const zv::Image& shot, const zv::Vec2& p, float pixelsPerUnit) {
    return shot.pixel(int(p.x * pixelsPerUnit), shot.getHeight() - 1 - int(p.y * pixelsPerUnit));
}
bool isTreat(const uint8_t* px) { return std::abs(px[0] - 200) < 8 && std::abs(px[1] - 90) < 8 && std::abs(px[2] - 60) < 8; }
int countNodes(const zv::Node* n) {
    int k = 1;
    for (const zv::Node* c : n->getChildren()) k += countNodes(c);
    return k;
}
}  // namespace

// A bite takes away all of the treat under it and nothing beside it, on a
// phone and on a tablet (where the bitten picture has more pixels than units).
TEST_F(EatingViewTest, ABiteTakesAwayTheTreatUnderItAndNothingElse) {
    struct Device {
        int w, h;
    };
    for (const Device& device : {Device{640, 1136}, Device{1536, 2048}}) {
        SCOPED_TRACE(testing::Message() << device.w << "x" << device.h);
        launch(Picture::Treat, 2, device.w, device.h);
        landed();
        // The treat block is in the picture at x 220..420, y 400..800 (from the bottom).
        const zv::Vec2 p = scene->convertToNodeSpace(scene->biteMask().outer()->convertToWorldSpace(zv::Vec2(320, 600)));
        const zv::Vec2 beside = p + zv::Vec2(0, 75);  // a bite is at most 0.7 x 140 units across
        harness.tap(p);
        harness.wait(1.5);  // crumbs gone, banner away
        const std::string file = (harness.dataDir() / "bite.png").string();
        std::string error;
        ASSERT_TRUE(harness.host().shot(file, error)) << error;
        zv::Image shot;
        ASSERT_TRUE(shot.initWithImageFile(file));
        const float k = float(shot.getWidth()) / scene->getContentSize().width;
        for (const zv::Vec2& d : {zv::Vec2(0, 0), zv::Vec2(20, 0), zv::Vec2(-20, 0), zv::Vec2(0, 20), zv::Vec2(0, -20)})
            EXPECT_FALSE(isTreat(pixelAt(shot, p + d, k))) << "treat left under the bite at +" << d.x << "," << d.y;
        EXPECT_TRUE(isTreat(pixelAt(shot, beside, k))) << "the treat beside the bite is gone";
        harness.stop();
    }
}

// A bite touches the one bitten picture: after the first few crumb bursts are
// made, biting on makes no node at all.
TEST_F(EatingViewTest, BitingMakesNoNodes) {
    launch();
    landed();
    for (int i = 0; i < Eating_View_Layout::kCrumbBursts; ++i) {
        harness.tap(zv::Vec2(250.f + 10.f * float(i), 500));
        harness.frames(2);
    }
    const int nodes = countNodes(scene);
    for (int i = 0; i < 40; ++i) {
        harness.tap(zv::Vec2(250.f + 4.f * float(i), 450.f + 7.f * float(i)));
        harness.frames(2);
    }
    EXPECT_EQ(scene->Bite_Count, 46);
    EXPECT_EQ(countNodes(scene), nodes);
    EXPECT_EQ(scene->biteMask().biteStencil()->getChildrenCount(), 1u) << "one bitten picture";
}

}  // namespace

namespace {
// A scene left is let go with everything it made (its bitten picture, a treat
// drawn again): only our own hold on it is left once the next scene runs.
TEST_F(EatingViewTest, ALeftSceneIsLetGo) {
    for (Picture picture : {Picture::Treat, Picture::Missing}) {
        SCOPED_TRACE(static_cast<int>(picture));
        launch(picture, 1);
        landed();
        harness.tap(zv::Vec2(320, 600));
        harness.frames(2);
        zv::RefPtr<zv::Node> held(scene);
        zv::RefPtr<zv::Node> bitten(scene->biteMask().bitten());
        harness.open(makeRecipeScene("Eating_View"));
        harness.frames(3);
        EXPECT_EQ(held->getReferenceCount(), 1u) << "something still holds the scene left";
        held.reset();
        EXPECT_EQ(bitten->getReferenceCount(), 1u) << "something still holds its bitten picture";
        harness.stop();
    }
}
}  // namespace
