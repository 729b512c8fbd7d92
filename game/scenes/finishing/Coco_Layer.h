#pragma once
// The chocolate scene of recipes 1, 2 and 4: the player picks one of ten
// chocolates, breaks the bar into the pot with three taps, stirs until all six
// layers show, brings in the bowl with Next, drags the treat of the earlier
// scenes into it and watches it dipped three times while the coat fades in.
// The second Next draws the coated treat into "StikerToSave_2.png" for the
// decoration scene and goes on by Which_Level. Writes Candy_1_Chock_Int.
//
// No phase variable: which step a touch starts follows from where the nodes
// are, from the Next button's tag and visibility and from the treat's opacity.

#include <array>
#include <cstdint>

#include "engine/base/Geometry.h"
#include "game/core/ItemPanel.h"
#include "game/core/RecipeFrame.h"
#include "game/core/mechanics/Drag.h"
#include "game/core/mechanics/Layout.h"
#include "game/core/mechanics/NodeTable.h"
#include "game/core/mechanics/Progress.h"
#include "game/scenes/finishing/Coco_Layer_Treat.h"

namespace zv {
class Scene;
class Sprite;
}  // namespace zv

// Places and times in the notation and order of the scene's tables.
struct Coco_Layer_Layout {
    using Pos = layout::Pos;
    static constexpr Pos kPanelAway = layout::L(312, 1500), kPanelIn = layout::L(312, 925);
    static constexpr Pos kBarIn = layout::L(320, 653), kBarAway = layout::L(-500, 653);
    static constexpr Pos kPotAway = layout::L(1500, 325).plusD();
    static constexpr Pos kSpoonRest = layout::L(360, 600).plusD();
    static constexpr Pos kBowlIn = layout::L(320, 365).plusD();
    static constexpr Pos kParticle = layout::L(384, 512);
    static constexpr Pos kTreatAway = layout::L(1500, 856), kTreatIn = layout::L(325, 836);
    static constexpr Pos kTreatHold = layout::L(312, 800);
    static constexpr float kTreatHoldX = 312;
    static constexpr int kTreatDragZ = 10, kTreatZ = 2;
    static constexpr int kPotLayers = 6, kBarTaps = 3;
    static constexpr int kNextBowl = 10, kNextFinish = 20;  // the Next button's tag
    static constexpr int kDragSpoon = 1, kDragTreat = 2;     // Drag_Type

    // Step 1: choosing.
    static constexpr float kPanelWait = 1.0f, kPanelSlide = 0.5f, kOpeningScroll = 2.0f;
    static constexpr float kPulse = 0.2f;
    static constexpr float kBarSlide = 0.5f, kPanelLeaveWait = 0.5f, kPanelLeave = 0.5f;
    static constexpr float kGateAfterChoice = 1.0f;

    // Step 2: breaking the bar.
    static constexpr float kGateAfterTap = 1.2f;
    static constexpr int kPieces = 6;
    static constexpr float kPieceX = 220, kPieceStep = 35, kPieceRise = 1.7f, kPieceLandY = 300;
    static constexpr float kPieceWait = 0.2f, kPieceFall = 0.5f, kPieceScale = 0.5f;
    static constexpr float kLayerWait = 1.2f, kLayerFade = 0.2f;
    static constexpr float kSpoonWait = 1.5f, kSpoonSlide = 0.5f;
    // The empty wrapper slides back out once its bounce is over, before the spoon comes.
    static constexpr float kWrapperWait = 0.5f, kWrapperSlide = 0.5f;

    // Step 3: stirring. Touch bounds 300·rx, 490·rx, 400·ry; spoon and tip by the table.
    static constexpr float kStirLeft = 300, kStirRight = 490, kStirLow = 400;
    static constexpr float kSpoonLeftX = 300, kSpoonRightX = 480, kSpoonLowY = 350;
    static constexpr float kTipLeftX = 270, kTipRightX = 460, kTipLowY = 310;
    static constexpr float kSpoonDX = 50, kSpoonDY = 50, kTipDX = 80, kTipDY = 90;
    static constexpr float kMouthDX = 100, kMouthW = 200, kMouthH = 50;
    static constexpr uint8_t kSpoonTopDipped = 100;
    static constexpr float kSpoonLeaveX = -500, kSpoonLeave = 0.5f;

    // Step 4: the bowl.
    static constexpr float kBowlWait = 1.0f, kBowlSlide = 0.5f;
    static constexpr float kPotWait = 0.3f, kPotSlide = 0.5f;
    static constexpr float kGateAfterBowl = 1.0f;

    // Step 5: the dip. Dropped when (tx, ty − 200·ry, 20, 20) meets (bowl x, bowl y, 20, 20).
    static constexpr float kDropBelow = 200, kDropBox = 20;
    static constexpr float kDipTurn = 0.5f, kDipDown = 1.0f, kDipUp = 1.0f;
    static constexpr int kDips = 3;
    static constexpr float kCoatWait = 0.5f, kCoatPause = 0.8f, kCoatFade = 0.2f;
    static constexpr uint8_t kCoatStep = 85;

    // Step 6: finishing.
    static constexpr float kLeave = 0.5f;
};

// Stirring: layers 1-3 are full from the taps, so the first move over the pot
// passes layer 3; layers 4, 5 and 6 take 251 moves each (250 steps of 1, then 255).
inline const mech::RubConfig kCocoStir{.sound = "spoonmixing.mp3", .stopEffectsFirst = true,
                                       .thresholds = {1, 252, 503, 754}};
inline constexpr int kCocoStirStep = 250;  // a layer below this grows by 1 a move

// Nodes made with the scene, in order (the item panel first, by ItemPanel; the
// treat last, by its recipe).
inline constexpr mech::NodeRow kCocoLayerNodes[] = {
    {.role = "chocolate bar", .picture = "chock_Stick_1_3.png", .at = Coco_Layer_Layout::kBarAway},
    {.role = "pot", .picture = "Choko_pot.png", .at = layout::L(320, 325).plusD()},
    {.role = "pot layer", .picture = "Pot_Chock_%d_%d.png", .number = 1, .at = layout::L(320, 325).plusD(),
     .opacity = 0, .count = 6},
    {.role = "spoon", .picture = "Choko_Spoon.png", .at = layout::L(900, 600).plusD()},
    {.role = "spoon top", .picture = "Spoon_up.png", .parent = "spoon", .at = layout::S(45, 45)},
    // After the layers and the spoon: the pot's front is drawn over them.
    {.role = "pot rim", .picture = "Choko_pot_up.png", .at = layout::L(320, 325).plusD()},
    // Behind the background, never seen: only the spoon tip's hit box.
    {.role = "spoon tip box", .picture = "Chock_Part_1.png", .at = layout::L(320, 325), .z = -10,
     .scale = mech::screen(0.5f)},
    {.role = "bowl", .picture = "Choko_bowl.png", .at = layout::L(-500, 365).plusD()},
    {.role = "bowl chocolate", .picture = "Bowl_Layer_1.png", .at = layout::L(-500, 365).plusD()},
    {.role = "bowl chocolate front", .picture = "Bowl_Layer_up_1.png", .at = layout::L(-500, 365).plusD(), .z = 3},
    {.role = "bowl rim", .picture = "Choko_bowl_up.png", .at = layout::L(-500, 365).plusD(), .z = 3},
};

// The chocolate panel: icons 1–10 in a row at y 50, from x 80, 40 apart.
inline constexpr ItemPanelLayout kChocolatePanel{
    "Frute_Penal.png", nullptr,
    zv::Vec2(20, 18), /*fullWidthView*/ false, /*viewHeight*/ 0,
    "Choko_Icon_%d.png", 10,
    /*firstX*/ 80, /*gap*/ 40, /*itemY*/ 50, /*itemScale*/ 1, /*contentTrim*/ 50, /*firstXTimesRx*/ false,
};

class Coco_Layer : public RecipeSceneLayer {
public:
    static zv::Scene* createScene(const RecipeFrameRow& row);
    explicit Coco_Layer(const RecipeFrameRow& row);

    // The file the second Next writes, read by the decoration scene.
    static constexpr const char* kTreatPicture = "StikerToSave_2.png";

    // Scene state, under the scene's own names.
    int Stick_Tap_Left = Coco_Layer_Layout::kBarTaps;
    int Pot_Layer_No = 0;
    int Drag_Type = 0;  // 0 nothing, 1 spoon, 2 treat

    // Nodes, for the scene's tests, demo and benchmark.
    const ItemPanel& chocolatePanel() const { return panel_; }
    zv::Sprite* bar() const { return bar_; }
    zv::Sprite* pot() const { return pot_; }
    zv::Sprite* potLayer(int j) const { return j >= 1 && j <= 6 ? potLayers_[j - 1] : nullptr; }
    zv::Sprite* spoon() const { return spoon_; }
    zv::Sprite* spoonTop() const { return spoonTop_; }
    zv::Sprite* tipBox() const { return tipBox_; }
    zv::Sprite* bowl() const { return bowl_; }
    zv::Sprite* bowlChocolate() const { return bowlChocolate_; }
    zv::Sprite* treat() const { return treat_.treat; }
    zv::Sprite* coat() const { return treat_.coat; }
    bool Mix_Sound_On() const { return soundGuard(); }

protected:
    bool buildScene() override;
    void startScene() override;
    zv::Vec2 completionParticlePosition() const override;
    void touchBegan(const TouchPoint& touch) override;
    void touchMoved(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;
    void onNext(int tag) override;
    void beforeNextView() override;

private:
    void chooseChocolate(int chocolate);
    void breakBar();
    void stir(const zv::Vec2& touch);
    void stirringDone();
    void releaseSpoon();
    void bringBowl();
    bool overBowl(const zv::Vec2& treatAt) const;
    void dipTreat();
    bool saveTreatPicture();

    ItemPanel panel_;
    // The chocolate panel's stage lasts until a chocolate is chosen; then it
    // leaves above the screen, where a tap on it belongs to no stage.
    bool choosingChocolate_ = true;
    zv::Sprite* bar_ = nullptr;
    zv::Sprite* pot_ = nullptr;
    std::array<zv::Sprite*, Coco_Layer_Layout::kPotLayers> potLayers_{};
    zv::Sprite* spoon_ = nullptr;
    zv::Sprite* spoonTop_ = nullptr;
    zv::Sprite* potRim_ = nullptr;
    zv::Sprite* tipBox_ = nullptr;
    zv::Sprite* bowl_ = nullptr;
    zv::Sprite* bowlChocolate_ = nullptr;
    zv::Sprite* bowlChocolateFront_ = nullptr;
    zv::Sprite* bowlRim_ = nullptr;
    CocoTreat treat_;
    mech::DragControl drag_;
    mech::RubProgress stir_;
};
