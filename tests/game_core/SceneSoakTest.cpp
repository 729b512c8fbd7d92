// The real game changing scenes a thousand times: live objects, held actions and
// cached pictures come back to where they were, whether the scenes came in (with
// a fade or without) or were built and dropped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/services/TextureCache.h"
#include "game/menus/Level_Screen.h"
#include "game/menus/Main_Scrren.h"
#include "game/scenes/SceneTable.h"
#include "tests/support/GameHarness.h"

namespace {

struct Counts {
    size_t live, actions, pictures;
};

Counts counts() {
    zv::AutoreleasePool::instance().drain();
    return {zv::Ref::getLiveCount(), zv::Director::getInstance()->getActionManager()->getNumberOfRunningActions(),
            zv::TextureCache::getInstance().getAtlasPageCount()};
}

// The two menus and three recipe scenes (first, middle and last of the table), round and round.
std::vector<zv::Scene* (*)()> sceneMakers() {
    return {&Main_Scrren::createScene, &Level_Screen::createScene,
            [] { return makeRecipeScene(recipeSceneTable()[0].frame.scene); },
            [] { return makeRecipeScene(recipeSceneTable()[recipeSceneTable().size() / 2].frame.scene); },
            [] { return makeRecipeScene(recipeSceneTable().back().frame.scene); }};
}

class SceneSoakTest : public zvtest::GameTest {};

TEST_F(SceneSoakTest, AThousandSceneChangesLeaveNothingBehind) {
    launchGame({.ads = zvtest::kNoAds});
    const auto makers = sceneMakers();
    auto change = [&](int i) {
        zv::Director* d = zv::Director::getInstance();
        zv::Scene* next = makers[size_t(i) % makers.size()]();
        if (i % 3 == 0) {
            d->replaceScene(next, 0.1f);  // a fade, played out
            game.wait(0.2);
        } else {
            d->replaceScene(next);
            game.frames(2);
        }
    };
    // One round first (fades and plain changes meet every scene once).
    const int round = int(makers.size()) * 3;
    for (int i = 0; i < round; ++i) change(i);
    const Counts before = counts();
    for (int i = 0; i < 1000; ++i) {
        if (i % 10 == 9) {
            // Built and dropped, or passed over before the next frame.
            zv::RefPtr<zv::Scene> unused(makers[size_t(i) % makers.size()]());
            zv::Director::getInstance()->replaceScene(makers[size_t(i + 1) % makers.size()]());
        }
        change(i);
    }
    // On to the same place in the round as the first measure.
    for (int i = 1000; i % round != 0; ++i) change(i);
    const Counts after = counts();
    EXPECT_EQ(after.live, before.live);
    EXPECT_EQ(after.actions, before.actions);
    EXPECT_LE(after.pictures, before.pictures);
}

}  // namespace
