#pragma once
// The second scene of recipe 1: the player chooses up to three fruits from the
// sliding panel and cuts two of each along the blinking line with downward
// swipes of the knife; each kind leaves a bowl of pieces on the table. Next
// brings in the flavour-filled mold and the bowls one by one, which the
// player drags over the mold so the pieces fly into its rows; the second Next
// caps the mold and brings in the fridge, the player drags the mold in, and
// the frozen candy comes out spinning; the third Next leads to the chocolate
// scene. Clears Candy_1_selected_Frute on entry and writes [1..3].
//
// The stage is the Next button's tag: 10 mold and bowls, 20 fridge, 30 leave.
// Cutting, dragging, the bowl pour and the freeze are the shared mechanics;
// this class holds their tables and the scene's own steps.

#include <memory>

#include "engine/base/Geometry.h"
#include "game/core/ItemPanel.h"
#include "game/core/RecipeFrame.h"
#include "game/core/mechanics/Drag.h"
#include "game/core/mechanics/NodeTable.h"
#include "game/scenes/fruit/FruteTables.h"

namespace mech {
class BowlPour;
class Fridge;
class FruitCutter;
}  // namespace mech
namespace zv {
class Scene;
class Sprite;
}  // namespace zv

// The fruit panel: icons 1–10 in a row at y 50, 40 apart, from a plain x 50
// (not times rx, unlike the flavour panel), in a window of the panel's size
// less 40.
inline constexpr ItemPanelLayout kFruitPanel{
    "Frute_Penal.png", nullptr,
    zv::Vec2(Frute_View_Layout::kScrollX, Frute_View_Layout::kScrollY), /*fullWidthView*/ false, /*viewHeight*/ 0,
    "Frute_Penal_%d.png", frute_tables::kFruitCount,
    Frute_View_Layout::kIconFirstX, Frute_View_Layout::kIconGap, Frute_View_Layout::kIconY, /*itemScale*/ 1,
    /*contentTrim*/ 50, /*firstXTimesRx*/ false,
};

class Frute_View : public RecipeSceneLayer {
public:
    static zv::Scene* createScene(const RecipeFrameRow& row) { return createRecipeScene<Frute_View>(row); }
    explicit Frute_View(const RecipeFrameRow& row);
    ~Frute_View() override;

    // The steps scheduled by name: the cutting mechanic's C1 and C3, and the
    // next bowl.
    void Frute_Positon();
    void Line_Funcion();
    void Bowl_Effect();

    // Scene state.
    int Drag_Type = 0;   // 0 nothing, 100 knife, 2 bowl, 3 mold
    int Frute_Count = 0;
    int Bowl_No = 0;
    // The fruit panel takes a tap only while a fruit is to be chosen: from the
    // start and after each bowl is parked, until the next choice or the mold.
    // Away above the screen it can still be hit on some screens.
    bool choosingFruit() const { return choosingFruit_; }
    int Cut_No() const;
    int Cut_Pass() const;

    // Nodes, for the scene's tests, tools and benchmark.
    const ItemPanel& fruitPanel() const { return panel_; }
    zv::Sprite* sprite(const char* role, int index = 1) const { return nodes_.sprite(role, index); }
    zv::Sprite* slice(int j) const;
    zv::Sprite* pouringBowl() const;
    zv::Sprite* bowlPiece(int i) const;
    // Piece i (1..4) of row b (1..3) in the mold and in the frozen flavour.
    zv::Sprite* moldPiece(int b, int i) const { return sprite("mold piece", (b - 1) * 4 + i); }
    zv::Sprite* frozenPiece(int b, int i) const { return sprite("frozen piece", (b - 1) * 4 + i); }
    // Where slice j of fruit F stands on this screen.
    static zv::Vec2 slicePosition(int F, int j);

protected:
    bool buildScene() override;
    void startScene() override;
    zv::Vec2 completionParticlePosition() const override;
    void touchBegan(const TouchPoint& touch) override;
    void touchMoved(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;
    void onNext(int tag) override;

private:
    void chooseFruit(int fruit);
    void parkBowl();
    void bringMold();
    void pourBowl();
    void bringFridge();
    void freeze();

    ItemPanel panel_;
    mech::NodeSet nodes_;
    mech::DragControl drag_;
    std::unique_ptr<mech::FruitCutter> cutter_;
    std::unique_ptr<mech::BowlPour> bowls_;
    std::unique_ptr<mech::Fridge> fridge_;
    bool choosingFruit_ = true;
};
