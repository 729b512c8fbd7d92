/*
 * Counts moves against cumulative thresholds and reports finished stages; the sound part runs
 * first and does not affect the count. Once the last stage is done, further moves still sound but
 * are not counted until reset().
 */
#include "game/core/mechanics/Progress.h"

#include "engine/services/AudioEngine.h"

namespace mech {

RubProgress::RubProgress(RubConfig config, Play play, GuardUp guardUp)
    : config_(std::move(config)), play_(std::move(play)), guardUp_(std::move(guardUp)) {}

int RubProgress::step() {
    if (config_.sound && play_) {
        const bool up = guardUp_ && guardUp_();
        // The guard is asked before play_ because stopping all effects while it is up would cut
        // off the sound still playing.
        if (!up) {
            if (config_.stopEffectsFirst) zv::AudioEngine::getInstance()->stopAllEffects();
            play_(config_.sound, config_.guard);
        }
    }
    if (config_.thresholds.empty()) {
        ++moves_;  // a bare counter: no stages
        return 0;
    }
    if (done()) return stage_;
    ++moves_;
    if (moves_ >= config_.thresholds[size_t(stage_)]) {
        ++stage_;
        if (onStage) onStage(stage_);
    }
    return stage_;
}

void RubProgress::reset() {
    moves_ = 0;
    stage_ = 0;
}

int RubProgress::movesInStage() const {
    // With thresholds 251 and 502, 300 moves leave 300 - 251 = 49 in the current stage.
    const int before = stage_ > 0 ? config_.thresholds[size_t(stage_ - 1)] : 0;
    return moves_ - before;
}

}  // namespace mech
