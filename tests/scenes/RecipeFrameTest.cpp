// The frame members every recipe scene shares, played on a bare frame scene
// and on the stand-ins: the sound guard, scale_Change, the Next press, the
// settings panel's place, and Next along each recipe chain.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneHarness.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Store.h"
#include "game/core/RecipeFrame.h"
#include "game/scenes/RecipeStandIn.h"
#include "game/scenes/SceneTable.h"
#include "game/core/StoreKeys.h"
#include "game/menus/SettingPanel.h"

namespace {

using scenetest::centreOf;
using scenetest::HarnessOptions;
using scenetest::SceneHarness;

constexpr const char* kNoAds = "admob=none,unity=none,applovin=none,startapp=none";

// A frame scene with nothing of its own, on the row of the chocolate scene
// (scale_Change, Next by Which_Level).
class FrameProbe : public RecipeSceneLayer {
public:
    explicit FrameProbe(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}
    const char* getTypeName() const override { return "FrameProbe"; }
    using RecipeSceneLayer::playGuardedEffect;
    using RecipeSceneLayer::showCompletion;

protected:
    bool buildScene() override { return true; }
    void touchBegan(const TouchPoint& touch) override {
        if (nextButtonHit(touch.layer)) pressNext();
    }
};

class RecipeFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.ads = kNoAds;
        std::string error;
        ASSERT_TRUE(h.start(options, error)) << error;
    }

    FrameProbe* openProbe() {
        h.open(createRecipeScene<FrameProbe>(*findRecipeFrame("Coco_Layer")));
        return h.layer<FrameProbe>();
    }

    // The running scene's layer (a stand-in's name is the scene it stands for).
    zv::Node* runningLayer() const {
        zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }

    SceneHarness h;
};

TEST_F(RecipeFrameTest, SoundGuardPlaysAnEffectOncePerSecond) {
    FrameProbe* probe = openProbe();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->playGuardedEffect("spoonmixing.mp3"));
    h.wait(0.5);
    EXPECT_FALSE(probe->playGuardedEffect("spoonmixing.mp3"));
    EXPECT_TRUE(probe->soundGuard());
    h.wait(0.55);
    EXPECT_FALSE(probe->soundGuard());  // sound_true ran at 1.0 s
    EXPECT_TRUE(probe->playGuardedEffect("spoonmixing.mp3"));
    // The brush keeps its guard up for 1.1 s.
    h.wait(1.05);
    EXPECT_TRUE(probe->playGuardedEffect("Brush_Sound.mp3", 1.1f));
    h.wait(1.05);
    EXPECT_FALSE(probe->playGuardedEffect("Brush_Sound.mp3", 1.1f));
    h.wait(0.1);
    EXPECT_TRUE(probe->playGuardedEffect("Brush_Sound.mp3", 1.1f));
    EXPECT_EQ(SceneHarness::plays("spoonmixing.mp3"), 2);
    EXPECT_EQ(SceneHarness::plays("Brush_Sound.mp3"), 2);
}

TEST_F(RecipeFrameTest, ScaleChangeFollowsTheStoredBannerRatio) {
    struct Case {
        bool stored;
        float ratio;
        float expected;
    };
    // A missing or broken ratio (0 or less) means no banner: the scene keeps its height.
    const Case cases[] = {{true, 1.0f, 1.0f}, {true, 0.9f, 0.9f}, {true, 0.0f, 1.0f}, {true, -2.f, 1.0f},
                          {false, 0.f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " ratio " << c.ratio);
        FrameProbe* probe = openProbe();
        ASSERT_NE(probe, nullptr);
        zv::Scene* running = zv::Director::getInstance()->getRunningScene();
        running->setScaleY(1.f);  // as for a capture at full height
        if (c.stored)
            zv::Store::getInstance()->setFloatForKey(Keys::AdScaleRatio, c.ratio);
        else
            zv::Store::getInstance()->deleteKey(Keys::AdScaleRatio);
        zv::Store::getInstance()->flush();
        probe->scale_Change();
        EXPECT_FLOAT_EQ(running->getScaleY(), c.expected);
        EXPECT_FLOAT_EQ(running->getScaleX(), 1.f);
    }
}

TEST_F(RecipeFrameTest, FrameNodesStandInTheirPlaces) {
    FrameProbe* probe = openProbe();
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(probe->background(), nullptr);
    EXPECT_EQ(probe->background()->getPictureName(), "Play_Bg.png");
    EXPECT_EQ(probe->background()->getPosition(), layout::L(320, 568));
    ASSERT_NE(probe->settingPanel(), nullptr);
    EXPECT_EQ(probe->settingPanel()->getLocalZOrder(), 100);
    EXPECT_EQ(probe->settingPanel()->getPosition(), zv::Vec2(-330, 570));
    ASSERT_NE(probe->nextButton(), nullptr);
    EXPECT_FALSE(probe->nextButton()->isVisible());
    EXPECT_EQ(probe->nextButton()->getPosition(), zv::Vec2(575, 1075));
    EXPECT_FLOAT_EQ(probe->nextButton()->getGlobalZOrder(), 300.f);
    EXPECT_GT(probe->nextButton()->getNumberOfRunningActions(), 0u);  // pulsing, hidden
    ASSERT_NE(probe->completionParticle(), nullptr);
    EXPECT_FALSE(probe->completionParticle()->isActive());
    EXPECT_FLOAT_EQ(probe->completionParticle()->getGlobalZOrder(), 2000.f);
    // The chocolate scene opens with a choice: the gate covers the panel's scroll.
    EXPECT_FALSE(h.inputOn());
    h.wait(2.25);
    EXPECT_TRUE(h.inputOn());
}

TEST_F(RecipeFrameTest, ChocolateSceneNextFollowsTheRecipe) {
    struct Case {
        int level;
        const char* next;  // nullptr: Next leads nowhere
    };
    const Case cases[] = {{1, "Drow_View"}, {2, "Decoration"}, {3, "Decoration"}, {4, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Which_Level " << c.level);
        Which_Level = c.level;
        FrameProbe* probe = openProbe();
        ASSERT_NE(probe, nullptr);
        h.wait(2.25);
        probe->showCompletion();
        h.tap(centreOf(probe->nextButton()));
        EXPECT_TRUE(probe->isScheduled("next_View"));
        h.wait(1.2);  // 0.5 s, then the 0.5 s fade
        if (c.next) {
            ASSERT_NE(runningLayer(), nullptr);
            EXPECT_EQ(runningLayer()->getName(), c.next);
        } else {
            EXPECT_EQ(h.layer<FrameProbe>(), probe);
            EXPECT_TRUE(h.inputOn());  // not left frozen behind a closed gate
        }
    }
    Which_Level = 1;
}

// Each scene's Next leads to the next scene of its recipe, built or not: the
// stand-in of every scene in the chain is opened and its Next pressed.
TEST_F(RecipeFrameTest, EachRecipeChainLeadsOnFromEveryScene) {
    struct Chain {
        int level;
        std::vector<std::string> scenes;
    };
    const Chain chains[] = {
        {1, {"Candy_View_1", "Frute_View", "Coco_Layer", "Drow_View", "Decoration", "Eating_View"}},
        {2, {"Candy_View_2", "Candy_View_2_1", "Coco_Layer", "Decoration", "Eating_View"}},
        {4, {"Candy_View_4", "Eating_View"}},
        {3, {"Candy_View_3", "Coco_Layer", "Decoration", "Eating_View"}},
    };
    for (const Chain& chain : chains) {
        Which_Level = chain.level;
        for (size_t i = 0; i + 1 < chain.scenes.size(); ++i) {
            SCOPED_TRACE(chain.scenes[i]);
            h.open(RecipeStandIn::createScene(chain.scenes[i]));
            h.wait(2.3);  // past any creation gate
            auto* layer = dynamic_cast<RecipeSceneLayer*>(runningLayer());
            ASSERT_NE(layer, nullptr);
            ASSERT_TRUE(layer->nextButton() && layer->nextButton()->isVisible());
            h.tap(centreOf(layer->nextButton()));
            h.wait(1.2);
            auto* arrived = dynamic_cast<RecipeSceneLayer*>(runningLayer());
            ASSERT_NE(arrived, nullptr);
            EXPECT_EQ(std::string(arrived->frameRow().scene), chain.scenes[i + 1]);
        }
        // The eating scene has no Next: the player leaves through the settings panel.
        h.open(RecipeStandIn::createScene(chain.scenes.back()));
        auto* last = dynamic_cast<RecipeSceneLayer*>(runningLayer());
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->nextButton(), nullptr);
        EXPECT_NE(last->settingPanel(), nullptr);
    }
    Which_Level = 1;
}

}  // namespace
