/*
 * Moves, scales, turns, fades and blinks nodes, and combines actions into sequences, parallel
 * groups and repeats. The simple actions read their start values in startWithTarget() and compute
 * the whole state from t in update(), so a skipped frame loses nothing, and a running action
 * overwrites what others set on the same property. The groups retain their children and pass them
 * progress through update(); RepeatForever passes time through step() instead. A child's update
 * can remove the node and stop the group from inside, which clears target_, so the loops check
 * target_ again before they go on.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace zv {
namespace {

// Exactly 1 is the end and gives the end value exactly; eases may overshoot past it.
float lerp(float a, float b, float t) { return t == 1.f ? b : a + (b - a) * t; }

// A zero-length action repeated this often runs no more times in one go.
constexpr unsigned kMaxInstantRepeats = 100000;
// A repeat-forever catching up after a long frame restarts at most this often.
constexpr int kMaxForeverRestartsPerStep = 1000;

}  // namespace

// --- MoveBy / MoveTo -----------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAutoreleased<MoveBy>(duration, delta); }
bool MoveBy::init(float duration, const Vec2& delta) {
    initWithDuration(duration);
    delta_ = delta;
    return true;
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
// The base call comes first: it sets target_ and resets the clock. The start is read here and not
// in init(), so a move in a sequence continues from where the previous one left the node.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getPosition() : Vec2::ZERO;
}
void MoveBy::update(float t) {
    if (!target_) return;
    target_->setPosition(t == 1.f ? start_ + delta_ : start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAutoreleased<MoveTo>(duration, position); }
bool MoveTo::init(float duration, const Vec2& position) {
    initWithDuration(duration);
    end_ = position;
    return true;
}
MoveTo* MoveTo::clone() const { return create(duration_, end_); }
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance depends on where the node stands now. From (10, 0) to (110, 0) it is (100, 0),
    // and t = 0.25 gives x = 35.
    delta_ = end_ - start_;
}
void MoveTo::update(float t) {
    if (!target_) return;
    // start_ + delta_ can miss end_ by a rounding error, so the last update uses end_ itself.
    target_->setPosition(t == 1.f ? end_ : start_ + delta_ * t);
}

// --- ScaleTo / ScaleBy -----------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return createAutoreleased<ScaleTo>(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}
bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    initWithDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
    }
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return createAutoreleased<ScaleBy>(duration, factor, factor); }
ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}
bool ScaleBy::init(float duration, float factorX, float factorY) {
    initWithDuration(duration);
    factorX_ = factorX;
    factorY_ = factorY;
    return true;
}
ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factor applies to the scale at the start: 0.5 with factor 2 ends at 1, and running it
    // again goes on to 2. clone() therefore copies the factors and not these ends.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// --- RotateTo / RotateBy ---------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) { return createAutoreleased<RotateTo>(duration, degrees); }
bool RotateTo::init(float duration, float degrees) {
    initWithDuration(duration);
    dest_ = degrees;
    return true;
}
RotateTo* RotateTo::clone() const { return create(duration_, dest_); }

// Chooses the start angle and the signed turn. From 350 to 10 the raw difference is -340, which
// becomes 20, so the node turns forward through 360 and not back almost a full circle.
void RotateTo::computeTurn(float current, float target, float& start, float& diff) {
    // NaN or infinity from either side would otherwise end up in the node's rotation.
    if (!std::isfinite(current)) current = 0.f;
    if (!std::isfinite(target)) target = current;
    // fmod keeps the sign, so -90 needs the added 360 to become 270.
    start = std::fmod(current, 360.f);
    if (start < 0.f) start += 360.f;
    // Adding 360 to a tiny negative angle can round to exactly 360.
    if (start >= 360.f) start = 0.f;
    // One correction only: a target two turns away (720 from 0) still spins once.
    diff = target - start;
    // A half turn is left as it is: exactly 180 turns forward and exactly -180 back.
    if (diff > 180.f) {
        diff -= 360.f;
    } else if (diff < -180.f) {
        diff += 360.f;
    }
}

// The end angle drops whole turns but keeps its sign: 450 becomes 90, -90 stays -90.
float RotateTo::endAngle(float target) {
    return std::isfinite(target) ? std::fmod(target, 360.f) : 0.f;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const float current = target ? target->getRotation() : 0.f;
    computeTurn(current, dest_, start_, diff_);
    end_ = std::isfinite(dest_) ? endAngle(dest_) : start_;
}

void RotateTo::update(float t) {
    if (!target_) return;
    // start_ + diff_ may be 370 where end_ is 10. The picture is the same, but the node ends with
    // the small number.
    target_->setRotation(t == 1.f ? end_ : start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) { return createAutoreleased<RotateBy>(duration, degrees); }
bool RotateBy::init(float duration, float degrees) {
    initWithDuration(duration);
    delta_ = degrees;
    return true;
}
RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getRotation() : 0.f;
}
void RotateBy::update(float t) {
    if (!target_) return;
    // No wrapping here: 350 plus 20 ends at 370, and a turn of 720 spins twice.
    target_->setRotation(t == 1.f ? start_ + delta_ : start_ + delta_ * t);
}

// --- fades ----------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }
bool FadeTo::init(float duration, uint8_t opacity) {
    initWithDuration(duration);
    to_ = opacity;
    return true;
}
FadeTo* FadeTo::clone() const { return create(duration_, to_); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target ? target->getOpacity() : 255;
}
void FadeTo::update(float t) {
    if (!target_) return;
    if (t == 1.f) {
        target_->setOpacity(to_);
        return;
    }
    // Worked out in float because an ease can take t outside 0..1. From 0 to 255, t = 1.1 gives
    // about 280, which the clamp cuts to 255 before the narrowing cast could wrap it.
    const float v = float(from_) + (float(to_) - float(from_)) * t;
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l)));
}

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration, uint8_t(255)); }
FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration, uint8_t(0)); }
FadeOut* FadeOut::clone() const { return create(duration_); }

// --- jumps ----------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}
bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    initWithDuration(duration);
    delta_ = delta;
    height_ = height;
    // A negative count becomes 0, which leaves a straight move: frac is then 0 and so is the hop.
    jumps_ = std::max(jumps, 0);
    return true;
}
JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getPosition() : Vec2::ZERO;
}
void JumpBy::update(float t) {
    if (!target_) return;
    if (t == 1.f) {
        target_->setPosition(start_ + delta_);
        return;
    }
    // frac is the position inside the current hop, and 4 * frac * (1 - frac) peaks at 1 in its
    // middle. With 2 jumps and height 100, t = 0.125 gives frac 0.25 and a hop of 75.
    const float frac = std::fmod(t * float(jumps_), 1.f);
    const float hop = height_ * 4.f * frac * (1.f - frac);
    target_->setPosition(start_ + Vec2(delta_.x * t, delta_.y * t + hop));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}
bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    // The real delta is unknown until the start position is, so zero holds its place.
    JumpBy::init(duration, Vec2::ZERO, height, jumps);
    end_ = position;
    return true;
}
JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

// --- blink ------------------------------------------------------------------------------------

Blink* Blink::create(float duration, int times) { return createAutoreleased<Blink>(duration, times); }
bool Blink::init(float duration, int times) {
    initWithDuration(duration);
    times_ = std::max(times, 0);
    return true;
}
Blink* Blink::clone() const { return create(duration_, times_); }
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target ? target->isVisible() : true;
}
void Blink::update(float t) {
    if (!target_) return;
    // A times_ of 0 must leave here, since the slice below divides by it.
    if (times_ == 0 || t >= 1.f) {
        target_->setVisible(originalVisible_);
        return;
    }
    const float slice = 1.f / float(times_);
    // Each slice is hidden first and visible in its second half. With 2 blinks the slice is 0.5: t
    // = 0.1 hides, 0.3 shows, 0.6 hides again.
    const float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2.f);
}
void Blink::stop() {
    // A stop in a hidden half would otherwise leave the node invisible. This must come before the
    // base stop(), which clears target_.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// --- delay --------------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return createAutoreleasedWith<DelayTime>([&](DelayTime& a) { return a.initWithDuration(duration); });
}
DelayTime* DelayTime::clone() const { return create(duration_); }

// --- groups ---------------------------------------------------------------------------------------

ActionGroup::~ActionGroup() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void ActionGroup::setActions(const std::vector<FiniteTimeAction*>& actions) {
    // New actions are retained before the old ones are released, since both lists may hold the
    // same action. Null entries are dropped.
    for (FiniteTimeAction* a : actions) {
        if (a) a->retain();
    }
    for (FiniteTimeAction* a : actions_) a->release();
    actions_.clear();
    for (FiniteTimeAction* a : actions) {
        if (a) actions_.push_back(a);
    }
}

bool ActionGroup::cloneActions(std::vector<FiniteTimeAction*>& copies) const {
    copies.clear();
    for (FiniteTimeAction* a : actions_) {
        FiniteTimeAction* c = a->clone();
        // One child that cannot be copied spoils the whole copy; the callers then drop what copies
        // holds and return nullptr.
        if (!c) return false;
        copies.push_back(c);
    }
    return true;
}

// --- sequence -------------------------------------------------------------------------------------

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    setActions(actions);
    starts_.clear();
    float t = 0.f;
    for (FiniteTimeAction* a : actions_) {
        starts_.push_back(t);
        t += a->getDuration();
    }
    initWithDuration(t);
    return true;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    return cloneActions(copies) ? createWithVector(copies) : nullptr;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Children are not started here but when their turn comes, so that each reads the state its
    // predecessor left.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    const bool end = t >= 1.f;
    const float time = t * duration_;
    // One update can finish several children. With durations 1, 0 and 2, t = 0.5 is time 1.5: the
    // first ends, the instant one runs, and the last starts at (1.5 - 1) / 2 = 0.25.
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        const float start = starts_[current_];
        const float d = a->getDuration();
        if (!currentStarted_) {
            // An ease can push time below 0, and the first child then waits.
            if (!end && time + kActionTimeEpsilon < start) return;
            currentStarted_ = true;
            a->startWithTarget(target_);
            if (!target_) return;
        }
        // end finishes the rest whatever the summed float times say, so rounding cannot leave a
        // child halfway.
        if (end || time + kActionTimeEpsilon >= start + d) {
            // currentStarted_ is still true here, so a stop() from inside this update also reaches
            // the child.
            a->update(1.f);
            if (!target_) return;  // the step removed our node (and stopped us)
            a->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        // An ease can move time backwards; finished children stay finished and the current one is
        // held at 0.
        a->update(d > 0.f ? std::clamp((time - start) / d, 0.f, 1.f) : 1.f);
        return;
    }
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) {
        // Cleared first, so a nested stop() does not stop the child twice.
        currentStarted_ = false;
        if (actions_[current_]->getTarget()) actions_[current_]->stop();
    }
    ActionInterval::stop();
}

// --- spawn ----------------------------------------------------------------------------------------

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    setActions(actions);
    float longest = 0.f;
    for (FiniteTimeAction* a : actions_) longest = std::max(longest, a->getDuration());
    finished_.assign(actions_.size(), false);
    initWithDuration(longest);
    return true;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    return cloneActions(copies) ? createWithVector(copies) : nullptr;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* a : actions_) {
        if (!target_) return;
        a->startWithTarget(target_);
    }
}

void Spawn::update(float t) {
    const bool end = t >= 1.f;
    const float time = t * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        const float d = a->getDuration();
        // Each child runs on its own length. In a spawn of 2 s, t = 0.25 is time 0.5, which is
        // halfway for a child of 1 s; at t = 0.5 that child finishes.
        if (end || time + kActionTimeEpsilon >= d) {
            finished_[i] = true;
            a->update(1.f);
            if (!target_) return;
            a->stop();
        } else {
            a->update(std::clamp(time / d, 0.f, 1.f));
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            finished_[i] = true;
            if (actions_[i]->getTarget()) actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

// --- repeat ---------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) { return createAutoreleased<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        ZV_LOG_WARN("Repeat: null action");
        return false;
    }
    action->retain();
    if (inner_) inner_->release();
    inner_ = action;
    times_ = times;
    initWithDuration(action->getDuration() * float(times));
    return true;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* c = inner_->clone();
    return c ? create(c, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // update() starts the inner action afresh for each pass, so a MoveBy repeated three times
    // travels three deltas.
    innerStarted_ = false;
}

void Repeat::update(float t) {
    if (times_ == 0) return;
    const float innerDuration = inner_->getDuration();
    // A zero-length inner action has no partial progress, so the first update runs its repeats in
    // one go.
    const bool end = t >= 1.f || innerDuration <= 0.f;
    unsigned target = times_;
    float partial = 0.f;
    if (!end) {
        // With 4 repeats, t = 0.625 gives pos 2.5: two whole passes and half of the third.
        const float pos = t * float(times_);
        target = std::min(static_cast<unsigned>(pos), times_);
        partial = pos - float(target);
    }
    unsigned limit = times_;
    if (innerDuration <= 0.f && limit > kMaxInstantRepeats) {
        ZV_LOG_WARN("Repeat: %u repeats of an instant action cut to %u", times_, kMaxInstantRepeats);
        limit = kMaxInstantRepeats;
    }
    // Catches up on passes that a long frame jumped over; each still gets its exact end state and
    // a stop().
    while (target_ && completed_ < target && completed_ < limit) {
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target_);
            if (!target_) return;
        }
        inner_->update(1.f);
        if (!target_) return;
        inner_->stop();
        innerStarted_ = false;
        ++completed_;
    }
    if (end || !target_ || completed_ >= times_) return;
    if (!innerStarted_) {
        innerStarted_ = true;
        inner_->startWithTarget(target_);
        if (!target_) return;
    }
    inner_->update(std::clamp(partial, 0.f, 1.f));
}

void Repeat::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        if (inner_->getTarget()) inner_->stop();
    }
    ActionInterval::stop();
}

// --- repeat forever -------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        ZV_LOG_WARN("RepeatForever: null action");
        return false;
    }
    action->retain();
    if (inner_) inner_->release();
    inner_ = action;
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const {
    ActionInterval* c = inner_->clone();
    return c ? create(c) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    // step() and not update(), because the elapsed time is what tells how far a pass overran.
    inner_->step(dt);
    int restarts = 0;
    while (target_ && inner_->isDone()) {
        // Read before the restart sets the elapsed time to 0. A pass of 1 s that has reached 1.3 s
        // hands 0.3 s to the next, so the rhythm does not drift.
        const float over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        if (!target_) return;
        inner_->startWithTarget(target_);
        // A zero-length action runs once a frame; a long frame catches up a bounded number of times.
        if (inner_->getDuration() <= 0.f || ++restarts >= kMaxForeverRestartsPerStep) break;
        // The leftover can finish the new pass too; the loop then goes round again.
        if (over > 0.f) {
            inner_->step(over);
        } else {
            break;
        }
    }
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

}  // namespace zv
