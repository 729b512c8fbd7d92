#pragma once
// The first scene of recipe 1: the player picks one of twelve flavour bottles
// from the sliding panel; the bottle flies over the mold, tilts and pours for
// four seconds while the stream runs and the mold fills from the bottom up;
// then the sparkle plays and Next leads to the fruit scene. Writes Candy_1_flv.
//
// No step counter: the Next button's visibility says whether the flavour has
// been poured.

#include "engine/base/Geometry.h"
#include "game/core/ItemPanel.h"
#include "game/core/RecipeFrame.h"

namespace zv {
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace zv

// Positions and timings, in the units of the scene's own tables: L(x, y) points
// as (x, y) pairs, plain points in the parent's space.
struct Candy_View_1_Layout {
    static constexpr float kPanelX = 320, kPanelY = 635;          // (320·sx, 635·ry)
    static constexpr float kMoldStartX = -500, kMoldY = 464;      // L(−500, 464) +d
    static constexpr float kMoldX = 320;                          // L(320, 464) +d
    static constexpr float kStreamX = 99, kStreamY = 430;         // (99, 430·ry − d) in the mold
    static constexpr float kStreamAnchorX = 0.2f, kStreamAnchorY = 1.f;
    static constexpr float kFillX = 115, kFillY = 180;            // in the mold
    static constexpr float kCapX = 114, kCapY = 231;              // cap and rim, in the mold
    static constexpr float kCapFlyX = 800, kCapFlyY = 630;        // cap flies off, in the mold
    static constexpr float kParticleX = 384, kParticleY = 512;    // L(384, 512)
    static constexpr float kPourX = 206, kPourY = 654;            // L(206, 654) +d +e
    static constexpr float kExitX = -500;                         // L(−500, 654) +d +e
    static constexpr float kPourAngle = 60;

    // Step 0.
    static constexpr float kMoldWait = 1.0f, kMoldSlide = 0.5f, kMoldPeriod = 0.3f;
    static constexpr float kOpeningScroll = 2.0f;

    // The pour, seconds from the tap.
    static constexpr float kBottlePulse = 0.2f;      // 0.9 and back, 0–0.4
    static constexpr float kBottleHide = 0.5f;
    static constexpr float kStreamFrame = 0.2f;
    static constexpr float kStreamWait = 1.7f, kStreamGrow = 0.5f, kStreamHold = 3.2f, kStreamShrink = 0.2f;
    static constexpr float kBottleArrive = 0.5f;     // put at the touch, then flies
    static constexpr float kBottleFly = 0.5f, kBottleTilt = 0.5f, kBottlePour = 4.0f;
    static constexpr float kCapWait = 0.3f, kCapFly = 0.2f;
    static constexpr float kFillWait = 2.3f, kFillRise = 3.0f;
    static constexpr float kPourTotal = 6.5f;        // sparkle, Next, touch on
};

// The flavour panel: bottles 1–12 in a row at y 160, 40 apart, starting at 50·rx.
inline constexpr ItemPanelLayout kFlavourPanel{
    "HM_panel.png", "HM_panel_IPAD.png",
    zv::Vec2(0, 20), /*fullWidthView*/ true, /*viewHeight*/ 315,
    "Candy_Botal_%d.png", 12,
    /*firstX*/ 50, /*gap*/ 40, /*itemY*/ 160, /*itemScale*/ 1, /*contentTrim*/ 50,
};

class Candy_View_1 : public RecipeSceneLayer {
public:
    static zv::Scene* createScene(const RecipeFrameRow& row) { return createRecipeScene<Candy_View_1>(row); }
    explicit Candy_View_1(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}

    // Nodes, for the scene's tests and tools.
    const ItemPanel& flavourPanel() const { return panel_; }
    zv::Sprite* mold() const { return mold_; }
    zv::Sprite* stream() const { return stream_; }
    zv::ProgressTimer* fill() const { return fill_; }
    zv::Sprite* cap() const { return cap_; }
    zv::Sprite* rim() const { return rim_; }
    zv::Sprite* pouringBottle() const { return pouringBottle_; }

protected:
    bool buildScene() override;
    void startScene() override;
    zv::Vec2 completionParticlePosition() const override;
    void touchBegan(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;

private:
    void pour(int flavour, const zv::Vec2& touch);

    ItemPanel panel_;
    zv::Sprite* mold_ = nullptr;
    zv::Sprite* stream_ = nullptr;
    zv::ProgressTimer* fill_ = nullptr;
    zv::Sprite* cap_ = nullptr;
    zv::Sprite* rim_ = nullptr;
    zv::Sprite* pouringBottle_ = nullptr;
};
