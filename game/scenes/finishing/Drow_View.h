#pragma once
// The painting board of recipe 1, between the chocolate and the decoration
// scenes. The coated treat is the brush: dragged over the board it leaves a
// trail in its chocolate's colour, 110 units above the finger. The panel's
// first tab changes the board's background, the second picks a stamp that
// the next touch on the board places. Next shows once an item of each tab has
// been picked; until then the hint hand shows the tap still needed (the tab
// not yet used, or an icon of the selected one). One finger paints, and the
// release of the treat never picks. The board lives only as long as the scene.
//
// The board shows only through the board mask's hole, so trail and stamps
// beyond the board are covered.

#include <array>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "game/core/ItemPanel.h"
#include "game/core/RecipeFrame.h"
#include "game/core/mechanics/Drag.h"
#include "game/core/mechanics/NodeTable.h"
#include "game/core/mechanics/Progress.h"
#include "game/scenes/finishing/Coco_Layer_Treat.h"
#include "game/scenes/finishing/Decoration_Mask.h"

namespace zv {
class RenderTexture;
class Scene;
class Sprite;
}  // namespace zv

// Trail colours: row n belongs to chocolate n; red, green, blue, then two
// unused ints. Rows 0 and 11 are all 0.
inline constexpr int color_Code[12][5] = {
    {0, 0, 0, 0, 0},       {71, 4, 2, 0, 0},      {118, 12, 6, 0, 0},    {255, 218, 236, 0, 0},
    {222, 216, 252, 0, 0}, {255, 231, 182, 0, 0}, {255, 201, 85, 0, 0},  {255, 186, 158, 0, 0},
    {237, 213, 252, 0, 0}, {223, 255, 208, 0, 0}, {255, 211, 243, 0, 0}, {0, 0, 0, 0, 0},
};

// The trail colour of a chocolate; a number outside the table is reported and
// gives row 0's.
zv::Color3B trailColour(int chocolate);

// The dabs one brush move draws, in the board's coordinates: none for a move of
// 2 units or less, else one per whole unit of the move, starting at `last`,
// each raised by `lift`.
std::vector<zv::Vec2> strokeDots(const zv::Vec2& last, const zv::Vec2& now, float lift);

// The scene's places and times, in the notation and order of its own tables.
struct Drow_View_Layout {
    static constexpr layout::Pos kTreatRest = layout::L(562, 369);
    static constexpr layout::Pos kBoard = layout::L(320, 568);   // board, mask and frame
    static constexpr int kPaintZ = 1, kStampZ = 2;               // in the board
    static constexpr layout::Pos kHole = layout::Raw(450, 700);  // in the mask
    // The hole's place is given on a 900 x 1400 cover centred on the mask (so
    // (450, 700) is the mask's centre); ours is the background at its own scale.
    static constexpr zv::Vec2 kHoleFrameCentre{450, 700};
    static constexpr int kMaskZ = 2;
    static constexpr layout::Pos kPanelIn = layout::L(312, 925);
    static constexpr layout::Pos kScrollPark = layout::Raw(30, 1500);   // in the panel, out of sight
    static constexpr layout::Pos kScrollAway = layout::Raw(20, 1500);   // a tab left
    static constexpr layout::Pos kScrollShown = layout::Raw(20, 18);    // the selected tab's view
    static constexpr float kTabY = 100;                                // tabs rise to (x, 100·ry)
    static constexpr int kHandZ = 1001, kHandTag = 10;
    static constexpr layout::Pos kHandFrom = layout::L(580, 351), kHandTo = layout::L(329, 547);
    static constexpr layout::Pos kStampHand = layout::L(320, 568);
    static constexpr layout::Pos kParticle = layout::L(308, 316);
    static constexpr float kTrailLift = 110;
    static constexpr float kRestX = 1000, kRestY = 10000;        // (1000·rx, 10000·ry): no trail point
    static constexpr int kTabs = 2;
    static constexpr int kTabItemCount[kTabs] = {6, 10};
    static constexpr int kBrushDrag = 1;                         // Drag_Type of the held treat

    static constexpr float kPanelWait = 1.0f, kPanelSlide = 0.5f;
    static constexpr float kTabWait = 1.0f, kTabStep = 0.2f, kTabRise = 0.5f;  // tab t waits 1 + 0.2·t
    static constexpr float kOpeningScroll = 2.0f;
    static constexpr float kTabPulseWait = 1.5f, kTabPulse = 0.3f;
    static constexpr float kFirstTabPulseScale = 1.1f, kTabPulseScale = 0.9f;
    static constexpr float kHandWait = 1.5f, kHandStroke = 1.0f, kBlink = 1.0f;
    static constexpr float kStampGrow = 0.5f;
    static constexpr float kIconBounce = 0.2f;
    static constexpr float kPickGate = 0.5f;
    static constexpr float kTabHintWait = 1.5f;  // after an action, before the hand shows the next tap
};

// Nodes made with the scene, in order (the paint layer, the board mask and the
// tabs' rows are made between them by the scene).
inline constexpr mech::NodeRow kDrowViewNodes[] = {
    {.role = "background", .picture = "Play_Bg.png", .at = layout::L(320, 568)},
    {.role = "board", .picture = "Color_Bg_1.png", .at = layout::L(320, 568)},
    {.role = "paint dot", .picture = "DOT.png", .at = layout::Raw(100000, 100000), .z = 500,
     .scale = mech::exact(0.4f, 0.4f)},
};
inline constexpr mech::NodeRow kDrowViewTopNodes[] = {
    {.role = "board frame", .picture = "Color_frame.png", .at = layout::L(320, 568), .z = 8},
    {.role = "item panel", .picture = "Frute_Penal.png", .at = layout::L(312, 1500), .z = 90},
    {.role = "tab 1", .picture = "Drowing_Penal_Item_%d.png", .number = 1, .at = layout::L(170, -500), .z = 10,
     .scale = mech::base()},
    {.role = "tab 2", .picture = "Drowing_Penal_Item_%d.png", .number = 2, .at = layout::L(420, -500), .z = 10,
     .scale = mech::base()},
};

// A tab's row in the panel: icons at (x, 50), 40 apart, from a plain x 50.
inline constexpr ItemPanelLayout kDrowViewTabRow(const char* iconFormat, int count) {
    return ItemPanelLayout{nullptr, nullptr, zv::Vec2(30, 1500), /*fullWidthView*/ false, /*viewHeight*/ 0,
                           iconFormat, count, /*firstX*/ 50, /*gap*/ 40, /*itemY*/ 50, /*itemScale*/ 1,
                           /*contentTrim*/ 50, /*firstXTimesRx*/ false};
}

class Drow_View : public RecipeSceneLayer {
public:
    static zv::Scene* createScene(const RecipeFrameRow& row) { return createRecipeScene<Drow_View>(row); }
    explicit Drow_View(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}

    // Adds to the layer, at z 2, `cover` with a hole shaped like `shape` at
    // `shapePos` of the mask (inverted: the cover hides all below z 2 but the
    // hole). The cover takes the background's scale, so it lies exactly over
    // it on every screen; the hole keeps its distance from the cover's centre.
    MaskSpriteNodes Mask_Sprite(const char* shape, const char* cover, const zv::Vec2& shapePos,
                                const zv::Vec2& maskPos, bool inverted);

    // Scene state.
    int Tab_No = 1;
    int Item_No = 0;
    std::array<int, Drow_View_Layout::kTabs> Tab_Item_Count{Drow_View_Layout::kTabItemCount[0],
                                                            Drow_View_Layout::kTabItemCount[1]};
    std::array<bool, Drow_View_Layout::kTabs> Tab_Used{false, false};
    bool Stamp_Mode = false;
    bool Brush_Down = false;
    int Brush_Finger = -1;  // the finger that holds the treat; no other one paints
    zv::Vec2 Brush_Last, Brush_Now;
    // The brush sound played less than 1.1 s ago (the frame's sound guard).
    bool Brush_Sound_On() const { return soundGuard(); }

    // Nodes, for tests and tools.
    zv::Sprite* treat() const { return treat_.treat; }
    zv::Sprite* coat() const { return treat_.coat; }
    zv::Sprite* board() const { return board_; }
    zv::RenderTexture* paintLayer() const { return paint_; }
    zv::Sprite* paintDot() const { return dot_; }
    const MaskSpriteNodes& boardMask() const { return mask_; }
    zv::Sprite* frame() const { return frame_; }
    zv::Sprite* panel() const { return panel_; }
    zv::Sprite* tabButton(int t) const { return validTab(t) ? tabButtons_[size_t(t - 1)] : nullptr; }
    const ItemPanel& tab(int t) const { return tabs_[size_t(validTab(t) ? t - 1 : 0)]; }
    const std::vector<zv::Sprite*>& stamps() const { return stamps_; }
    // Trail dabs drawn since the scene began.
    long long dabsDrawn() const { return dabs_; }

protected:
    bool buildScene() override;
    void startScene() override;
    zv::Vec2 completionParticlePosition() const override;
    void touchBegan(const TouchPoint& touch) override;
    void touchMoved(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;
    int heldFinger() const override { return Brush_Down ? Brush_Finger : -1; }

private:
    static bool validTab(int t) { return t >= 1 && t <= Drow_View_Layout::kTabs; }
    bool buildTabs();
    void selectTab(int t, float pulseScale, float pulseWait);
    void pickUpTreat(const zv::Vec2& point);
    void paint(const zv::Vec2& point);
    void putDownTreat();
    void placeStamp(const zv::Vec2& point);
    void pickItem(const zv::Vec2& point);
    void switchTab(int t);
    void showNextWhenBothTabsUsed();
    // The hint hand blinks, after `wait`, where a tap works and moves the
    // scene on (hintPlace); it follows the place once a blink.
    void startTabHint(float wait);
    void placeHintHand();
    bool hintPlace(zv::Vec2& at) const;
    zv::Vec2 toBoard(const zv::Vec2& layerPoint) const;

    int Drag_Type = 0;
    mech::DragControl drag_;
    mech::RubProgress brush_;
    CocoTreat treat_;
    zv::Sprite* board_ = nullptr;
    zv::RenderTexture* paint_ = nullptr;
    zv::Sprite* dot_ = nullptr;
    MaskSpriteNodes mask_;
    zv::Sprite* frame_ = nullptr;
    zv::Sprite* panel_ = nullptr;
    std::array<zv::Sprite*, Drow_View_Layout::kTabs> tabButtons_{};
    std::array<ItemPanel, Drow_View_Layout::kTabs> tabs_;
    std::vector<zv::Sprite*> stamps_;
    long long dabs_ = 0;
    bool stampCue_ = false;  // a stamp is picked and none placed yet: the hand is on the board
};
