#pragma once
// The fridge freeze: a fridge with its door and two frost frames slides in and
// the door opens by flattening towards its bottom edge (the door's anchor is
// (0.5, 0)); the item dropped in flies inside, shrunk to 0.3; the door shuts,
// frost frame 1 and then frost frame 2 fade in, the sparkle plays, the frost
// vanishes and the door opens fully; Next shows at 9 s.
//
// Freeze timeline, seconds from the drop (the defaults):
//   0–0.5    the item flies to the fridge, at once 0.3 × base (spin: optional)
//   0.5      "open_oven.mp3", "Microwave-.mp3"; the door closes (0.5–1.0)
//   1–4      frost frame 1 fades in;  4–7 frost frame 2 fades in
//   7.0      effects stop; sparkle particle; "particle_sparkle.mp3"; onFrozen
//   7.8      both frost frames vanish
//   8.0      "open_oven.mp3"; the door opens fully (8.0–8.5)
//   9.0      Next shown
//
// The screen makes the four nodes with its node table (off screen), then:
//
//   fridge_ = std::make_unique<mech::Fridge>(*this, mech::kFruitFridge, fridge, door, frost1, frost2);
//   fridge_->arrive([this] { mech::setDraggable(mold_, true); });
//   onDrop: fridge_->freeze({{mold_, moldAfter}}, candyPoint, [this] { ... });
//
// What the item does after its flight (parks, grows back, changes picture)
// is the screen's: it passes that action with the item.

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/core/mechanics/Layout.h"

class RecipeSceneLayer;
namespace zv {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace zv

namespace mech {

struct FridgeConfig {
    // Arrival.
    layout::Pos fridgeAt = layout::L(358, 695);
    layout::Pos doorAt = layout::L(358, 535).plusD();
    layout::Pos frostAt = layout::L(358, 695);
    float arriveWait = 1.0f, arriveTime = 0.5f;
    float doorOpenWait = 0.3f, doorOpenTime = 0.5f;
    float ajar = 0.2f;                       // the door's y scale when open on arrival
    const char* doorSound = "open_oven.mp3";
    float touchOnAfter = 1.7f;               // from the arrival; 0 leaves the gate alone

    // Freeze.
    float flyTime = 0.5f;
    float shrink = 0.3f;                     // × base, at once
    float spin = 0;                          // rotate-to during the flight; 0: none
    int itemZ = 4;                           // behind the door and frost (5)
    float doorCloseWait = 0.5f, doorCloseTime = 0.5f;
    const char* closeSound = "Microwave-.mp3";
    float doorShut = 7.0f, doorReopenTime = 0.5f;
    float frost1Wait = 1.0f, frostFade = 3.0f, frost1Hold = 3.8f;
    float frost2Wait = 4.0f, frost2Hold = 0.8f;
    float nextAt = 9.0f;                     // Next shown; 0: the screen shows it

    // Leaving: every part to x = leaveX · sx over leaveTime, y unchanged.
    float leaveX = 1500, leaveTime = 0.2f;
};

// The fruit scene's fridge; the layered mold's and the watermelon glass's come
// in after 0.5 s, spin their item upright and leave the gate to the screen.
inline constexpr FridgeConfig kFruitFridge{};
inline constexpr FridgeConfig kQuickFridge{.fridgeAt = layout::S(358, 695), .doorAt = layout::S(358, 535),
                                           .frostAt = layout::S(358, 695), .arriveWait = 0.5f,
                                           .touchOnAfter = 0, .spin = 360};

struct FreezeItem {
    zv::Node* node = nullptr;
    zv::FiniteTimeAction* after = nullptr;  // runs after the flight; may be null
};

class Fridge {
public:
    Fridge(RecipeSceneLayer& scene, const FridgeConfig& config, zv::Sprite* fridge, zv::Sprite* door,
           zv::Sprite* frost1, zv::Sprite* frost2);

    // Slides the fridge in and opens the door; onOpen when it is open (the
    // item becomes draggable). closeFirst: a door left open by an earlier
    // freeze is set back to full height when it arrives.
    void arrive(std::function<void()> onOpen, bool closeFirst = false);
    // The item was dropped: the freeze timeline towards `into` (the items'
    // parent space). onFrozen at 7.0 s.
    void freeze(const std::vector<FreezeItem>& items, const zv::Vec2& into, std::function<void()> onFrozen = {});
    // Every part slides off to the right.
    void leave();

    zv::Sprite* door() const { return door_; }
    const FridgeConfig& config() const { return config_; }

private:
    RecipeSceneLayer& scene_;
    FridgeConfig config_;
    zv::Sprite* fridge_;
    zv::Sprite* door_;
    zv::Sprite* frost1_;
    zv::Sprite* frost2_;
};

}  // namespace mech
