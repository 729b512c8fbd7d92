#pragma once
// The scene tests' name for the one game harness (tests/support/GameHarness.h):
// start() is a first launch on a fresh folder, left as the splash leaves the
// game: ad plug-ins running.

#include <string>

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

}  // namespace scenetest
