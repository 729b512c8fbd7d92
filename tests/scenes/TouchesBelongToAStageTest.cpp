// A touch that belongs to no stage of a scene does nothing. Panels and items
// wait off the screen until their stage comes, and on some screen shapes an
// edge of them shows (a script can touch them anywhere). Every recipe scene,
// in every recipe, is played step by step while every node of the scene,
// shown or not, on the screen or not, is tapped at its centre: the game must
// keep running. A bottle tapped before a mold was chosen once reached a null
// layer sprite in the layered mold scene.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SceneHarness.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "game/core/Globals.h"
#include "game/core/RecipeFrame.h"
#include "game/scenes/SceneTable.h"

namespace {

using scenetest::HarnessOptions;
using scenetest::SceneHarness;

bool inside(const zv::Node* node, const zv::Node* ancestor) {
    for (const zv::Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// The centres of every node under `root`, except the settings panel's (its
// buttons leave the scene, which would end the walk early), and a row of
// points across every scroll window (its items may lie outside it).
void centres(const zv::Node* root, const zv::Node* skip, std::vector<zv::Vec2>& out) {
    for (const zv::Node* child : root->getChildren()) {
        if (skip && inside(child, skip)) continue;
        out.push_back(scenetest::centreOf(child));
        if (const auto* scroll = dynamic_cast<const zv::ScrollView*>(child)) {
            const zv::Size view = scroll->getViewSize();
            for (float x = 10.f; x < view.width; x += 25.f)
                out.push_back(scroll->convertToWorldSpace(zv::Vec2(x, view.height * 0.5f)));
        }
        centres(child, skip, out);
    }
}

// Lets the clock run until the scene takes touches again (at most 3 s).
void awaitInput(SceneHarness& h) {
    for (int f = 0; f < 180 && !h.inputOn(); ++f) h.frames(1);
}

struct Shape {
    int width, height;
};

class EveryNodeAtEveryStep : public ::testing::TestWithParam<Shape> {};

TEST_P(EveryNodeAtEveryStep, TapsOnEveryNodeAtEveryStepDoNotCrash) {
    const Shape shape = GetParam();
    SceneHarness h;
    HarnessOptions options;
    options.width = shape.width;
    options.height = shape.height;
    options.ads = zvtest::kNoAds;
    std::string error;
    ASSERT_TRUE(h.start(options, error)) << error;
    const zv::Size visible = zv::Director::getInstance()->getVisibleSize();
    for (const RecipeSceneEntry& entry : recipeSceneTable()) {
        for (int level = 1; level <= 4; ++level) {
            SCOPED_TRACE(std::string(entry.frame.scene) + " in level " + std::to_string(level));
            Which_Level = level;
            h.open(makeRecipeScene(entry.frame.scene));
            // Each step: a volley on every node as it stands now, then the
            // scene gets time to move on and Next is pressed when it shows.
            for (int step = 0; step < 14; ++step) {
                awaitInput(h);  // the volley starts once the scene takes touches
                auto* layer = h.layer<RecipeSceneLayer>();
                if (!layer) break;  // the recipe went on to a menu
                std::vector<zv::Vec2> points;
                centres(h.runningScene(), layer->settingPanel(), points);
                // Topmost first, as a finger finds them; nodes that share a
                // centre (a sprite and its holder) take one tap.
                std::set<std::pair<int, int>> seen;
                for (auto p = points.rbegin(); p != points.rend(); ++p) {
                    if (!seen.insert({int(std::lround(p->x)), int(std::lround(p->y))}).second) continue;
                    // Off the screen the engine drops a real touch; the scene
                    // must not need that, so it gets the tap straight.
                    if (p->x < 0 || p->y < 0 || p->x > visible.width || p->y > visible.height)
                        scenetest::TouchAnywhere::tap(layer, *p);
                    else
                        h.tap(*p);
                    layer = h.layer<RecipeSceneLayer>();
                    if (!layer) break;
                    // A locked item's popup would take every later tap: closed, as a child would.
                    if (layer->locks().isPopupOpen() && layer->locks().closeButton()) {
                        awaitInput(h);
                        h.tap(scenetest::centreOf(layer->locks().closeButton()));
                    }
                    awaitInput(h);
                }
                if (!layer) break;
                h.wait(2.5);
                layer = h.layer<RecipeSceneLayer>();
                if (layer && layer->nextButton() && layer->nextButton()->isVisible())
                    h.tap(scenetest::centreOf(layer->nextButton()));
                h.wait(1.0);
                ASSERT_NE(h.runningScene(), nullptr);
            }
        }
    }
    Which_Level = 1;
}

// The design phone, the very tall screen whose top edge shows the waiting
// panels, and a wide one.
INSTANTIATE_TEST_SUITE_P(Devices, EveryNodeAtEveryStep,
                         ::testing::Values(Shape{640, 1136}, Shape{1080, 2880}, Shape{2340, 1080}),
                         [](const auto& p) {
                             return "screen_" + std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace
