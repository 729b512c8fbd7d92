#pragma once
// A small engine showcase the binary runs until the game's own application is
// plugged in: a colour background, a picture or two from the built assets
// (coloured squares where they are missing), a spinning marker and a button.
// Tapping the button bumps its tag, shows the "tapped" marker, plays
// "tap button.mp3" and counts the taps in the store key "showcase_taps" - all
// visible in the automation dump.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/director/Application.h"
#include "engine/scene/Layer.h"

namespace zv {

class Scene;

class Showcase : public Layer {
public:
    static constexpr const char* kTapsKey = "showcase_taps";
    static constexpr const char* kTapSound = "tap button.mp3";
    static constexpr const char* kButtonName = "showcase_button";
    static constexpr const char* kMarkerName = "tapped_marker";

    static Scene* createScene();
    static Showcase* create();
    bool init() override;
    const char* getTypeName() const override { return "Showcase"; }

    Node* getButton() const { return button_; }
    int getTaps() const { return taps_; }

private:
    void onButtonTapped();

    Node* button_ = nullptr;  // children of this layer
    Node* marker_ = nullptr;
    int taps_ = 0;
};

// The --demo walk of the showcase: its first screen, the button pressed, and
// a moment after the tap; pictures into `pictureDir`, then quit.
std::string showcaseDemoScript(const std::string& pictureDir, const Size& visible);

// The application of the showcase: fits 640 x 1136 to the device like
// the game will, runs the showcase, and pauses in the background.
class ShowcaseApplication : public Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace zv
