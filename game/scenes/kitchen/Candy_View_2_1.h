#pragma once
// The ice-shape scene, second of recipe 2: the stick chosen in the kitchen
// (Candy_2_Shape, 1-4) stands upside down in its ice mold; the stick lifts
// out, a jug fills the mold, the stick goes back in, the fridge slides in and
// opens, and the player drags the stick into it. The door shuts, frost covers
// it, the mold becomes the frozen candy, and Next leads to the chocolate scene.

#include <memory>

#include "engine/base/Geometry.h"
#include "game/core/RecipeFrame.h"
#include "game/core/mechanics/Fridge.h"
#include "game/core/mechanics/Layout.h"

namespace zv {
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace zv

struct Candy_View_2_1_Layout {
    using Pos = layout::Pos;
    // The juice's place in each mold top, by shape (plain points in the top).
    static constexpr Pos kShapeOffset[5] = {layout::S(0, 0), layout::S(98, 348), layout::S(97, 361),
                                            layout::S(103, 346), layout::S(108, 331)};
    static constexpr Pos kStickAt = layout::S(320, 470);
    static constexpr float kStickAngle = 180;
    // Entry, seconds from creation.
    static constexpr float kLiftWait = 1.5f, kLift = 0.5f, kLiftAngle = -45, kAway = 6.0f;
    // Away while the jug pours: far enough right that the tilted stick (up to
    // 246 units either side of its centre) stays off a 3:4 screen too, which
    // shows 106 units beyond the game layer; 900 left its end in view there.
    static constexpr Pos kLiftTo = layout::S(1100, 1000);
    static constexpr Pos kJugFrom = layout::S(1000, 608), kJugAt = layout::S(420, 608);
    static constexpr float kJugWait = 2.5f, kJugSlide = 0.5f, kJugPour = 4.0f;
    static constexpr Pos kStreamAt = layout::S(330, 600);
    static constexpr float kStreamWait = 3.0f, kStreamGrow = 0.5f, kStreamHold = 3.0f,
                           kStreamShrink = 0.5f;
    static constexpr float kFillWait = 3.5f, kFillRise = 3.0f;
    // The fridge.
    static constexpr Pos kFridgeFrom = layout::S(1000, 695), kDoorFrom = layout::S(1000, 535);
    static constexpr Pos kInFridge = layout::S(316, 690);
    static constexpr float kGrowBackWait = 8.2f, kGrowBack = 0.5f;
    static constexpr float kLeaveDelay = 1.5f;  // Next -> next_View
};

// Freezing as this scene times it: the fridge waits for the pour (9 s), the
// stick spins upright on its way in, and the scene keeps the gate to itself.
inline constexpr mech::FridgeConfig kIceShapeFridge{.fridgeAt = layout::S(358, 695),
                                                    .doorAt = layout::S(358, 535),
                                                    .frostAt = layout::S(358, 695),
                                                    .arriveWait = 9.0f,
                                                    .touchOnAfter = 0,
                                                    .spin = 360};

class Candy_View_2_1 : public RecipeSceneLayer {
  public:
    // The scene table's factory; makeRecipeScene("Candy_View_2_1") makes one from its row.
    static zv::Scene* createScene(const RecipeFrameRow& row) {
        return createRecipeScene<Candy_View_2_1>(row);
    }
    explicit Candy_View_2_1(const RecipeFrameRow& row);
    ~Candy_View_2_1() override;

    const char* getTypeName() const override { return "Candy_View_2_1"; }

    int Drag_Type = 0;
    // The shape shown: Candy_2_Shape, or 1 when it is out of range.
    int shape() const { return shape_; }

    zv::Sprite* stick() const { return stick_; }
    zv::Sprite* stickTop() const { return stickTop_; }
    zv::ProgressTimer* iceShape() const { return iceShape_; }
    zv::Sprite* jug() const { return jug_; }
    zv::Sprite* jugStream() const { return jugStream_; }
    zv::Sprite* fridge() const { return fridgeNode_; }
    zv::Sprite* door() const { return door_; }
    zv::Sprite* frost(int i) const { return i == 1 ? frost1_ : frost2_; }

  protected:
    bool buildScene() override;
    void startScene() override;
    zv::Vec2 completionParticlePosition() const override;
    void touchBegan(const TouchPoint& touch) override;
    void touchMoved(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;
    void onNext(int tag) override;

  private:
    void freeze();

    int shape_ = 1;
    zv::Node* game_ = nullptr;
    zv::Sprite* stick_ = nullptr;
    zv::Sprite* jugStream_ = nullptr;
    zv::Sprite* stickTop_ = nullptr;
    zv::ProgressTimer* iceShape_ = nullptr;
    zv::Sprite* jug_ = nullptr;
    zv::Sprite* fridgeNode_ = nullptr;
    zv::Sprite* door_ = nullptr;
    zv::Sprite* frost1_ = nullptr;
    zv::Sprite* frost2_ = nullptr;
    std::unique_ptr<mech::Fridge> fridge_;
};
