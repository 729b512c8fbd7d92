#pragma once
// Between the menus and the level select: a bar fills for three seconds, an
// interstitial is asked for shortly before the end, then the level select
// opens. Touches and the back key change nothing here.

#include "engine/scene/Layer.h"

namespace zv {
class EventListenerTouchAllAtOnce;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace zv

class Loading_Screen : public zv::Layer {
public:
    struct Layout {
        static constexpr const char* kBackground = "SP_Bg.png";
        static constexpr float kBackgroundX = 320, kBackgroundY = 568;  // proportional
        static constexpr int kBackgroundZ = 0;
        static constexpr const char* kFrame = "SP_Loading_Back.png";
        static constexpr const char* kBar = "SP_Loading_Progress.png";
        // (328·w/640, 186·h/1136 + GameLayerPositionY − LongdeviceScaleYDiff)
        static constexpr float kBarX = 328, kBarY = 186;
        static constexpr int kBarZ = 10;
        static constexpr float kFillSeconds = 3.0f;  // 0 → 100 %, then the level select
        static constexpr float kAdDelay = 2.7f;      // interstitial request
    };

    static zv::Scene* createScene();
    static Loading_Screen* create();
    bool init() override;
    const char* getTypeName() const override { return "Loading_Screen"; }

    // Where the bar and its frame stand on the current screen.
    static zv::Vec2 barPosition();

    zv::Sprite* background() const { return background_; }
    zv::Sprite* barFrame() const { return frame_; }
    zv::ProgressTimer* bar() const { return bar_; }

    // The bar is full: replace the scene with the level select.
    void openLevelSelect();

private:
    zv::Sprite* background_ = nullptr;
    zv::Sprite* frame_ = nullptr;
    zv::ProgressTimer* bar_ = nullptr;
    bool left_ = false;
};
