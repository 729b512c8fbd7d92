#pragma once
// The first scene: the studio picture while the host bridge and the ad
// plug-ins start, then the main menu. Takes no input.

#include "engine/scene/Layer.h"

namespace zv {
class Scene;
class Sprite;
}  // namespace zv

class SplashScreen : public zv::Layer {
public:
    struct Layout {
        static constexpr const char* kPicture = "Default2.png";
        static constexpr float kX = 320, kY = 568;  // proportional: the visible centre
        static constexpr int kZ = 0;
        static constexpr float kMenuDelay = 2.5f;   // plug-ins, then the main menu
    };

    static zv::Scene* createScene();
    static SplashScreen* create();
    bool init() override;
    const char* getTypeName() const override { return "SplashScreen"; }

    // Starts the ad plug-ins and replaces the scene with the main menu.
    void goToMainMenu();

    zv::Sprite* picture() const { return picture_; }

private:
    zv::Sprite* picture_ = nullptr;
    bool left_ = false;
};
