/*
 * Moves a ProgressTimer's percentage linearly between two values as update() receives its t.
 * ProgressTo reuses that motion but takes from_ off the timer in startWithTarget(), so its clone
 * copies only the duration and the end value.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/scene/ProgressTimer.h"

namespace zv {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createAutoreleased<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    from_ = fromPercentage;
    to_ = toPercentage;
    return initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const { return ProgressFromTo::create(duration_, from_, to_); }

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) {
        // From t = 1 on, to_ is used as it stands, so neither rounding nor an overshoot moves the
        // end point. From 20 to 80, t = 0.5 gives 50.
        timer->setPercentage(t >= 1.f ? to_ : from_ + (to_ - from_) * t);
    }
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return createAutoreleased<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    return ProgressFromTo::init(duration, 0.f, percentage);
}

ProgressTo* ProgressTo::clone() const { return ProgressTo::create(duration_, to_); }

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Read at each start, so a rerun begins from the percentage shown then.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

}  // namespace zv
