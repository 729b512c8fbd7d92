#pragma once
// The last scene of every recipe: the finished treat from "Eting_ToSave_2.png"
// on its stick or cap. A tap-to-eat banner drops in; from then on every tap
// plays the bite sound and, on the picture, cuts a randomly turned bite with a
// burst of crumbs. After the 31st counted bite the settings panel opens by
// itself once; the player leaves through it. No Next button.
//
// A saved picture that is missing, empty, unreadable or larger than the screen
// it was made for is warned about; recipe 1's treat is then drawn again from
// the player's choices, any other leaves an empty place. With nothing to bite
// every tap counts as a bite, so the settings panel still opens after the 31st.

#include <array>
#include <string>

#include "engine/base/Geometry.h"
#include "game/core/RecipeFrame.h"
#include "game/core/mechanics/Layout.h"
#include "game/core/mechanics/NodeTable.h"
#include "game/scenes/finishing/BiteMask.h"

namespace zv {
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace zv

struct Eating_View_Layout {
    static constexpr const char* kSavedPicture = "Eting_ToSave_2.png";  // in the writable folder
    static constexpr const char* kBiteShape = "eatShape.png";
    static constexpr const char* kCrumbs = "biting.plist";
    static constexpr int kMaskZ = 2, kTopZ = 1001, kParticleGlobalZ = 2000;

    static constexpr layout::Pos kHand = layout::L(344, 460).minusD();
    static constexpr int kHandTag = 10, kHandTagDone = 20;
    static constexpr layout::Pos kBannerHigh = layout::L(320, 1500);  // where it starts and leaves to
    static constexpr layout::Pos kBannerLow = layout::L(320, 835);
    static constexpr layout::Pos kParticle = layout::L(308, 316);

    // The glass's stick of recipe 3 (Which_Level 4) stands where the glass
    // stick stood when the watermelon scene took its picture (which leaves
    // it out); a fixed L(314, 453) − d put it 8 to 91 units beside the glass.
    // The other recipes stand their treat on the stick or cap as the
    // decoration scene does.
    static constexpr float kStickTurned = 180;
    static constexpr int kStickZ = 2;

    // More than this many bites open the settings panel.
    static constexpr int kBitesBeforePanel = 30;
    // Crumb bursts kept and taken again in turn: a burst is over in about a
    // second, so this many cover the fastest tapping without a new one a bite.
    static constexpr int kCrumbBursts = 6;
    // Bite scale s in [0.5, 0.7), turn in [0, 360).
    static constexpr float kBiteScaleFrom = 0.5f, kBiteScaleSpan = 0.2f, kBiteTurnSpan = 360.f;
};

struct Eating_View_Timing {
    static constexpr float kHandWait = 1.5f, kBlink = 1.0f;
    static constexpr float kBannerWait = 0.5f, kBannerDrop = 1.0f;   // lands at 1.5 s: Can_Eat
    static constexpr float kBannerLeaveWait = 0.5f, kBannerLeave = 0.5f;
};

// Nodes made with the scene after the frame's (the stick and the bite mask are
// made by the scene before them).
inline constexpr mech::NodeRow kEatingViewNodes[] = {
    {.role = "tap-to-eat banner", .picture = "taptoeat.png", .at = layout::L(320, 1500), .z = 1001},
};

class Eating_View : public RecipeSceneLayer {
public:
    static zv::Scene* createScene(const RecipeFrameRow& row) { return createRecipeScene<Eating_View>(row); }
    explicit Eating_View(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}

    // Cuts one bite at p (outer mask coordinates) and makes a new crumb burst.
    void pokeHoleAtPoint(const zv::Vec2& p);

    // State and nodes, for tests and tools.
    bool Can_Eat = false;
    int Bite_Count = 0;
    const BiteMask& biteMask() const { return mask_; }
    BiteMask& biteMask() { return mask_; }
    zv::Sprite* stick() const { return stick_; }
    zv::Sprite* banner() const { return banner_; }
    zv::ParticleSystem* biteParticle() const { return biteParticle_; }
    // A treat picture could be shown (the saved one or one drawn again).
    bool hasPicture() const { return hasPicture_; }

protected:
    bool buildScene() override;
    void startScene() override;
    void touchBegan(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;

private:
    zv::Sprite* makeStick() const;
    zv::Sprite* loadSavedPicture();
    zv::Sprite* redrawTreat();
    zv::ParticleSystem* nextCrumbBurst();

    BiteMask mask_;
    zv::Sprite* stick_ = nullptr;
    zv::Sprite* banner_ = nullptr;
    zv::ParticleSystem* biteParticle_ = nullptr;
    std::array<zv::ParticleSystem*, Eating_View_Layout::kCrumbBursts> bursts_{};
    int nextBurst_ = 0;
    bool bannerLeaving_ = false;
    bool hasPicture_ = false;
};
