#pragma once
// The bowl that pours its pieces into a target: `Bowl_Effect` makes a bowl of
// the chosen fruit off screen (back, four pieces, front rim) and slides it to
// its resting point; when the player drops it on the target, pour() tilts it
// up behind the target, the four pieces fly one after the other into their
// row of the target spinning, the sparkle plays and the bowl leaves at the
// height where it was dropped.
//
// The defaults are the fruit scene's (bowl at L(1000, 630) → L(488, 630),
// tilt to −45° at L(488, 733), pieces at 0.7, 0.9, 1.1, 1.3 s). The screen
// drags the bowl with its DragControl and calls pour() from the drop:
//
//   constexpr mech::BowlConfig kBowl{.back = bowl_Back.png,
//                                    .piece = Cut_Glass_Frute_%d.png, .front = bowl_up.png};
//   bowls_ = std::make_unique<mech::BowlPour>(*this, kBowl, this);
//   drag_.setNode(2, bowls_->Bowl_Effect(fruit, Piece_Count[fruit]));
//   onDrop: bowls_->pour(mold, rowPieces, rowPositions, fruit);
//
// Positions of the bowl are in its parent's space; pieces of the target row
// and their positions are in the target's own space.

#include <array>
#include <functional>
#include <span>

#include "engine/base/Geometry.h"
#include "game/core/mechanics/Layout.h"

class RecipeSceneLayer;
namespace zv {
class Node;
class Sprite;
}  // namespace zv

namespace mech {

struct BowlConfig {
    // Pictures, named by the screen: the bowl, its pieces (%d = the fruit), its rim.
    const char* back = nullptr;
    const char* piece = nullptr;
    const char* front = nullptr;
    zv::Vec2 frontAt{145, 94};
    int frontZ = 10;
    std::array<zv::Vec2, 4> pieceAt{{{117, 92}, {177, 96}, {141, 123}, {88, 127}}};
    layout::Pos start = layout::L(1000, 630);
    layout::Pos rest = layout::L(488, 630);
    int z = 10;
    float arriveWait = 0.5f, arriveTime = 0.5f;
    float touchOnAfter = 1.0f;           // after Bowl_Effect; 0 leaves the gate alone

    float tiltAngle = -45, tiltTime = 0.5f;
    layout::Pos tiltTo = layout::L(488, 733);
    bool behindTarget = true;            // z = the target's z − 1 once tilted
    float hold = 1.0f;
    layout::Pos leaveTo = layout::L(-500, 0);  // its x; the y is where it was dropped
    float leaveTime = 0.5f;
    float pieceWait = 0.5f, pieceStep = 0.2f;  // piece i waits pieceWait + pieceStep·i
    float pieceFly = 0.5f, pieceSpin = 720;
    const char* pieceSound = "fruit put in jar.mp3";
};

class BowlPour {
public:
    BowlPour(RecipeSceneLayer& scene, const BowlConfig& config, zv::Node* parent);

    // Removes the previous bowl and brings in a new one of `fruit`, whose
    // pieces stack at z 2·pieceCount + 1 − j. Returns the bowl (opacity 255).
    zv::Sprite* Bowl_Effect(int fruit, int pieceCount);

    // The bowl was dropped on `target`: touch off, the particle to the target,
    // the bowl busy (254) and its pour; target piece i (1..4) takes the fruit's
    // picture, shows and flies to positions[i − 1]. onPoured runs when the bowl
    // has left.
    void pour(zv::Node* target, std::span<zv::Sprite* const> targetPieces, std::span<const zv::Vec2> positions,
              int fruit, std::function<void()> onPoured = {});

    zv::Sprite* bowl() const { return bowl_; }
    zv::Sprite* bowlPiece(int i) const;  // 1..4
    const BowlConfig& config() const { return config_; }

private:
    RecipeSceneLayer& scene_;
    BowlConfig config_;
    zv::Node* parent_;
    zv::Sprite* bowl_ = nullptr;
    std::array<zv::Sprite*, 4> pieces_{};
};

}  // namespace mech
