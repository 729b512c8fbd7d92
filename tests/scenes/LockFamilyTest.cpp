// Item locks and the reward-video popup with the simulated ad networks: what a
// reward, a refusal by every network, a failed video and the close button do
// to the lock key, the badge and the scene.

#include <gtest/gtest.h>

#include <string>

#include "SceneHarness.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Store.h"
#include "game/scenes/SceneTable.h"
#include "game/core/RecipeFrame.h"
#include "game/core/StoreKeys.h"
#include "game/host/HostActivity.h"
#include "game/scenes/fruit/Candy_View_1.h"

namespace {

using scenetest::centreOf;
using scenetest::HarnessOptions;
using scenetest::SceneHarness;

zv::Store& store() { return *zv::Store::getInstance(); }

// Host and plug-in calls of one kind and first argument ("admob.show", "rewarded").
int hostCalls(const std::string& call, const std::string& arg) {
    int n = 0;
    for (const auto& r : Host::records())
        if (r.call == call && !r.args.empty() && r.args.front() == arg) ++n;
    return n;
}

int messageBoxes(const std::string& title) {
    int n = 0;
    for (const auto& m : zv::System::getMessages())
        if (m.title == title) ++n;
    return n;
}

class BottleLockTest : public ::testing::Test {
protected:
    void launch(const std::string& ads = "") {
        HarnessOptions options;
        options.ads = ads;
        std::string error;
        ASSERT_TRUE(h.start(options, error)) << error;
        Candy_1_flv = 7;
        h.open(makeRecipeScene("Candy_View_1"));
        scene = h.layer<Candy_View_1>();
        ASSERT_NE(scene, nullptr);
        h.wait(2.4);  // past the entry gate
    }

    zv::Vec2 bottle(int i) const { return centreOf(scene->flavourPanel().item(i)); }

    // Taps locked bottle 2 and waits until the popup takes touches.
    void openPopupOnBottle2() {
        ASSERT_TRUE(scene->flavourPanel().isLocked(2));
        h.tap(bottle(2));
        ASSERT_TRUE(isPoppupOpen);
        h.wait(0.6);
    }

    void tapWatch() { h.tap(centreOf(scene->locks().watchButton())); }
    void tapClose() { h.tap(centreOf(scene->locks().closeButton())); }

    int popupLayers() const {
        int n = 0;
        for (zv::Node* child : scene->getChildren())
            if (child->getName() == "Video_Popup") ++n;
        return n;
    }
    bool hasDimmer() const { return scene->getChildByName("Video_Dimmer") != nullptr; }

    SceneHarness h;
    Candy_View_1* scene = nullptr;
};

struct AdCase {
    const char* ads;
    bool unlocks;
    int messages;  // "No Ads To Display" boxes
};

TEST_F(BottleLockTest, WatchingAVideoWithEachNetworkMode) {
    const AdCase cases[] = {
        {"", true, 0},                                                   // AdMob shows and rewards
        {"admob=none,applovin=none,startapp=fill", true, 0},             // the walk reaches StartApp
        {"admob=none,unity=none,applovin=none,startapp=none", false, 1},  // every network declines
        {"admob=none,applovin=fail,startapp=none", false, 1},            // AppLovin breaks off, nobody else
        {"admob=fail", false, 0},                                        // AdMob closed before the reward
    };
    for (const AdCase& c : cases) {
        SCOPED_TRACE(std::string("ads: ") + c.ads);
        h.stop();
        launch(c.ads);
        openPopupOnBottle2();
        tapWatch();
        EXPECT_FALSE(h.inputOn());
        EXPECT_TRUE(isPoppupOpen);  // until the video starts
        h.wait(0.55);
        EXPECT_FALSE(isPoppupOpen);
        EXPECT_TRUE(h.inputOn());  // the video starts with the gate open
        h.wait(6.0);  // the simulated videos are over

        const std::string key = "Candy_Spray_Ad_2";
        EXPECT_EQ(store().getBoolForKey(key), !c.unlocks);
        EXPECT_EQ(scene->flavourPanel().isLocked(2), !c.unlocks);
        EXPECT_EQ(messageBoxes("No Ads To Display"), c.messages);
        EXPECT_FALSE(scene->isScheduled("checkIsAdLoad"));  // the poll stopped either way
        EXPECT_EQ(scene->locks().pendingItem(), 0);
        EXPECT_EQ(store().getIntegerForKey(Keys::isRecievedVideoAd, -1), 0);
        EXPECT_FALSE(hasDimmer());
        // A reward does not choose the bottle.
        EXPECT_EQ(Candy_1_flv, 7);
        EXPECT_FALSE(scene->nextButton()->isVisible());
        EXPECT_TRUE(scene->flavourPanel().scrollView()->isTouchEnabled());
    }
}

TEST_F(BottleLockTest, UnlockedBottleIsChosenByTheNextTap) {
    launch();
    openPopupOnBottle2();
    tapWatch();
    h.wait(6.5);
    ASSERT_FALSE(scene->flavourPanel().isLocked(2));
    EXPECT_EQ(messageBoxes("No Ads To Display"), 0);
    h.tap(bottle(2));
    EXPECT_EQ(Candy_1_flv, 2);
    EXPECT_FALSE(isPoppupOpen);
    EXPECT_EQ(SceneHarness::plays("Tap-Battal.mp3"), 1);
}

TEST_F(BottleLockTest, ClosingThePopupKeepsTheLock) {
    launch();
    openPopupOnBottle2();
    tapClose();
    EXPECT_FALSE(isPoppupOpen);
    EXPECT_FALSE(scene->locks().isPopupOpen());
    EXPECT_FLOAT_EQ(scene->locks().popupLayer()->getScale(), 0.f);
    EXPECT_FALSE(hasDimmer());
    EXPECT_TRUE(scene->flavourPanel().scrollView()->isTouchEnabled());
    EXPECT_EQ(SceneHarness::plays("Button_Click.mp3"), 1);
    EXPECT_FALSE(h.inputOn());  // for 1 s
    h.wait(1.05);
    EXPECT_TRUE(h.inputOn());
    EXPECT_TRUE(store().getBoolForKey("Candy_Spray_Ad_2"));
    EXPECT_TRUE(scene->flavourPanel().isLocked(2));
    EXPECT_EQ(hostCalls("admob.show", "rewarded"), 0);
    EXPECT_FALSE(scene->isScheduled("checkIsAdLoad"));

    // The scene plays on: a free bottle pours, the locked one offers again.
    h.tap(bottle(2));
    EXPECT_TRUE(isPoppupOpen);
    EXPECT_EQ(popupLayers(), 1);  // the earlier popup layer was replaced
    h.wait(0.6);
    tapClose();
    h.wait(1.05);
    h.tap(bottle(1));
    EXPECT_EQ(Candy_1_flv, 1);
}

TEST_F(BottleLockTest, TouchesOtherThanThePopupButtonsDoNothing) {
    launch();
    openPopupOnBottle2();
    zv::Layer* popup = scene->locks().popupLayer();
    h.tap(bottle(2));  // the same locked bottle again
    h.tap(bottle(1));  // a free bottle
    h.host().drag(300, 650, 100, 650, 0.3);  // a swipe over the panel
    h.wait(0.5);
    EXPECT_TRUE(isPoppupOpen);
    EXPECT_EQ(scene->locks().popupLayer(), popup);
    EXPECT_EQ(popupLayers(), 1);
    EXPECT_EQ(scene->locks().pendingItem(), 2);
    EXPECT_EQ(Candy_1_flv, 7);
    EXPECT_EQ(SceneHarness::plays("Tap-Battal.mp3"), 0);
    EXPECT_EQ(SceneHarness::plays("Button_Click.mp3"), 0);
    EXPECT_NEAR(scene->flavourPanel().scrollView()->getContentOffset().x, 0.f, 0.01);
}

TEST_F(BottleLockTest, BackKeyDoesNothingWhileThePopupIsOpen) {
    launch();
    openPopupOnBottle2();
    ASSERT_TRUE(h.inputOn());
    h.back();
    h.wait(1.0);
    EXPECT_EQ(h.layer<Candy_View_1>(), scene);
    EXPECT_EQ(zv::Director::getInstance()->getNextScene(), nullptr);
    EXPECT_TRUE(isPoppupOpen);
}

TEST_F(BottleLockTest, APopupLeftOpenDoesNotBlockTheNextScene) {
    launch();
    openPopupOnBottle2();
    ASSERT_TRUE(isPoppupOpen);
    h.open(makeRecipeScene("Candy_View_1"));
    EXPECT_FALSE(isPoppupOpen);
}

// A bare frame scene for the lock family's data: one badge and an offer by
// any scheme.
class LockProbe : public RecipeSceneLayer {
public:
    explicit LockProbe(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}
    const char* getTypeName() const override { return "LockProbe"; }
    zv::Sprite* badge = nullptr;

protected:
    bool buildScene() override {
        badge = zv::Sprite::create("video_Btn.png");
        badge->setPosition(100, 100);
        addChild(badge);
        return true;
    }
};

struct ProbeCase {
    const char* what;
    const LockKeyScheme* scheme;
    int group;
    int pending;
    const char* cleared;
    const char* untouched;
};

TEST(LockFamilyData, ARewardClearsTheKeyOfTheSchemeAndNoOther) {
    const ProbeCase cases[] = {
        // Candy_View_4 stores its sticks 0..9: stored 3 is stick 4.
        {"glass stick stored 3", &lock_schemes::kGlassStick, 0, 3, "Stick_Ad_4", "Stick_Ad_3"},
        {"layered mold stick 3", &lock_schemes::kStick, 0, 3, "Stick_Ad_3", "Stick_Ad_4"},
        {"sticker tab 2 item 5", &lock_schemes::kSticker, 2, 5, "Decoration_2_5", "Decoration_1_5"},
        {"flower group 3 item 8", &lock_schemes::kFlower, 3, 8, "Flower_3_8", "Flower_2_8"},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneHarness h;
        std::string error;
        ASSERT_TRUE(h.start({}, error)) << error;
        store().setBoolForKey(c.cleared, true);
        store().setBoolForKey(c.untouched, true);
        store().flush();
        h.open(createRecipeScene<LockProbe>(*findRecipeFrame("Candy_View_4")));
        auto* probe = h.layer<LockProbe>();
        ASSERT_NE(probe, nullptr);

        probe->locks().offer(*c.scheme, c.group, c.pending, probe->badge);
        EXPECT_EQ(probe->locks().pendingKey(), c.cleared);
        h.wait(0.6);
        h.tap(centreOf(probe->locks().watchButton()));
        h.wait(6.0);
        EXPECT_FALSE(store().getBoolForKey(c.cleared));
        EXPECT_TRUE(store().getBoolForKey(c.untouched));
        EXPECT_FALSE(probe->badge->isVisible());
        EXPECT_FALSE(probe->locks().hasPending());
    }
}

TEST(LockFamilyData, APollWithNothingPendingWritesNoKey) {
    SceneHarness h;
    std::string error;
    ASSERT_TRUE(h.start({}, error)) << error;
    h.open(createRecipeScene<LockProbe>(*findRecipeFrame("Candy_View_4")));
    auto* probe = h.layer<LockProbe>();
    ASSERT_NE(probe, nullptr);
    bool before[21];
    for (int i = 0; i <= 20; ++i) before[i] = store().getBoolForKey(keyFor(Keys::Stick_Ad_fmt, i));
    AdNetwork::getInstance()->rewardResult = 1;
    probe->checkIsAdLoad(0.f);
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(store().getBoolForKey(keyFor(Keys::Stick_Ad_fmt, i)), before[i]) << i;
    EXPECT_TRUE(probe->badge->isVisible());
}

}  // namespace
