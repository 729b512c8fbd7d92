#pragma once
// The one scene of recipe 3: scoop four watermelon balls into a bowl, pick a
// juicer and run it, pick a glass, pour the juice and freeze it, pour milk,
// pick a stick and freeze again, cut a lemon and drop two pieces into the
// glass, freeze a third time; the frozen treat is saved as the picture the
// eating scene shows. Writes Candy_4_Glass and Candy_4_Stick.
//
// The Next button's tag is the phase code (10 … 110): every step that
// finishes sets it and shows Next, and a Next press runs the block of the
// code. The steps live in files of their own beside this frame:
//   Candy_View_4_Scoop.cpp   the melon, the spoon and the bowl
//   Candy_View_4_Juicer.cpp  the juicers, the glass panel and the two pours
//   Candy_View_4_Freeze.cpp  the fridge, the sticks, the lemon and the end

#include <memory>

#include "engine/base/Geometry.h"
#include "game/core/ItemPanel.h"
#include "game/core/RecipeFrame.h"
#include "game/core/mechanics/Drag.h"
#include "game/scenes/watermelon/Candy_View_4_Layout.h"

namespace mech {
class Fridge;
class FruitCutter;
}  // namespace mech
namespace zv {
class Node;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace zv

class Candy_View_4 : public RecipeSceneLayer {
public:
    static zv::Scene* createScene(const RecipeFrameRow& row) { return createRecipeScene<Candy_View_4>(row); }
    explicit Candy_View_4(const RecipeFrameRow& row);
    ~Candy_View_4() override;

    // --- the scene's own members, by their names ------------------------------------
    void Complate_Partical();
    void Frute_Positon();
    void Line_Funcion();

    int Drag_Type = candy_view_4::kDragNone;
    // Balls scooped; the lemon's cut being made is the cutter's (lemonCut()).
    int Cut_No = 0;
    int Scoop_Index = 0;
    int Machine_No = 0;
    int Fridge_Count = 0;

    // The phase code on the Next button's tag.
    int phase() const;
    // The lemon's seam being cut (1 to 3); 0 before the lemon step.
    int lemonCut() const;

    // --- nodes, for the tests, the demo and tools --------------------------------------
    zv::Sprite* melon() const { return melon_; }
    zv::Sprite* hole(int i) const { return holes_[i - 1]; }
    zv::Sprite* hintCircle(int i) const { return circles_[i - 1]; }
    zv::Sprite* bowl() const { return bowl_; }
    zv::Sprite* bowlBall(int i) const { return bowlBalls_[i - 1]; }
    zv::Sprite* spoon() const { return spoon_; }
    zv::Sprite* spoonBall() const { return spoonBall_; }
    zv::Sprite* juicer(int m) const { return juicers_[m - 1].body; }
    zv::Sprite* juicerButton(int m) const { return juicers_[m - 1].button; }
    zv::Sprite* juiceLayer(int m, int level) const { return juicers_[m - 1].layers[level - 1]; }
    const ItemPanel& glassPanel() const { return glassPanel_; }
    const ItemPanel& stickPanel() const { return stickPanel_; }
    zv::Sprite* juiceJug() const { return juiceJug_; }
    zv::Sprite* milkJug() const { return milkJug_; }
    zv::Sprite* knife() const { return knife_; }
    zv::Sprite* cutLine() const { return cutLine_; }
    zv::Sprite* fridge() const { return fridge_; }
    zv::Sprite* fridgeDoor() const { return fridgeDoor_; }
    zv::Sprite* frost(int n) const { return n == 1 ? frost1_ : frost2_; }
    zv::Sprite* lemonBowl() const { return lemonBowl_; }
    // The glass group; nullptr until a glass is chosen.
    zv::Sprite* glassBack() const { return glass_.back; }
    zv::Sprite* glassFront() const { return glass_.front; }
    zv::Sprite* glassStick() const { return glass_.stick; }
    zv::Sprite* juiceStream() const { return glass_.juiceStream; }
    zv::Sprite* milkStream() const { return glass_.milkStream; }
    zv::ProgressTimer* fill() const { return glass_.fill; }
    zv::Sprite* lemonPiece(bool top) const { return top ? glass_.lemonUp : glass_.lemonDown; }
    zv::Sprite* lemonSlice(int n) const;

protected:
    bool buildScene() override;
    void startScene() override;
    zv::Vec2 completionParticlePosition() const override;
    void touchBegan(const TouchPoint& touch) override;
    void touchMoved(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;
    void onNext(int phase) override;
    void beforeNextView() override;

private:
    struct JuicerNodes {
        zv::Sprite* body = nullptr;
        zv::Sprite* button = nullptr;
        zv::Sprite* layers[3] = {};
    };
    struct GlassGroup {
        zv::Sprite* back = nullptr;
        zv::Sprite* lemonDown = nullptr;
        zv::Sprite* stick = nullptr;
        zv::Sprite* milkStream = nullptr;
        zv::Sprite* juiceStream = nullptr;
        zv::ProgressTimer* fill = nullptr;
        zv::Sprite* lemonUp = nullptr;
        zv::Sprite* front = nullptr;
    };

    // Frame helpers.
    void setPhase(int code);
    void showNextAfter(float delay);
    // A game layer point in the scene layer (where the frame's particle and hand live).
    zv::Vec2 toLayer(const zv::Vec2& gamePoint) const;
    void moveParticleTo(const zv::Vec2& gamePoint);
    // Both halves of the glass run the same action.
    void runOnGlass(zv::FiniteTimeAction* action);

    // The melon, the spoon and the bowl.
    void buildScoop();
    void startSpoonAndHand();
    bool spoonHit(const TouchPoint& touch) const;
    void startScooping();
    void scoopMove(const TouchPoint& touch);
    void scoop(int circle);
    void letGoOfSpoon();
    void clearMelon();

    // The juicers, the glass panel and the pours.
    void buildJuicers();
    int juicerAt(const zv::Vec2& gamePoint) const;
    bool juicerButtonHit(const TouchPoint& touch) const;
    void chooseJuicer(int m);
    void runJuicer();
    void juicerLeaves();
    bool glassPanelTap(const TouchPoint& touch);
    void chooseGlass(int glass, const zv::Vec2& gamePoint);
    void buildGlassGroup(const zv::Vec2& gamePoint);
    void pourJuice();
    void pourMilk();

    // The fridge, the sticks, the lemon and the end.
    void buildFridgeAndLemon();
    mech::Fridge& freezer();
    void fridgeArrives(int phase);
    void freezerLeaves();
    void freezeGlass();
    void openStickPanel();
    bool stickPanelTap(const TouchPoint& touch);
    void chooseStick(int stick);
    void startLemon();
    void lemonDone();
    void lemonIntoGlass();
    bool saveTreatPicture();

    zv::Sprite* melon_ = nullptr;
    zv::Sprite* holes_[4] = {};
    zv::Sprite* circles_[4] = {};
    zv::Sprite* bowl_ = nullptr;
    zv::Sprite* bowlBalls_[4] = {};
    zv::Sprite* probe_ = nullptr;
    zv::Sprite* bowlFront_ = nullptr;
    zv::Sprite* spoon_ = nullptr;
    zv::Sprite* spoonBall_ = nullptr;
    JuicerNodes juicers_[2];
    ItemPanel glassPanel_;
    zv::Sprite* panelGlassBacks_[candy_view_4::Glass::kCount] = {};
    ItemPanel stickPanel_;
    zv::Sprite* juiceJug_ = nullptr;
    zv::Sprite* milkJug_ = nullptr;
    zv::Sprite* cutLine_ = nullptr;
    zv::Sprite* knife_ = nullptr;
    zv::Sprite* fridge_ = nullptr;
    zv::Sprite* fridgeDoor_ = nullptr;
    zv::Sprite* frost1_ = nullptr;
    zv::Sprite* frost2_ = nullptr;
    zv::Sprite* lemonBowl_ = nullptr;
    GlassGroup glass_;
    // The panel whose stage it is: a tap on the other one, waiting off the
    // screen (some screens show its edge), or on this one once its choice is
    // made, does nothing.
    enum class Offer { None, Glasses, Sticks };
    Offer offer_ = Offer::None;

    mech::DragControl drag_;
    std::unique_ptr<mech::Fridge> freezer_;      // the first two freezes
    std::unique_ptr<mech::Fridge> lastFreezer_;  // the third, the glass upside down
    std::unique_ptr<mech::FruitCutter> cutter_;
};
