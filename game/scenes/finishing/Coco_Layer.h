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

#include "engine/base/Geometry.h"
#include "game/core/ItemPanel.h"
#include "game/core/RecipeFrame.h"
#include "game/scenes/finishing/Coco_Layer_Treat.h"

namespace zv {
class Scene;
class Sprite;
}  // namespace zv

// Places and times in the units and order of the scene's tables: L(x, y)
// points as (x, y) pairs (+d noted), plain points in the parent's space.
struct Coco_Layer_Layout {
    // Nodes at creation.
    static constexpr zv::Vec2 kPanelAway{312, 1500}, kPanelIn{312, 925};  // L
    static constexpr zv::Vec2 kBarAway{-500, 653}, kBarIn{320, 653};       // L
    static constexpr zv::Vec2 kPot{320, 325}, kPotAway{1500, 325};         // L +d
    static constexpr zv::Vec2 kSpoonAway{900, 600}, kSpoonRest{360, 600};  // L +d
    static constexpr zv::Vec2 kSpoonTop{45, 45};                           // in the spoon
    static constexpr zv::Vec2 kTipBox{320, 325};                           // L
    static constexpr float kTipBoxScale = 0.5f;
    static constexpr int kTipBoxZ = -10;                                   // behind the background
    static constexpr zv::Vec2 kBowlAway{-500, 365}, kBowl{320, 365};       // L +d
    static constexpr int kBowlFrontZ = 3;
    static constexpr zv::Vec2 kParticle{384, 512};                         // L
    static constexpr zv::Vec2 kTreatAway{1500, 856}, kTreatIn{325, 836};   // L
    static constexpr zv::Vec2 kTreatHold{312, 800};                        // L
    static constexpr int kTreatDragZ = 10, kTreatZ = 2;
    static constexpr int kPotLayers = 6, kBarTaps = 3;
    static constexpr int kNextBowl = 10, kNextFinish = 20;                 // the Next button's tag

    // Step 1: choosing.
    static constexpr float kPanelWait = 1.0f, kPanelSlide = 0.5f, kOpeningScroll = 2.0f;
    static constexpr float kPulse = 0.2f, kPulseScale = 0.9f;
    static constexpr float kBarSlide = 0.5f, kPanelLeaveWait = 0.5f, kPanelLeave = 0.5f;
    static constexpr float kGateAfterChoice = 1.0f;

    // Step 2: breaking the bar.
    static constexpr float kGateAfterTap = 1.2f;
    static constexpr int kPieces = 6;
    static constexpr float kPieceX = 220, kPieceStep = 35, kPieceRise = 1.7f, kPieceLandY = 300;
    static constexpr float kPieceWait = 0.2f, kPieceFall = 0.5f, kPieceScale = 0.5f;
    static constexpr float kLayerWait = 1.2f, kLayerFade = 0.2f;
    static constexpr float kSpoonWait = 1.5f, kSpoonSlide = 0.5f;

    // Step 3: stirring. Touch bounds 300·rx, 490·rx, 400·ry; spoon and tip by the table.
    static constexpr float kStirLeft = 300, kStirRight = 490, kStirLow = 400;
    static constexpr float kSpoonLeftX = 300, kSpoonRightX = 480, kSpoonLowY = 350;
    static constexpr float kTipLeftX = 270, kTipRightX = 460, kTipLowY = 310;
    static constexpr float kSpoonDX = 50, kSpoonDY = 50, kTipDX = 80, kTipDY = 90;
    static constexpr int kLayerFull = 250;
    static constexpr float kMouthDX = 100, kMouthW = 200, kMouthH = 50;
    static constexpr int kSpoonTopDipped = 100;
    static constexpr float kSpoonLeaveX = -500, kSpoonLeave = 0.5f;

    // Step 4: the bowl.
    static constexpr float kBowlWait = 1.0f, kBowlSlide = 0.5f;
    static constexpr float kPotWait = 0.3f, kPotSlide = 0.5f;
    static constexpr float kGateAfterBowl = 1.0f;

    // Step 5: the dip.
    static constexpr float kDropBelow = 200, kDropBox = 20;
    static constexpr float kDipTurn = 0.5f, kDipDown = 1.0f, kDipUp = 1.0f;
    static constexpr int kDips = 3;
    static constexpr float kCoatWait = 0.5f, kCoatPause = 0.8f, kCoatFade = 0.2f;
    static constexpr int kCoatStep = 85;

    // Step 6: finishing.
    static constexpr float kLeave = 0.5f;
};

// The chocolate panel: icons 1–10 in a row at y 50, from x 80, 40 apart.
inline constexpr ItemPanelLayout kChocolatePanel{
    "Frute_Penal.png", nullptr,
    zv::Vec2(20, 18), /*fullWidthView*/ false, /*viewHeight*/ 0,
    "Choko_Icon_%d.png", 10,
    /*firstX*/ 80, /*gap*/ 40, /*itemY*/ 50, /*itemScale*/ 1, /*contentTrim*/ 50,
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
    void dragTreat(const zv::Vec2& touch);
    void dipTreat();
    void releaseTreat();
    bool saveTreatPicture();

    ItemPanel panel_;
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
};
