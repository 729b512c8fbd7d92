#pragma once
// The few action shapes the kitchen's steps repeat: a tool sliding in after a
// wait, and a container that tilts over the bowl, holds while it pours, tilts
// back and leaves.

#include "engine/actions/Actions.h"
#include "engine/services/AudioEngine.h"
#include "game/core/mechanics/Layout.h"

namespace kitchen_actions {

inline zv::AudioEngine* audio() {
    return zv::AudioEngine::getInstance();
}

// Wait `wait`, then move to `to` over `time`.
inline zv::FiniteTimeAction* slideIn(float wait, float time, const layout::Pos& to) {
    return zv::Sequence::create(zv::DelayTime::create(wait), zv::MoveTo::create(time, to), nullptr);
}

// Together over `tilt`: to `at` and to `angle`; hold; together back to 0°; then away over `leave`.
inline zv::FiniteTimeAction* pourAndLeave(const layout::Pos& at, float angle, float tilt,
                                          float hold, const layout::Pos& away, float leave) {
    return zv::Sequence::create(
        zv::Spawn::create(zv::MoveTo::create(tilt, at), zv::RotateTo::create(tilt, angle), nullptr),
        zv::DelayTime::create(hold),
        zv::Spawn::create(zv::MoveTo::create(tilt, at), zv::RotateTo::create(tilt, 0.f), nullptr),
        zv::MoveTo::create(leave, away), nullptr);
}

}  // namespace kitchen_actions
