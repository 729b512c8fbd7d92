#pragma once
// The pour: one timeline of three tracks that run side by side from the
// moment the pour starts (t = 0): the pourer (a bottle or jug) flies to the
// pouring point, tilts, holds and leaves; the stream plays its frames, grows
// down from its top edge, holds and shrinks; the fill (a progress reveal)
// rises. The defaults are the flavour pour of the first recipe scene:
//
//   t 0      tap sound; the chosen panel item pulses (0–0.4) and hides at 0.5
//   0.5      the bottle is put at the start point and flies to the pour point (0.5–1.0)
//   1.0–1.5  tilts to 60°; holds 4 s; tilts back (5.5–6.0); leaves (6.0–6.5)
//   1.7–2.2  the stream grows; 5.4 effects stop, the stream shrinks (5.4–5.6)
//   2.3      "Pouring Drink.mp3"; the fill rises 0 → 100 % (2.3–5.3)
//   6.5      onDone (the screen's sparkle and Next), touch on
//
// Other pours set what differs (no tilt, no pourer, sounds at other moments,
// a fill target below 100 %); a time of 0 for a step means an instant step,
// a null node skips its track. Points are in the pourer's parent space.
//
//   mech::PourConfig pour;                  // the flavour pour
//   pour.pourPoint = layout::L(206, 654).plusD().plusE();
//   pour.exitPoint = layout::L(-500, 654).plusD().plusE();
//   mech::runPour(*this, pour, {.pourer = bottle, .stream = stream, .fill = fill,
//                               .chosen = panelBottle}, flavour, touch,
//                 [this] { showCompletion(); });

#include <array>
#include <functional>

#include "engine/base/Geometry.h"
#include "game/core/mechanics/Layout.h"

class RecipeSceneLayer;
namespace zv {
class Node;
class ProgressTimer;
class Sprite;
}  // namespace zv

namespace mech {

struct PourConfig {
    const char* startSound = "Tap-Battal.mp3";  // at t = 0; nullptr: none
    float chosenPulse = 0.2f;                   // the panel item: 0.9 and back
    float chosenHideAt = 0.5f;

    // Pourer.
    const char* pourerPicture = "Candy_Botal_%d.png";  // %d = the flavour; nullptr: keep
    float arriveWait = 0.5f;
    bool placeAtStart = true;                   // put at the start point (the touch) first
    float flyTime = 0.5f;
    layout::Pos pourPoint = layout::L(206, 654).plusD().plusE();
    const char* soundAfterFly = nullptr;        // the jug starts its sound on arrival
    float tiltTime = 0.5f;                      // 0: no tilt
    float tiltAngle = 60;
    float hold = 4.0f;
    bool stopEffectsAfterHold = false;
    layout::Pos exitPoint = layout::L(-500, 654).plusD().plusE();
    float leaveTime = 0.5f;

    // Stream frames, played in order; a "%d" takes the flavour. Unused entries are null.
    std::array<const char*, 4> streamFrames{"Flv_%d_1.png", "Flv_%d_2.png"};
    float frameTime = 0.2f;
    float streamWait = 1.7f;
    float growTime = 0.5f;                      // to (its x scale, sy)
    const char* soundAfterGrow = nullptr;
    float streamHold = 3.2f;
    bool stopEffectsBeforeShrink = true;
    float shrinkTime = 0.2f;                    // to (its x scale, 0)

    // Fill.
    const char* fillPicture = nullptr;          // %d = the flavour; nullptr: the screen sets it
    float fillWait = 2.3f;
    const char* fillSound = "Pouring Drink.mp3";
    float fillTime = 3.0f;
    float fillFrom = 0;                         // negative: from where it stands
    float fillTo = 100;
    bool stopEffectsAfterFill = false;

    // Touch gate: off at t = 0 and on after this; 0 leaves the gate alone.
    float gateTime = 6.5f;
};

struct PourNodes {
    zv::Sprite* pourer = nullptr;
    zv::Sprite* stream = nullptr;
    zv::ProgressTimer* fill = nullptr;
    zv::Node* chosen = nullptr;   // the panel item chosen: pulses, then hides
};

// Starts the pour for `flavour`; `start` is where the pourer appears (the
// touch). onDone runs when the pourer has left (or the fill has risen, for a
// pour without a pourer).
void runPour(RecipeSceneLayer& scene, const PourConfig& config, const PourNodes& nodes, int flavour,
             const zv::Vec2& start, std::function<void()> onDone);

}  // namespace mech
