#pragma once
// The painting board of recipe 1, between the chocolate and the decoration
// scenes. The coated treat is the brush: dragged over the board it leaves a
// trail in its chocolate's colour, 110 units above the finger. The panel's
// first tab changes the board's background, the second picks a stamp that
// the next touch on the board places. Next shows once an item of each tab has
// been picked. The board lives only as long as the scene.
//
// The board shows only through the board mask's hole, so trail and stamps
// beyond the board are covered.

#include <array>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "game/core/RecipeFrame.h"
#include "game/scenes/finishing/Candy_1_Treat.h"
#include "game/scenes/finishing/Mask_Sprite.h"

namespace zv {
class RenderTexture;
class Scene;
class ScrollView;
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

struct Drow_View_Layout {
    static constexpr float kTreatX = 562, kTreatY = 369;       // L(562, 369)
    static constexpr float kTreatScale = 0.5f;
    static constexpr int kTreatZ = 10;
    static constexpr float kBoardX = 320, kBoardY = 568;       // L(320, 568): board, mask, frame
    static constexpr int kPaintZ = 1, kStampZ = 2;             // in the board
    static constexpr float kDotParkX = 100000, kDotParkY = 100000;
    static constexpr int kDotZ = 500;
    static constexpr float kDotScale = 0.4f;
    static constexpr float kHoleX = 450, kHoleY = 700;         // in the mask
    static constexpr int kMaskZ = 2, kFrameZ = 8;
    static constexpr float kPanelX = 312, kPanelHighY = 1500, kPanelY = 925;  // L(312, ·)
    static constexpr int kPanelZ = 90;
    static constexpr float kTabX[2] = {170, 420};              // L(x, −500), rising to (x, 100·ry)
    static constexpr float kTabLowY = -500, kTabY = 100;
    static constexpr int kTabZ = 10;
    static constexpr float kScrollParkX = 30, kScrollParkY = 1500;  // in the panel, out of sight
    static constexpr float kScrollAwayX = 20;                  // (20, 1500) when its tab is left
    static constexpr float kScrollX = 20, kScrollY = 18;       // the selected tab's view
    static constexpr float kIconFirstX = 50, kIconGap = 40, kIconY = 50;
    static constexpr float kContentTrim = 50;
    static constexpr int kHandZ = 1001, kHandTag = 10;
    static constexpr float kHandFromX = 580, kHandFromY = 351;  // L(580, 351)
    static constexpr float kHandToX = 329, kHandToY = 547;      // L(329, 547)
    static constexpr float kStampHandX = 320, kStampHandY = 568;  // L(320, 568)
    static constexpr float kParticleX = 308, kParticleY = 316;  // L(308, 316)
    static constexpr float kTrailLift = 110;
    static constexpr float kRestX = 1000, kRestY = 10000;      // (1000·rx, 10000·ry): no trail point
    static constexpr int kTabs = 2;
    static constexpr int kTabItemCount[kTabs] = {6, 10};
};

struct Drow_View_Timing {
    static constexpr float kPanelWait = 1.0f, kPanelSlide = 0.5f;
    static constexpr float kTabWait = 1.0f, kTabStep = 0.2f, kTabRise = 0.5f;  // wait 1 + 0.2·t
    static constexpr float kOpeningScroll = 2.0f;
    static constexpr float kTabPulseWait = 1.5f, kTabPulse = 0.3f;
    static constexpr float kFirstTabPulseScale = 1.1f, kTabPulseScale = 0.9f;
    static constexpr float kHandWait = 1.5f, kHandStroke = 1.0f, kBlink = 1.0f;
    static constexpr float kBrushSoundGuard = 1.1f;
    static constexpr float kStampGrow = 0.5f;
    static constexpr float kIconBounce = 0.2f;
    static constexpr float kPickGate = 0.5f;
};

class Drow_View : public RecipeSceneLayer {
public:
    static zv::Scene* createScene();
    Drow_View();
    const char* getTypeName() const override { return "Drow_View"; }

    // Scene state.
    int Tab_No = 1;
    int Item_No = 0;
    std::array<int, Drow_View_Layout::kTabs> Tab_Item_Count{Drow_View_Layout::kTabItemCount[0],
                                                            Drow_View_Layout::kTabItemCount[1]};
    std::array<bool, Drow_View_Layout::kTabs> Tab_Used{false, false};
    bool Stamp_Mode = false;
    bool Brush_Down = false;
    zv::Vec2 Brush_Last, Brush_Now;
    // The brush sound played less than 1.1 s ago (the frame's sound guard).
    bool Brush_Sound_On() const { return soundGuard(); }

    // Nodes, for tests and tools.
    zv::Sprite* treat() const { return treat_.cap; }
    zv::Sprite* coat() const { return treat_.coat; }
    zv::Sprite* board() const { return board_; }
    zv::RenderTexture* paintLayer() const { return paint_; }
    zv::Sprite* paintDot() const { return dot_; }
    const MaskSpriteNodes& boardMask() const { return mask_; }
    zv::Sprite* frame() const { return frame_; }
    zv::Sprite* panel() const { return panel_; }
    zv::Sprite* tabButton(int t) const { return t >= 1 && t <= 2 ? tabs_[t - 1].button : nullptr; }
    zv::ScrollView* tabView(int t) const { return t >= 1 && t <= 2 ? tabs_[t - 1].view : nullptr; }
    zv::Sprite* icon(int t, int j) const;
    const std::vector<zv::Sprite*>& stamps() const { return stamps_; }
    // Trail dabs drawn since the scene began.
    long long dabsDrawn() const { return dabs_; }

protected:
    bool buildScene() override;
    void startScene() override;
    zv::Vec2 completionParticlePosition() const override;
    void touchBegan(const zv::Vec2& point) override;
    void touchMoved(const zv::Vec2& point) override;
    void touchEnded(const zv::Vec2& point) override;

private:
    struct Tab {
        zv::Sprite* button = nullptr;
        zv::ScrollView* view = nullptr;
        std::vector<zv::Sprite*> icons;
    };

    bool buildTab(int t);
    void selectTab(int t, float pulseScale, float pulseWait);
    void pickUpTreat(const zv::Vec2& point);
    void paint(const zv::Vec2& point);
    void putDownTreat();
    void placeStamp(const zv::Vec2& point);
    bool pickItem(const zv::Vec2& point);
    void switchTab(int t);
    void showNextWhenBothTabsUsed();
    zv::Vec2 toBoard(const zv::Vec2& layerPoint) const;

    Candy_1_Treat treat_;
    zv::Sprite* board_ = nullptr;
    zv::RenderTexture* paint_ = nullptr;
    zv::Sprite* dot_ = nullptr;
    MaskSpriteNodes mask_;
    zv::Sprite* frame_ = nullptr;
    zv::Sprite* panel_ = nullptr;
    std::array<Tab, Drow_View_Layout::kTabs> tabs_;
    std::vector<zv::Sprite*> stamps_;
    long long dabs_ = 0;
};
