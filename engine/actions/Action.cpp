/*
 * Turns frame time into progress. step() adds dt to elapsed_, maps it onto 0..1 and passes the
 * result to update(), which derived actions override. startWithTarget() comes first: it binds the
 * node and clears the progress.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace zv {

Action::~Action() = default;

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

// originalTarget_ is kept, so getOriginalTarget() still answers after a stop.
void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float d) {
    setDuration(d);
    elapsed_ = 0.f;
    done_ = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.f;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    if (dt > 0.f) elapsed_ += dt;
    // t stays 1 for a zero duration, so the first step finishes it.
    float t = 1.f;
    if (duration_ > 0.f && elapsed_ + kActionTimeEpsilon < duration_)
        t = std::clamp(elapsed_ / duration_, 0.f, 1.f);
    if (t >= 1.f) done_ = true;
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    update(1.f);
}

}  // namespace zv
