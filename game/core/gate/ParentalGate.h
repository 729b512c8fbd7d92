#pragma once
// The parental gate: one question a grown-up answers at once and a pre-reader
// cannot pass by chance, in front of every step that leaves the game (GatePlaces.h).
//
//   ParentalGate::ask(GatePlace::Rate, [] { CommanBridge::getInstance()->giveRate(); });
//
// ask() opens the gate over the running scene: a small sum in digits ("7 + 5"),
// three large answers in a random order, a close button, and the spoken prompt
// "ask a grown-up". A right answer closes the gate, gives `place` a pass and
// runs `onPassed` once. A wrong answer, the close button or the back key close
// it and nothing else happens; three wrong answers in a row lock it for 30 s
// (while locked it opens with a waiting clock and the close button only). Each
// opening asks a new sum. While it is open it takes every touch and the back
// key; it goes away with its scene.
//
// The pass is what the host bridge checks before it opens a URL, a mail or a
// share sheet (takePass): a button wired past the gate reaches nothing.
//
// The gate is on unless the build setting parental_gate in config/host.ini
// says off (a build that is not for children); then ask() runs `onPassed` at
// once and every takePass() succeeds.
//
// Automation: the dump's "gate" section (dumpSection) names the place, the
// question, its answer and the buttons' boxes; the nodes are named
// "ParentalGate", "GateAnswer" (tag = the number it shows) and "GateClose".

#include <functional>

#include "engine/base/Value.h"
#include "game/core/gate/GatePlaces.h"

namespace zv {
class Layer;
}

class ParentalGate {
public:
    // Timings and limits, in seconds of the game clock.
    static constexpr int kWrongInARowToLock = 3;
    static constexpr float kLockSeconds = 30.f;
    // Taps within this time of opening are ignored (a child's second tap).
    static constexpr float kSettleSeconds = 0.5f;
    // How long a pass waits for the step it opened (a screenshot is taken first).
    static constexpr float kPassSeconds = 10.f;
    static constexpr int kZ = 6000;  // above the rate popup (5000)
    static constexpr const char* kNodeName = "ParentalGate";
    static constexpr const char* kAnswerName = "GateAnswer";
    static constexpr const char* kCloseName = "GateClose";
    static constexpr const char* kPromptSound = "Gate_Ask_Grownup.wav";

    // Opens the gate for `place` on the running scene (the arriving one during a
    // fade). Ignored while a gate is open. With the gate switched off, grants the
    // pass and calls `onPassed` at once.
    static void ask(GatePlace place, std::function<void()> onPassed);

    // True once per passed gate of `place`, within kPassSeconds of the right
    // answer (always true with the gate switched off). The host bridge calls it
    // right before it leaves the game.
    static bool takePass(GatePlace place);

    static bool isOpen();
    static bool isLocked();
    // The build setting (on unless config/host.ini says off); the application sets it at launch.
    static void setEnabled(bool enabled);
    static bool isEnabled();

    // The gate's part of the automation dump:
    // {"enabled", "open", "place", "question", "answer", "locked", "lockSeconds",
    //  "wrongInARow", "passes": [names], "buttons": [{"name", "value", "box"}]}.
    static zv::Value dumpSection();

    // Closes an open gate as the close button does (tests, a scene that leaves).
    static void close();
    // Forgets the lock, the passes and the wrong answers (tests start clean).
    static void reset();
};
