// Atlas pages are made piece by piece: first uploaded by the frame that first
// draws from them, then a picture at a time, growing taller on the GPU. Every
// recipe scene, one after another as a player meets them, must draw exactly
// the pixels it draws once its pages are made again whole from the files.

#include <gtest/gtest.h>

#include <string>

#include "SceneHarness.h"
#include "engine/director/Director.h"
#include "engine/render/GLRenderer.h"
#include "engine/services/Image.h"
#include "engine/services/TextureCache.h"
#include "game/scenes/SceneTable.h"

namespace {

using scenetest::HarnessOptions;
using scenetest::SceneHarness;

bool drawNow(zv::GLRenderer& r, zv::Image& out) {
    r.drawScene(*zv::Director::getInstance()->getRunningScene());
    return r.readFramebuffer(out);
}

TEST(AtlasPages, EverySceneDrawsTheSameAsFromPagesMadeWholeFromTheFiles) {
    SceneHarness h;
    HarnessOptions options;
    options.ads = zvtest::kNoAds;
    options.draw = true;
    std::string error;
    ASSERT_TRUE(h.start(options, error)) << error;
    auto* renderer = dynamic_cast<zv::GLRenderer*>(zv::Director::getInstance()->getRenderer());
    if (!renderer) GTEST_SKIP() << "no GL context: nothing is drawn";
    for (const RecipeSceneEntry& entry : recipeSceneTable()) {
        SCOPED_TRACE(entry.frame.scene);
        h.open(makeRecipeScene(entry.frame.scene));
        // Drawn early (the page's first upload), then later, after pictures
        // the scene loads as it plays have gone up on their own.
        zv::Image early, late, whole;
        h.wait(0.2);
        ASSERT_TRUE(drawNow(*renderer, early));
        h.wait(2.6);
        ASSERT_TRUE(drawNow(*renderer, late));
        // The GPU copies forgotten: each page is made again whole from its pictures.
        zv::TextureCache::getInstance().forgetGpu();
        ASSERT_TRUE(drawNow(*renderer, whole));
        EXPECT_TRUE(late.getData() == whole.getData()) << "the pieces differ from the whole page";
    }
}

}  // namespace
