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
#include "game/core/mechanics/NodeTable.h"
#include "game/core/mechanics/Pour.h"

namespace zv {
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace zv

// The scene's places and times, in the notation and order of its own tables.
struct Candy_View_1_Layout {
    static constexpr float kPanelX = 320, kPanelY = 635;             // (320·sx, 635·ry)
    static constexpr layout::Pos kMoldRest = layout::L(320, 464).plusD();
    static constexpr layout::Pos kCapFly = layout::S(800, 630);      // the cap flies off, in the mold
    static constexpr layout::Pos kParticle = layout::L(384, 512);

    // Step 0.
    static constexpr float kMoldWait = 1.0f, kMoldSlide = 0.5f, kMoldPeriod = 0.3f;
    static constexpr float kOpeningScroll = 2.0f;
    // The pour: the cap waits 0.3 s and flies off over 0.2 s.
    static constexpr float kCapWait = 0.3f, kCapFlyTime = 0.2f;
};

// Nodes made with the scene, in order (the item panel is built first, by ItemPanel).
inline constexpr mech::NodeRow kCandyView1Nodes[] = {
    {.role = "mold", .picture = "Candy_1_mold.png", .at = layout::L(-500, 464).plusD()},
    {.role = "pour stream", .picture = "Flv_1_1.png", .parent = "mold", .at = layout::SxRy(99, 430).minusD(),
     .scale = mech::screen(1, 0), .anchor = {0.2f, 1.f}},  // invisible until it grows
    {.role = "mold fill", .picture = "Mode_Flv_1.png", .parent = "mold", .at = layout::S(115, 180),
     .kind = mech::NodeKind::BarUp},  // grows upwards from the cavity floor
    {.role = "mold cap", .picture = "Candy_1_cap.png", .parent = "mold", .at = layout::S(114, 231)},
    // After the cap: drawn over the cap, the fill and the stream.
    {.role = "mold rim", .picture = "Candy_1_mold_up.png", .parent = "mold", .at = layout::S(114, 231)},
    {.role = "pouring bottle", .picture = "Candy_Botal_1.png", .at = layout::Parked()},
};

// The pour, seconds from the tap: the bottle comes at 0.5 s and flies to the
// pouring point, tilts to 60° (1.0–1.5), pours 4 s, tilts back and leaves
// (6.0–6.5); the stream grows at 1.7–2.2 and shrinks at 5.4–5.6 after the
// effects stop; the fill rises from 2.3 to 5.3 with "Pouring Drink.mp3".
inline constexpr mech::PourConfig kFlavourPour{
    .startSound = "Tap-Battal.mp3",
    .chosenPulse = 0.2f,
    .chosenHideAt = 0.5f,
    .pourerPicture = "Candy_Botal_%d.png",
    .arriveWait = 0.5f,
    .placeAtStart = true,
    .flyTime = 0.5f,
    .pourPoint = layout::L(206, 654).plusD().plusE(),
    .tiltTime = 0.5f,
    .tiltAngle = 60,
    .hold = 4.0f,
    .exitPoint = layout::L(-500, 654).plusD().plusE(),
    .leaveTime = 0.5f,
    .streamFrames = {"Flv_%d_1.png", "Flv_%d_2.png"},
    .frameTime = 0.2f,
    .streamWait = 1.7f,
    .growTime = 0.5f,
    .streamHold = 3.2f,
    .stopEffectsBeforeShrink = true,
    .shrinkTime = 0.2f,
    .fillPicture = "Mode_Flv_%d.png",
    .fillWait = 2.3f,
    .fillSound = "Pouring Drink.mp3",
    .fillTime = 3.0f,
    .fillFrom = 0,
    .fillTo = 100,
    .gateTime = 6.5f,  // sparkle, Next and touch on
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
