// Every recipe scene of the scene table, in every recipe, on a tall phone, the
// design screen and a tablet: it opens by name, is the scene its row names,
// takes a volley of taps and drags over its whole screen and keeps running.
// A scene that is not built yet is its stand-in.

#include <gtest/gtest.h>

#include <string>

#include "SceneHarness.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "game/core/Globals.h"
#include "game/scenes/RecipeStandIn.h"
#include "game/scenes/SceneTable.h"

namespace {

using scenetest::HarnessOptions;
using scenetest::SceneHarness;

class EveryScene : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(EveryScene, OpensByNameAndSurvivesRandomTouches) {
    const auto [width, height] = GetParam();
    SceneHarness h;
    HarnessOptions options;
    options.width = width;
    options.height = height;
    options.ads = zvtest::kNoAds;
    std::string error;
    ASSERT_TRUE(h.start(options, error)) << error;
    const zv::Size visible = zv::Director::getInstance()->getVisibleSize();
    unsigned seed = 7;
    auto next = [&seed](float range) {
        seed = seed * 1103515245u + 12345u;
        return range * float((seed >> 8) % 10000u) / 10000.f;
    };
    for (const RecipeSceneEntry& entry : recipeSceneTable()) {
        for (int level = 1; level <= 4; ++level) {
            SCOPED_TRACE(std::string(entry.frame.scene) + " in level " + std::to_string(level));
            Which_Level = level;
            h.open(makeRecipeScene(entry.frame.scene));
            auto* layer = h.layer<RecipeSceneLayer>();
            ASSERT_NE(layer, nullptr);
            EXPECT_STREQ(layer->frameRow().scene, entry.frame.scene);
            if (entry.factory) {
                EXPECT_EQ(dynamic_cast<RecipeStandIn*>(layer), nullptr) << "it fell back to its stand-in";
            }
            h.wait(2.5);
            for (int i = 0; i < 40; ++i) {
                const zv::Vec2 a(next(visible.width), next(visible.height));
                if (i % 3 == 0)
                    h.drag(a, zv::Vec2(next(visible.width), next(visible.height)), 0.3);
                else
                    h.tap(a);
                h.wait(0.25);
            }
            ASSERT_NE(h.runningScene(), nullptr);
        }
    }
    Which_Level = 1;
}

INSTANTIATE_TEST_SUITE_P(Devices, EveryScene,
                         ::testing::Values(std::make_pair(1080, 2340), std::make_pair(640, 1136),
                                           std::make_pair(1536, 2048)),
                         [](const auto& p) {
                             return "screen_" + std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
