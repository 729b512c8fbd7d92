#pragma once
// The carrot kitchen, first scene of recipe 2. One long scene of steps in a
// fixed order, each phase started by the Next button, whose tag is the phase
// code (0, 10, ... 70):
//    0  two carrots cut along the blinking line        (Candy_View_2_Carrot.cpp)
//   10  the kettle filled at the water tub             (Candy_View_2_Kettle.cpp)
//   20  lid on, boiled on the burner
//   30  hot water poured over the carrots; the clock turns
//   40  blended                                        (Candy_View_2_Blender.cpp)
//   50  strained through the sieve, pressed three times;
//       orange juice, a lemon squeezed three times, sugar,
//       chocolate stirred in                           (Candy_View_2_Flavour.cpp)
//   60  one of four sticks chosen -> Candy_2_Shape
//   70  Next leads to the ice-shape scene
// This file's class holds the scene's state; Candy_View_2.cpp builds the node
// table and routes touches; each step file holds its steps and their timings.
//
// Step flags live where the game keeps them: node tags (kettle and juice bowl
// 10 while draggable, burner knob 10 armed / 20 pressed, lemon 10 once over
// the bowl, blend layer 10 once full) and the lemon's opacity (254 while a
// squeeze runs).

#include <memory>

#include "engine/base/Geometry.h"
#include "game/core/ItemPanel.h"
#include "game/core/RecipeFrame.h"
#include "game/scenes/kitchen/Candy_View_2_Layout.h"

namespace zv {
class LayerColor;
class Node;
class ParticleSystem;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace zv
namespace mech {
class DragControl;
class FruitCutter;
class RubProgress;
}  // namespace mech

// Phase codes (the Next button's tag).
namespace kitchen_phase {
inline constexpr int kCarrots = 0, kWater = 10, kBoiling = 20, kSoaking = 30, kBlending = 40,
                     kStraining = 50, kStick = 60, kLeaving = 70;
}

// What the current touch drags.
namespace kitchen_drag {
inline constexpr int kNone = 0, kLid = 1, kKettle = 2, kBlender = 3, kJuiceBowl = 4, kGrill = 5,
                     kOrangeJuice = 6, kLemon = 7, kSugar = 8, kSpoon = 9, kKnife = 100;
}

// The kitchen's nodes, reached by role (the node table in Candy_View_2.cpp).
struct KitchenNodes {
    zv::Node* game = nullptr;  // the 640 x 1136 game layer
    zv::Sprite *cutLine = nullptr, *knife = nullptr;
    zv::Sprite *tub = nullptr, *tubButton = nullptr, *burner = nullptr, *burnerButton = nullptr;
    zv::Sprite *juiceBowl = nullptr, *bowlCarrots = nullptr;
    zv::ProgressTimer* bowlLiquid = nullptr;
    zv::Sprite* blendLayer[6] = {};  // 1..5
    zv::Sprite *blender = nullptr, *blade = nullptr, *bowlRim = nullptr, *blenderPanel = nullptr;
    zv::Sprite *kettle = nullptr, *waterStream = nullptr;
    zv::ProgressTimer* kettleWater = nullptr;
    zv::Sprite *kettleLid = nullptr, *kettleFront = nullptr, *looseLid = nullptr;
    zv::ParticleSystem *kettleSteam = nullptr, *bowlSteam = nullptr;
    zv::LayerColor* clockOverlay = nullptr;
    zv::Sprite *clockFace = nullptr, *hourHand = nullptr, *minuteHand = nullptr;
    zv::Sprite* grillBowl = nullptr;
    zv::ProgressTimer* grillFill = nullptr;
    zv::Sprite *orangeLayer = nullptr, *lemonLayer = nullptr, *orangeStream = nullptr,
               *sugarHeap = nullptr, *chocolateLayer = nullptr, *grillBowlRim = nullptr;
    zv::Sprite *griddle = nullptr, *griddleLayer = nullptr, *bowlStream = nullptr, *grill = nullptr;
    zv::Sprite *orangeJuice = nullptr, *lemonPanel = nullptr, *sugar = nullptr;
    zv::ParticleSystem* sugarParticle = nullptr;
    zv::Sprite *lemon = nullptr, *spoon = nullptr, *spoonTop = nullptr, *spoonProbe = nullptr;
    zv::Sprite *chosenStick = nullptr, *chosenStickTop = nullptr, *carrotBowl = nullptr;
};

class Candy_View_2 : public RecipeSceneLayer {
  public:
    // The scene table's factory; makeRecipeScene("Candy_View_2") makes one from its row.
    static zv::Scene* createScene(const RecipeFrameRow& row) {
        return createRecipeScene<Candy_View_2>(row);
    }
    explicit Candy_View_2(const RecipeFrameRow& row);
    ~Candy_View_2() override;

    const char* getTypeName() const override { return "Candy_View_2"; }

    // --- members the game names ---------------------------------------------------
    void Frute_Positon();
    void Line_Funcion();
    void clock_Visibal();
    void close_Clock();
    void Drop_Effect();

    // --- scene state --------------------------------------------------------------
    int Drag_Type = 0;
    int Carrot_No() const;  // carrots finished before the current one
    int Cut_No() const;     // cut awaited on the current carrot (1 or 2), 0 between carrots
    int Blend_Layer_No = 0;
    int Press_Pass_Count = 0;
    int Squeeze_Count = 0;
    // The frame's sound guard: the stirring sound started less than 1 s ago.
    bool Mix_Sound_On() const { return soundGuard(); }
    // The Next button's tag.
    int phase() const;

    // Nodes, for the scene's tests, demo and tools.
    const KitchenNodes& nodes() const { return n_; }
    const ItemPanel& stickPanel() const { return sticks_; }
    zv::Sprite* carrotPiece(int i) const;  // piece i (1..3) of the current carrot
    int stirMoves() const;

    // A game layer point in the scene layer.
    zv::Vec2 toLayer(const zv::Vec2& game) const;

  protected:
    bool buildScene() override;
    void startScene() override;
    zv::Vec2 completionParticlePosition() const override;
    void touchBegan(const TouchPoint& touch) override;
    void touchMoved(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;
    void onNext(int code) override;

  private:
    // Frame (Candy_View_2.cpp).
    bool buildNodes();
    void setPhase(int code);
    void showNext();
    void startDrag(int type);
    void snapBack();
    void moveParticle(const zv::Vec2& gameLayerPoint);
    void sparkle();  // restarts the completion particle and plays the sparkle sound
    // Hint hand: a loop A -> B after w, or a blink at A after w; `show` makes it visible first.
    void handLoop(const zv::Vec2& a, const zv::Vec2& b, float wait, bool show = false);
    void handBlink(const zv::Vec2& a, float wait);
    void stopHand();
    bool hits(const zv::Node* node, const zv::Vec2& game) const;

    // Carrot cutting (Candy_View_2_Carrot.cpp).
    void buildCutter();
    void carrotsDone();

    // Kettle, boiling and clock (Candy_View_2_Kettle.cpp).
    void registerKettleDrags();
    void waterEntry();
    void fillKettle();
    void burnerEntry();
    void lidDropped();
    void boil();
    void pouringEntry();
    void kettleDropped();

    // Blending and straining (Candy_View_2_Blender.cpp).
    void registerBlenderDrags();
    void blenderEntry();
    void moveBlender(const TouchPoint& touch);
    void blendingDone();
    void blenderLetGo();
    void strainingEntry();
    void juiceBowlDropped();
    void grillDropped();
    void dropLanded();

    // Flavouring, stirring and the stick (Candy_View_2_Flavour.cpp).
    void registerFlavourDrags();
    void orangeJuiceDropped();
    void lemonDropped();
    void squeeze();
    void sugarDropped();
    void stir(const TouchPoint& touch);
    void stirringDone();
    void spoonLetGo();
    void stickEntry();
    void chooseStick(const zv::Vec2& layerPoint);

    KitchenNodes n_;
    ItemPanel sticks_;
    std::unique_ptr<mech::FruitCutter> cutter_;
    std::unique_ptr<mech::DragControl> drags_;
    std::unique_ptr<mech::RubProgress> stir_;
    static constexpr int kDropRiseTag = 4401;
    float dropRiseTo_ = 0;  // where the last drop's rise ends
};
