// The simulated host's test ads read as what they are: the card is marked as a
// test advertisement with its network, its kind and a close countdown; the
// banner carries the same mark and its network. A `shot` shows them as the
// screen does; the game's own capture (the child's saved picture) never holds them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "game/core/Globals.h"
#include "game/host/SimulatedHost.h"
#include "game/host/TestAdLook.h"
#include "game/scenes/SceneTable.h"
#include "tests/support/GameHarness.h"

namespace {

// The first node of that name below `node`, depth first.
zv::Node* find(zv::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (zv::Node* child : node->getChildren())
        if (zv::Node* found = find(child, name)) return found;
    return nullptr;
}
std::string pictureOf(zv::Node* root, const std::string& name) {
    auto* sprite = dynamic_cast<zv::Sprite*>(find(root, name));
    return sprite ? sprite->getPictureName() : "(none)";
}

class TestAdLook : public zvtest::GameTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        zvtest::GameOptions options;
        options.ads = zvtest::kNoAds;
        options.width = GetParam().first;
        options.height = GetParam().second;
        options.draw = true;
        launchGame(options);
        Which_Level = 1;
        game.open(makeRecipeScene("Coco_Layer"));
        game.wait(2.5);
    }
    std::string device() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }
    // Saves a picture of the screen when ZV_SCENE_SHOTS names a folder.
    void shot(const std::string& name) {
        const char* dir = std::getenv("ZV_SCENE_SHOTS");
        if (!dir) return;
        std::string error;
        EXPECT_TRUE(game.host().shot(std::string(dir) + "/testad-" + name + "-" + device() + ".png", error)) << error;
    }
};

TEST_P(TestAdLook, TheCardIsMarkedWithItsNetworkKindAndACountdown) {
    TestAdOverlay::showCard("UNITY", "rewardedVideo", TestAdOverlay::kCardSeconds, nullptr);
    game.frames(1);
    zv::Node* card = game.runningScene()->getChildByName(TestAdOverlay::kCardName);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(pictureOf(card, "test ad label"), "text: TEST ADVERTISEMENT");
    EXPECT_EQ(pictureOf(card, "test ad network"), "text: UNITY");
    EXPECT_EQ(pictureOf(card, "test ad kind"), "text: REWARDED VIDEO");
    EXPECT_EQ(pictureOf(card, "test ad countdown"), "text: CLOSES IN 3");
    EXPECT_NE(find(card, "UNITY rewardedVideo"), nullptr) << "the panel still names the ad";
    shot("card");
    game.wait(1.0);
    EXPECT_EQ(pictureOf(card, "test ad countdown"), "text: CLOSES IN 2");
    game.wait(1.0);
    EXPECT_EQ(pictureOf(card, "test ad countdown"), "text: CLOSES IN 1");
    game.wait(1.1);
    EXPECT_FALSE(TestAdOverlay::isCardShowing());
}

TEST_P(TestAdLook, TheBannerIsMarkedWithItsNetwork) {
    TestAdOverlay::showBanner("STARTAPP");
    game.frames(1);
    zv::Node* bar = game.runningScene()->getChildByName(std::string(TestAdOverlay::kBannerName) + " STARTAPP");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(pictureOf(bar, "test ad label"), "text: TEST AD");
    EXPECT_EQ(pictureOf(bar, "test ad network"), "text: STARTAPP BANNER");
    // The marks stand inside the bar.
    const zv::Rect box(zv::Vec2::ZERO, bar->getContentSize());
    for (const char* name : {"test ad mark", "test ad network"}) {
        zv::Node* n = find(bar, name);
        ASSERT_NE(n, nullptr) << name;
        const zv::Rect r = n->getBoundingBox();
        EXPECT_GE(r.getMinX(), box.getMinX()) << name;
        EXPECT_LE(r.getMaxX(), box.getMaxX()) << name;
        EXPECT_GE(r.getMinY(), box.getMinY() - 0.5f) << name;
        EXPECT_LE(r.getMaxY(), box.getMaxY() + 0.5f) << name;
    }
    shot("banner");
}

// A `shot` is what the screen shows, banner and card included; the game's own
// capture (the settings panel's picture) holds the game alone.
TEST_P(TestAdLook, AShotShowsTheTestAdsAndTheGamesOwnCaptureNever) {
    const std::string dir = game.dataDir().string();
    std::string error;
    ASSERT_TRUE(game.host().shot(dir + "/bare.png", error)) << error;
    TestAdOverlay::showBanner("APPLOVIN");
    game.frames(2);
    ASSERT_TRUE(game.host().shot(dir + "/banner.png", error)) << error;
    TestAdOverlay::showCard("ADMOB", "gameover", TestAdOverlay::kCardSeconds, nullptr);
    game.frames(2);
    ASSERT_TRUE(game.host().shot(dir + "/card.png", error)) << error;
    bool captured = false;
    zv::captureScreen([&](bool ok, const std::string&) { captured = ok; }, "Saved_Image.png");
    game.frames(2);
    ASSERT_TRUE(captured);

    zv::Image bare, banner, card, saved;
    ASSERT_TRUE(bare.initWithImageFile(dir + "/bare.png"));
    ASSERT_TRUE(banner.initWithImageFile(dir + "/banner.png"));
    ASSERT_TRUE(card.initWithImageFile(dir + "/card.png"));
    ASSERT_TRUE(saved.initWithImageFile(zv::FileUtils::getInstance()->getWritablePath() + "Saved_Image.png"));
    auto rgb = [](const zv::Image& im, int x, int y) {
        const uint8_t* p = im.pixel(x, y);
        return int(p[0]) << 16 | int(p[1]) << 8 | int(p[2]);
    };
    const int w = bare.getWidth(), h = bare.getHeight();
    ASSERT_EQ(saved.getWidth(), w);
    ASSERT_EQ(saved.getHeight(), h);
    // The banner's light fill along the bottom, left of its mark; the card's
    // panel in the middle: in the shots, never in the saved picture.
    const int bx = w / 100, by = h - 3;
    EXPECT_EQ(rgb(banner, bx, by), 0xECECF2) << "no banner in the shot";
    EXPECT_EQ(rgb(saved, bx, by), rgb(bare, bx, by));
    EXPECT_NE(rgb(card, w / 2, h / 2), rgb(bare, w / 2, h / 2)) << "no card in the shot";
    EXPECT_EQ(rgb(saved, w / 2, h / 2), rgb(bare, w / 2, h / 2));
}

INSTANTIATE_TEST_SUITE_P(Screens, TestAdLook,
                         ::testing::Values(std::make_pair(640, 1136), std::make_pair(1536, 2048)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& p) {
                             return "screen_" + std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

TEST(TestAdKind, EveryNetworksPlacementNamesItsKind) {
    EXPECT_EQ(test_ad_look::kindText("rewarded"), "REWARDED VIDEO");
    EXPECT_EQ(test_ad_look::kindText("rewardedVideo"), "REWARDED VIDEO");
    EXPECT_EQ(test_ad_look::kindText("gameover"), "INTERSTITIAL");
    EXPECT_EQ(test_ad_look::kindText("video"), "INTERSTITIAL");
    EXPECT_EQ(test_ad_look::kindText("interstitial"), "INTERSTITIAL");
}

}  // namespace
