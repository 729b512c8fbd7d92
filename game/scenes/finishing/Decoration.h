#pragma once
// The sticker scene of recipes 1, 2 and 4 (Which_Level 1, 2, 3). The treat
// the chocolate scene saved ("StikerToSave_2.png") stands on its stick or
// cap; the player picks stickers from three tabs of a sliding panel and taps
// them onto the treat. The background is laid over everything once more with
// a hole shaped like the treat, so stickers show on the treat only. Next
// shows at the first sticker placed once every tab has been picked from; it
// draws the treat with its stickers into "Eting_ToSave_2.png" and leads to
// the eating scene.
//
// No fixed order of steps: Tab_No, Item_No, Tab_Used and Stamp_Mode say
// where the player is.

#include <array>
#include <string>

#include "engine/base/Geometry.h"
#include "game/core/ItemPanel.h"
#include "game/core/RecipeFrame.h"
#include "game/scenes/finishing/Decoration_Mask.h"

namespace zv {
class Node;
class Scene;
class Sprite;
}  // namespace zv

// Places and times in the scene's own units: L(x, y) points as (x, y) pairs,
// plain points in the parent's space, seconds.
struct Decoration_Layout {
    // The panel and its tabs.
    static constexpr float kPanelX = 312, kPanelStartY = 1500, kPanelY = 925;  // L(312, 1500) -> L(312, 925)
    static constexpr float kPanelWait = 1.0f, kPanelSlide = 0.5f;
    static constexpr int kPanelZ = 90;
    static constexpr float kTabX[3] = {110, 310, 510};                          // L(x, −500) -> (x·rx, 100·ry)
    static constexpr float kTabStartY = -500, kTabY = 100;
    static constexpr float kTabWait = 1.0f, kTabStagger = 0.2f, kTabSlide = 0.5f;
    static constexpr int kTabZ = 10;
    static constexpr float kScrollParkX = 30, kScrollParkY = 1500;  // in the panel, out of sight
    static constexpr float kScrollX = 20, kScrollY = 18;            // the selected tab's view
    static constexpr float kScrollAwayY = 1500;                     // a tab left: (20, 1500)
    static constexpr float kIconFirstX = 50, kIconGap = 40, kIconY = 50;
    static constexpr int kItemsPerTab = 10;

    // The treat and its stick or cap, recipe 1.
    static constexpr float kTreat1X = 330, kTreat1Y = 275;  // L(330, 275) + d/2
    static constexpr int kTreatZ = 2, kCapZ = 3, kStickZ = 2, kMaskZ = 2;
    static constexpr float kOnTreatAlpha = 0.05f;  // a sticker shows where the treat is more opaque than this
    static constexpr float kLevel3StickRotation = 180;

    // Recipe 2, by Candy_2_Shape: the treat (T2); every y + d/2.
    struct ScreenPair { float normalX, normalY, longX, longY; };
    static constexpr ScreenPair kT2[4] = {
        {327.5f, 215, 327.5f, 217}, {324, 220, 323, 222}, {323.5f, 216, 324, 220}, {325, 205, 325, 208}};

    // Recipe 4, by Candy_3_Shape: the treat (T4, no d).
    struct ScreenTriple { float normalX, normalY, padX, padY, longX, longY; };
    static constexpr ScreenTriple kT4[3] = {
        {325, 364, 325, 364, 325, 364}, {327, 357, 327, 357, 327, 354}, {331, 364, 328, 370, 331, 360}};

    // The stick or cap stands where it stood in the chocolate scene's picture
    // (which leaves it out): the treat's place plus the stick's offset from
    // the picture's centre. Fixed places per screen kind put it up to 10 units
    // beside the stick the treat was made on.

    // Hole centres: these numbers divided by designResolutionSize (recipes 1, 2, 4).
    struct HoleNumerators { float x, y; };
    static constexpr HoleNumerators kHole[3] = {{288000, 714000}, {285300, 666400}, {286200, 763000}};
    // The hole centres are measured on a 900 x 1400 cover centred on the mask;
    // ours is the background picture at the background's own scale, so a hole
    // keeps its distance from the mask's centre.
    static constexpr float kHoleFrameX = 450, kHoleFrameY = 700;
    static constexpr float kMaskX = 320, kMaskY = 568;  // L(320, 568)

    // Stickers are placed only strictly inside L(215, 390)–L(425, 760).
    static constexpr float kStickLeft = 215, kStickRight = 425, kStickBottom = 390, kStickTop = 760;

    static constexpr float kHandX = 337, kHandY = 573;  // L(337, 573), z 90
    static constexpr float kHandBlink = 1.0f;           // one blink per second

    // Timings.
    static constexpr float kOpeningScroll = 2.0f;
    static constexpr float kFirstTabPulseWait = 1.5f, kFirstTabPulseScale = 1.1f;
    static constexpr float kTabPulse = 0.3f, kSwitchedTabPulseScale = 0.9f;
    static constexpr float kIconBounce = 0.2f, kIconBounceScale = 0.9f;
    static constexpr float kPickGate = 0.5f, kSwitchGate = 2.2f;
    static constexpr float kFinishGate = 0.5f;
    static constexpr float kFinishTabWait = 0.5f, kFinishTabStagger = 0.2f, kFinishTabSlide = 0.5f;
    static constexpr float kFinishPanelWait = 0.5f, kFinishPanelSlide = 0.6f;
    static constexpr float kFinishPanelX = 312, kFinishPanelY = 1500;  // plain (312, 1500)
};

// What the chocolate scene leaves and what this scene writes.
inline constexpr const char* kDecorationTreatFile = "StikerToSave_2.png";
inline constexpr const char* kDecorationResultFile = "Eting_ToSave_2.png";

// The three recipes the scene finishes, by Which_Level.
enum class DecorationRecipe { Cap = 1, IceShape = 2, Layered = 4 };
// Which_Level 1, 2, 3 give recipes 1, 2, 4; any other value (the watermelon
// recipe never comes here) is shown as recipe 1.
DecorationRecipe decorationRecipeFor(int whichLevel);

// Where the stick or cap, the treat picture and the hole go for the current
// globals (Which_Level, shapes, isPad, LongdeviceScaleYDiff), in the scene
// layer; the hole relative to the mask's centre.
struct DecorationPlacement {
    DecorationRecipe recipe = DecorationRecipe::Cap;
    std::string holder;         // "Candy_cap_up.png", "Stick_%d.png", "Level_3_Stick_%d.png"
    zv::Vec2 holderPos;
    float holderRotation = 0;
    int holderZ = 0;
    zv::Vec2 treatPos;
    // "Mask_Shape_%d.png", "Mask_Shape_3_%d.png"; recipe 1: the treat picture
    // itself (its full path), laid on the treat: the coat reaches past the
    // frozen body, so a hole of the body alone cut off the coat's top.
    std::string holeShape;
    zv::Vec2 holeFromMaskCentre;
};
DecorationPlacement decorationPlacement();

class Decoration : public RecipeSceneLayer {
public:
    static zv::Scene* createScene(const RecipeFrameRow& row);
    explicit Decoration(const RecipeFrameRow& row);

    // --- scene state -------------------------------------------------------------
    int Tab_No = 1;
    int Item_No = 0;
    std::array<int, 3> Tab_Item_Count{Decoration_Layout::kItemsPerTab, Decoration_Layout::kItemsPerTab,
                                      Decoration_Layout::kItemsPerTab};
    std::array<bool, 3> Tab_Used{false, false, false};
    bool Stamp_Mode = false;

    // --- nodes, for the scene's tests and tools ---------------------------------------
    const DecorationPlacement& placement() const { return placement_; }
    zv::Sprite* panel() const { return panel_; }
    zv::Sprite* tabButton(int tab) const { return validTab(tab) ? tabButtons_[size_t(tab - 1)] : nullptr; }
    const ItemPanel& tab(int tab) const { return tabs_[size_t(validTab(tab) ? tab - 1 : 0)]; }
    zv::Sprite* holder() const { return holder_; }
    zv::Sprite* treatPicture() const { return treat_; }
    // False when the saved treat could not be read: an empty stand-in is used.
    bool hasTreatPicture() const { return treatLoaded_; }
    const MaskSpriteNodes& mask() const { return mask_; }
    int stickerCount() const;

protected:
    bool buildScene() override;
    void startScene() override;
    void touchBegan(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;
    void onNext(int tag) override;
    void beforeNextView() override;

private:
    static bool validTab(int tab) { return tab >= 1 && tab <= 3; }
    bool buildPanel();
    bool buildTreat();
    void pickSticker(const zv::Vec2& layerPoint);
    bool placeSticker(const zv::Vec2& layerPoint);
    void switchTab(int tab);
    void pulseTab(int tab, float scale, float wait);
    // Draws the treat picture and its stickers into the result file.
    bool saveResult();

    DecorationPlacement placement_;
    zv::Sprite* panel_ = nullptr;
    std::array<zv::Sprite*, 3> tabButtons_{};
    std::array<ItemPanel, 3> tabs_;
    zv::Sprite* holder_ = nullptr;
    zv::Sprite* treat_ = nullptr;
    bool treatLoaded_ = false;
    // The treat and its stickers, clipped to the treat's own picture: what
    // lies beside the treat is neither shown nor saved.
    zv::Node* treatClip_ = nullptr;
    MaskSpriteNodes mask_;
};
