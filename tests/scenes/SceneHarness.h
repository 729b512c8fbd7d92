#pragma once
// The scene tests' name for the one game harness (tests/support/GameHarness.h):
// start() is a first launch on a fresh folder, left as the splash leaves the
// game: ad plug-ins running.

#include <string>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "game/core/Globals.h"
#include "game/core/RecipeFrame.h"
#include "tests/support/GameHarness.h"

namespace scenetest {

struct HarnessOptions {
    int width = 640;
    int height = 1136;
    std::string ads;  // --ads list; empty: every network fills
    bool draw = false;
};

class SceneHarness : public zvtest::GameHarness {
public:
    bool start(const HarnessOptions& options, std::string& error) {
        zvtest::GameOptions game;
        game.width = options.width;
        game.height = options.height;
        game.ads = options.ads;
        game.draw = options.draw;
        game.startAdPlugins = true;
        freshDataDir();
        return launch(game, error);
    }
};

using zvtest::centreOf;

// A tap handed to the scene's own touch hooks at a world point, as the frame
// hands a real one over: what a touch anywhere (off the screen, on a bar, where
// no finger reaches) would do if it got through. The engine drops a touch that
// begins outside the play area; the scenes must not rely on it.
struct TouchAnywhere : RecipeSceneLayer {
    static void tap(RecipeSceneLayer* scene, const zv::Vec2& world) {
        // Only when a real touch would get through: the gate open, no popup.
        if (!zv::Director::getInstance()->getEventDispatcher()->isEnabled() || isPoppupOpen) return;
        TouchPoint point;
        point.layer = scene->convertToNodeSpace(world);
        zv::Node* space = scene->gameLayer() ? static_cast<zv::Node*>(scene->gameLayer()) : scene;
        point.game = space->convertToNodeSpace(world);
        scene->Touch_Start = point.layer;
        (scene->*(&TouchAnywhere::touchBegan))(point);
        (scene->*(&TouchAnywhere::touchEnded))(point);
    }
};

}  // namespace scenetest
