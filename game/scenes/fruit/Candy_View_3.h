#pragma once
// The own scene of recipe 4: a layered ice candy. The player picks one of
// three mold shapes, then builds three layers, each a topping, a flavour pour
// and a freeze: fruit cut twice and poured from a bowl, then flavour to 30 %;
// flowers tapped into the mold, flavour to 50 %; candy pieces that fly in,
// flavour to 100 % and a stick. The Next button's tag is the stage counter
// (10 .. 120); each press runs the block of its tag.
//
// Everything but the background and the frame's top members lives on the
// board, the frame's 640 x 1136 game layer, and every hit, drag and drop test
// is made in its coordinates. This file holds the frame, the node table, the
// touch routing, the stage sequence and the mold choice; the toppings and the
// stick are in Candy_View_3_Toppings.cpp, the pours, the fridge and the layer
// changes in Candy_View_3_Pours.cpp.
//
// Writes Candy_3_Shape, Candy_1_selected_Frute[1], Flover_Slecet_int,
// Candy_3_Candy, Candy_3_Stick and Candy_3_flv[1..3].

#include <array>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/core/ItemPanel.h"
#include "game/core/RecipeFrame.h"
#include "game/core/mechanics/BowlPour.h"
#include "game/core/mechanics/Drag.h"
#include "game/core/mechanics/Fridge.h"
#include "game/core/mechanics/FruitCut.h"
#include "game/core/mechanics/NodeTable.h"
#include "game/core/mechanics/Pour.h"
#include "game/scenes/fruit/Candy_View_3_Tables.h"

namespace zv {
class Node;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace zv

// Places and times of the scene, in its own units: S(x, y) points as (x, y)
// pairs (times sx, sy), raw points as written, seconds.
struct Candy_View_3_Layout {
    // --- the board's nodes at creation (the rest are in kCandyView3Nodes)
    static constexpr float kParticleX = 308, kParticleY = 316;        // S(308, 316)
    static constexpr float kPanelY = 635, kPanelAwayY = 1500;         // (320·sx − GPX, y·sy)
    static constexpr float kItemPanelX = 312, kItemPanelY = 925;      // S(312, 925) in use
    static constexpr float kItemScrollX = 20, kItemScrollY = 18;      // in use, in the panel
    static constexpr float kItemParkX = 30, kItemParkY = 1500;        // parked, in the panel
    static constexpr int kItemPanelZ = 90;
    static constexpr float kMoldScroll = 1.0f, kItemScroll = 2.0f, kBottleScroll = 2.0f;

    // --- the mold and its children
    static constexpr float kMoldX = 320, kMoldY = 470;                // S(320, 470) after the choice
    static constexpr float kMoldWorkY = 370;                          // S(320, 370) while filled
    static constexpr float kMoldOutX = -320;                          // S(−320, 470) while the fruit is cut
    static constexpr float kMoldChoiceParticleX = 322, kMoldChoiceParticleY = 480;
    static constexpr float kMoldIn = 0.5f, kMoldTurn = 720;
    static constexpr float kStickStartY = 2000;                       // (Stick_Pos.x, 2000·sy)
    static constexpr float kFruitPieceX = 191, kFruitPieceY = 510;    // raw, in layer 1
    static constexpr float kPieceScale = 0.6f;
    static constexpr float kStreamAnchorX = 0.2f, kStreamAnchorY = 1.f;

    // --- the bowl: resting point and drop target on the board
    static constexpr float kBowlX = 488, kBowlY = 630;
    static constexpr float kBowlDropX = 320, kBowlDropY = 598;

    // --- flowers and candies
    static constexpr float kFlowerPieceX = 166, kFlowerPieceY = 582;  // raw, in layer 2
    static constexpr float kCandyPieceX = 150, kCandyPieceY = 523;    // raw, in layer 3
    static constexpr float kFlowerAwayX = 1500;
    static constexpr int kBigFlowerZ = 10;

    // --- the fridge: the drop point, where the candy comes out, the mold's z there
    static constexpr float kFreezeX = 316, kFreezeY = 690;
    static constexpr float kCandyOutX = 320, kCandyOutY = 600;
    static constexpr int kMoldFridgeZ = 10;
};

// The fill each layer's pour reaches, and the Next tag set after its pour and
// after its freeze, by Layer_No.
struct Candy_View_3_LayerSteps {
    float fillTarget;
    int tagAfterPour;
    int tagAfterFreeze;
};
inline constexpr Candy_View_3_LayerSteps kLayerSteps[candy3::kLayers] = {
    {30.f, 40, 50},
    {50.f, 70, 80},
    {100.f, 100, 120},
};

// The board's nodes at creation, after the panels, in the scene's order.
inline constexpr mech::NodeRow kCandyView3Nodes[] = {
    {.role = "cut line", .picture = "cut_line.png", .at = layout::Parked(), .z = 10},
    {.role = "knife", .picture = "knife.png", .at = layout::Parked(), .z = 10},
    {.role = "pouring bottle", .picture = "Candy_Botal_1.png", .at = layout::Parked()},
    {.role = "fridge", .picture = "friz.png", .at = layout::S(1000, 695)},
    {.role = "fridge door", .picture = "Friz_Door.png", .at = layout::S(1000, 535), .z = 5, .anchor = {0.5f, 0.f}},
    {.role = "frost 1", .picture = "Friz_Door_Fream_1.png", .at = layout::S(1000, 695), .z = 5, .opacity = 0},
    {.role = "frost 2", .picture = "Friz_Door_Fream_2.png", .at = layout::S(1000, 695), .z = 5, .opacity = 0},
    {.role = "fruit bowl slot", .picture = "Dummy_Bowl_1.png", .at = layout::S(330, 328), .z = 5, .hidden = true},
};

// The shared mechanics with this scene's constants: the fruit scene's cut on
// the board, its bowl poured over the mold, the flavour pour at plain board
// points, and the quick fridge (in after 0.5 s, the mold turned upright).
inline constexpr mech::CutConfig kCandyView3Cut{.slicePicture = "Frute_%d_%d.png"};
inline constexpr mech::BowlConfig kCandyView3Bowl{
    .back = "bowl_Back.png", .piece = "Cut_Glass_Frute_%d.png", .front = "bowl_up.png",
    .start = layout::S(1000, 630), .rest = layout::S(488, 630), .z = 2,
    .tiltTo = layout::S(488, 733), .behindTarget = false, .leaveTo = layout::S(-500, 0)};
inline constexpr mech::PourConfig kCandyView3Pour{.pourPoint = layout::S(206, 654),
                                                  .exitPoint = layout::S(-500, 654)};
inline constexpr mech::FridgeConfig kCandyView3Fridge = mech::kQuickFridge;
// The last freeze turns the candy half a turn from its full-turn entrance: upside down.
inline constexpr mech::FridgeConfig kCandyView3LastFridge{
    .fridgeAt = layout::S(358, 695), .doorAt = layout::S(358, 535), .frostAt = layout::S(358, 695),
    .arriveWait = 0.5f, .touchOnAfter = 0, .spin = 540};

// The four panels of the scene.
inline constexpr ItemPanelLayout kMoldPanel{
    "HM_panel.png", "HM_panel_IPAD.png", zv::Vec2(0, 20), /*fullWidthView*/ true, 315,
    "mold_%d.png", candy3::kShapes, /*firstX*/ 100, /*gap*/ 20, /*itemY*/ 160, /*itemScale*/ 0.6f, /*trim*/ 150,
};
// The item panel's three rows are in Candy_View_3.cpp (one icon format per group).
inline constexpr ItemPanelLayout kBottlePanel{
    "HM_panel.png", "HM_panel_IPAD.png", zv::Vec2(0, 20), true, 315,
    "Candy_Botal_%d.png", 12, 50, 40, 160, 1, 50,
};
inline constexpr ItemPanelLayout kStickPanel{
    "HM_panel.png", "HM_panel_IPAD.png", zv::Vec2(0, 20), true, 315,
    "Level_3_Stick_%d.png", 10, 50, 40, 160, 1, 50,
};

class Candy_View_3 : public RecipeSceneLayer {
public:
    static zv::Scene* createScene(const RecipeFrameRow& row) { return createRecipeScene<Candy_View_3>(row); }
    explicit Candy_View_3(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}

    // The cutting and bowl steps, scheduled by their own names.
    void Frute_Positon();
    void Line_Funcion();
    void Bowl_Effect();

    // Scene state, as the steps name it (Cut_No and Cut_Pass live in the cutter).
    int Drag_Type = 0;     // 0 nothing, 100 knife, 2 bowl, 3 mold
    int Layer_No = 0;      // 0 before the first Next, then the layer being made
    int Flower_Placed = 0;
    // Which panel the popup's pending item came from.
    enum class Pending { None, Item, Bottle, Stick };
    Pending pendingKind() const { return pendingKind_; }
    // Which panel takes a tap now. The panels not in use wait above the screen,
    // where some screen shapes still show (and hit) an edge of them; a tap on a
    // panel whose stage has not come, or has passed, does nothing.
    enum class Stage { Mold, Items, Bottles, Sticks, None };
    Stage stage() const { return stage_; }

    // Nodes, for the tests, the demo and the benchmark.
    zv::Node* board() const { return gameLayer(); }
    const ItemPanel& moldPanel() const { return moldPanel_; }
    const ItemPanel& itemPanel(int group) const { return items_[size_t(candy3::clampTo(group, 1, 3) - 1)]; }
    zv::Sprite* itemPanelSprite() const { return itemPanel_; }
    const ItemPanel& bottlePanel() const { return bottlePanel_; }
    const ItemPanel& stickPanel() const { return stickPanel_; }
    zv::Sprite* moldBack() const { return moldBack_; }
    zv::Sprite* moldFront() const { return moldFront_; }
    zv::Sprite* stick() const { return stick_; }
    zv::Sprite* stream() const { return stream_; }
    zv::ProgressTimer* layerSprite(int k) const { return layers_[size_t(candy3::clampTo(k, 1, 3) - 1)]; }
    zv::Sprite* fruitPiece(int k) const { return fruitPieces_[size_t(candy3::clampTo(k, 1, 4) - 1)]; }
    zv::Sprite* knife() const { return knife_; }
    zv::Sprite* cutLine() const { return cutLine_; }
    zv::Sprite* slice(int j) const { return cutter_ ? cutter_->slice(j) : nullptr; }
    zv::Sprite* bowlSlot() const { return bowlSlot_; }
    zv::Sprite* pouringBowl() const { return bowls_ ? bowls_->bowl() : nullptr; }
    zv::Sprite* pouringBottle() const { return pouringBottle_; }
    zv::Sprite* fridge() const { return fridge_; }
    zv::Sprite* door() const { return door_; }
    zv::Sprite* frost(int i) const { return frost_[size_t(candy3::clampTo(i, 1, 2) - 1)]; }
    // Flower part k (0 the big one) and the flowers and candies in the mold.
    zv::Sprite* flowerPart(int k) const;
    zv::Sprite* flowerPiece(int k) const;
    zv::Sprite* candyPiece(int k) const;

protected:
    bool buildScene() override;
    void startScene() override;
    zv::Vec2 completionParticlePosition() const override;
    void touchBegan(const TouchPoint& touch) override;
    void touchMoved(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;
    void onNext(int tag) override;

private:
    // --- this file: frame, nodes, routing, stages, mold choice
    void chooseMold(int shape, const zv::Vec2& at);
    void startFruitLayer();  // tag 10
    bool choose(const ItemPanel& panel, Pending kind, const LockKeyScheme& scheme, int group,
                const zv::Vec2& world, void (Candy_View_3::*make)(int, const TouchPoint&), const TouchPoint& touch);
    void moveParticleTo(const zv::Vec2& boardPoint);
    zv::Vec2 moldPoint() const;  // the mold front's place on the board
    zv::Vec2 panelPlace(float y) const;
    void showSparkle();                       // the particle and its sound, Next untouched
    void showNextAfter(int tag, float wait);  // Next gets `tag`, waits, is shown

    // --- toppings
    void chooseItem(int item, const TouchPoint& touch);
    void chooseFruit(int fruit);
    void chooseFlower(int kind);
    void chooseCandy(int candy);
    void parkBowl();               // both fruits cut
    void bringInBowl();            // tag 20
    void pourBowl();               // the bowl dropped on the mold
    bool tapFlower(const zv::Vec2& boardPoint);
    void bringInSticks();          // tag 100
    void chooseStick(int stick, const TouchPoint& touch);

    // --- pours and freezing
    void bringInBottles(int tag);  // tags 30, 60, 90
    void chooseBottle(int bottle, const TouchPoint& touch);
    void bringInFridge(int tag);   // tags 40, 70, 110
    void freeze();                 // the mold dropped in the fridge
    void nextLayer();              // tags 50, 80
    const Candy_View_3_LayerSteps& steps() const { return kLayerSteps[size_t(candy3::clampTo(Layer_No, 1, 3) - 1)]; }

    ItemPanel moldPanel_;
    std::vector<zv::Sprite*> moldBacksInPanel_;
    zv::Sprite* itemPanel_ = nullptr;
    std::array<ItemPanel, 3> items_;
    ItemPanel bottlePanel_, stickPanel_;

    zv::Sprite* cutLine_ = nullptr;
    zv::Sprite* knife_ = nullptr;
    zv::Sprite* pouringBottle_ = nullptr;
    zv::Sprite* fridge_ = nullptr;
    zv::Sprite* door_ = nullptr;
    std::array<zv::Sprite*, 2> frost_{};
    zv::Sprite* bowlSlot_ = nullptr;

    zv::Sprite* moldBack_ = nullptr;
    zv::Sprite* moldFront_ = nullptr;
    zv::Sprite* stick_ = nullptr;
    zv::Sprite* stream_ = nullptr;
    std::array<zv::ProgressTimer*, 3> layers_{};
    std::array<zv::Sprite*, 4> fruitPieces_{};

    std::unique_ptr<mech::FruitCutter> cutter_;
    std::unique_ptr<mech::BowlPour> bowls_;
    std::unique_ptr<mech::Fridge> fridgeDoor_;
    mech::DragControl drag_;
    std::vector<zv::Sprite*> flowerParts_;   // 0..n, once a kind is chosen
    std::vector<zv::Sprite*> flowerPieces_;  // 1..n in layer 2
    std::vector<zv::Sprite*> candyPieces_;   // 1..5 in layer 3

    Pending pendingKind_ = Pending::None;
    Stage stage_ = Stage::Mold;
    float wideShift_ = 0.f;  // the wide panels' move to the right, in board units
};
