#pragma once
// Progress by rubbing, stirring or brushing: every counted move advances a
// count; reaching a threshold completes a stage (a pot layer full, the mix
// stirred). The move's sound goes through the frame's sound guard, so it plays
// at most once per guard interval (1.0 s; 1.1 s for the brush).
//
// The screen decides which moves count (the spoon's tip over the pot, the
// brush moved far enough) and calls step() for each; the thresholds are
// cumulative counts, in the screen's own numbers:
//
//   stir_ = mech::RubProgress(mech::RubConfig{.sound = "spoonmixing.mp3", .stopEffectsFirst = true,
//                                             .thresholds = {251, 502, 753}},
//                             [this](const char* f, float g) { return playGuardedEffect(f, g); },
//                             [this] { return soundGuard(); });
//   if (overPot) { int stage = stir_.step(); if (stir_.done()) finishStirring(); }
//
// The two callables are the frame's guard: the first plays an effect unless
// the guard is up and then raises it for the given seconds (the frame's
// playGuardedEffect); the second tells whether it is up.

#include <functional>
#include <vector>

namespace mech {

struct RubConfig {
    const char* sound = nullptr;   // nullptr: silent
    float guard = 1.0f;            // seconds between two plays; the brush uses 1.1
    bool stopEffectsFirst = false; // the spoon stops the other effects before its sound
    std::vector<int> thresholds{}; // cumulative move counts that end a stage, ascending
};

inline constexpr float kBrushGuard = 1.1f;

class RubProgress {
public:
    using Play = std::function<bool(const char*, float)>;
    using GuardUp = std::function<bool()>;

    RubProgress() = default;
    RubProgress(RubConfig config, Play play, GuardUp guardUp = {});

    // One counted move: the guarded sound, then the count. Returns the number
    // of stages completed so far (onStage runs when this move completed one).
    int step();
    void reset();

    int moves() const { return moves_; }
    int stage() const { return stage_; }
    bool done() const { return !config_.thresholds.empty() && stage_ >= int(config_.thresholds.size()); }
    // Moves made inside the current stage.
    int movesInStage() const;

    std::function<void(int stage)> onStage;

private:
    RubConfig config_;
    Play play_;
    GuardUp guardUp_;
    int moves_ = 0;
    int stage_ = 0;
};

}  // namespace mech
