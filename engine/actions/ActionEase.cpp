/*
 * Computes the progress curves and applies them to a wrapped action. The outer action counts the
 * time in its own step(); update() bends t with the subclass's ease() and passes it straight to
 * inner_->update(), so the inner action's step() and elapsed time play no part. The inner action
 * is retained by the wrapper and is started and stopped with it. The macros at the end generate
 * create(), clone() and ease() from one curve expression per easing.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace zv {

namespace ease {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Pins the ends: true when t is at or beyond 0 or 1, with the exact end value in out. The formulas
// alone can miss it; elasticIn at t = 0 with period 0.3 would give about -0.0005.
bool atEnds(float t, float& out) {
    if (t <= 0.f) {
        out = 0.f;
        return true;
    }
    if (t >= 1.f) {
        out = 1.f;
        return true;
    }
    return false;
}

// A zero or NaN period would put NaN into the curve, so anything but a positive finite number
// becomes 0.3.
float safePeriod(float p) { return (p > 0.f && std::isfinite(p)) ? p : 0.3f; }

// Four parabolas of one steepness; the later ones are shifted to their low points and lifted so
// that the pieces meet at 1. At t = 0.5 the second applies: t becomes about -0.0455 and the result
// is 0.7656.
float bounceTime(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float elasticIn(float t, float period) {
    float r;
    if (atEnds(t, r)) return r;
    period = safePeriod(period);
    // The quarter-period shift makes the sine -1 at t = 1, where the power is 1, so the swing runs
    // into the end value without a jump.
    const float s = period / 4.f;
    t -= 1.f;
    return -std::pow(2.f, 10.f * t) * std::sin((t - s) * kPi * 2.f / period);
}

float elasticOut(float t, float period) {
    float r;
    if (atEnds(t, r)) return r;
    period = safePeriod(period);
    const float s = period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * kPi * 2.f / period) + 1.f;
}

float elasticInOut(float t, float period) {
    float r;
    if (atEnds(t, r)) return r;
    period = safePeriod(period);
    const float s = period / 4.f;
    // Maps the halves to -1..0 and 0..1; both give 0.5 in the middle, so the curve has no jump
    // there.
    t = t * 2.f - 1.f;
    if (t < 0.f) return -0.5f * std::pow(2.f, 10.f * t) * std::sin((t - s) * kPi * 2.f / period);
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * kPi * 2.f / period) * 0.5f + 1.f;
}

float bounceOut(float t) {
    float r;
    if (atEnds(t, r)) return r;
    return bounceTime(t);
}

float bounceIn(float t) {
    float r;
    if (atEnds(t, r)) return r;
    // The outward bounce mirrored in time and value: t = 0.5 gives 1 - 0.7656 = 0.2344.
    return 1.f - bounceTime(1.f - t);
}

float bounceInOut(float t) {
    float r;
    if (atEnds(t, r)) return r;
    if (t < 0.5f) return (1.f - bounceTime(1.f - t * 2.f)) * 0.5f;
    return bounceTime(t * 2.f - 1.f) * 0.5f + 0.5f;
}

float rateIn(float t, float rate) {
    float r;
    if (atEnds(t, r)) return r;
    return std::pow(t, rate);
}

float rateOut(float t, float rate) {
    float r;
    if (atEnds(t, r)) return r;
    // Rate 0 has no reciprocal and falls back to linear progress. With rate 2, t = 0.25 gives 0.5.
    return rate == 0.f ? t : std::pow(t, 1.f / rate);
}

float rateInOut(float t, float rate) {
    float r;
    if (atEnds(t, r)) return r;
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate);
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}

float sineIn(float t) {
    float r;
    if (atEnds(t, r)) return r;
    return 1.f - std::cos(t * kPi / 2.f);
}

float sineOut(float t) {
    float r;
    if (atEnds(t, r)) return r;
    return std::sin(t * kPi / 2.f);
}

float sineInOut(float t) {
    float r;
    if (atEnds(t, r)) return r;
    return -0.5f * (std::cos(kPi * t) - 1.f);
}

float backIn(float t) {
    float r;
    if (atEnds(t, r)) return r;
    const float k = 1.70158f;
    // Negative while t is below k / (k + 1), about 0.63: t = 0.5 gives about -0.088, a pull back
    // behind the start.
    return t * t * ((k + 1.f) * t - k);
}

float backOut(float t) {
    float r;
    if (atEnds(t, r)) return r;
    const float k = 1.70158f;
    t -= 1.f;
    return t * t * ((k + 1.f) * t + k) + 1.f;
}

}  // namespace ease

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        ZV_LOG_WARN("easing: null action");
        return false;
    }
    // Retain comes before release, so passing the action already held does not free it in between.
    action->retain();
    if (inner_) inner_->release();
    inner_ = action;
    // The duration is copied once; changing it on the inner action later does not reach the
    // wrapper.
    initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (!target_) return;
    inner_->update(t >= 1.f ? 1.f : ease(t));
}

namespace {
template <class T>
T* makeEase(ActionInterval* action) {
    return createAutoreleasedWith<T>([&](T& e) { return e.initWithAction(action); });
}

template <class T>
T* makeEase(ActionInterval* action, float param) {
    return createAutoreleased<T>(action, param);
}

template <class T>
T* cloneEase(const ActionInterval* inner) {
    // The copy wraps a copy of the inner action, so the two share no running state. An inner
    // action that cannot be copied makes the result nullptr.
    ActionInterval* c = inner ? inner->clone() : nullptr;
    return c ? T::create(c) : nullptr;
}

template <class T>
T* cloneEase(const ActionInterval* inner, float param) {
    ActionInterval* c = inner ? inner->clone() : nullptr;
    return c ? T::create(c, param) : nullptr;
}
}  // namespace

#define ZV_DEFINE_EASE(Name, expr)                                                   \
    Name* Name::create(ActionInterval* action) { return makeEase<Name>(action); }    \
    Name* Name::clone() const { return cloneEase<Name>(inner_); }                    \
    float Name::ease(float t) const { return expr; }

// Param##_ pastes the member name: period gives period_, which init() fills, clone() passes on and
// expr reads.
#define ZV_DEFINE_EASE_PARAM(Name, Param, expr)                                                  \
    Name* Name::create(ActionInterval* action, float Param) {                                    \
        return makeEase<Name>(action, Param);                                                    \
    }                                                                                            \
    bool Name::init(ActionInterval* action, float Param) {                                       \
        Param##_ = Param;                                                                        \
        return initWithAction(action);                                                           \
    }                                                                                            \
    Name* Name::clone() const { return cloneEase<Name>(inner_, Param##_); }                      \
    float Name::ease(float t) const { return expr; }

ZV_DEFINE_EASE_PARAM(EaseElasticIn, period, ease::elasticIn(t, period_))
ZV_DEFINE_EASE_PARAM(EaseElasticOut, period, ease::elasticOut(t, period_))
ZV_DEFINE_EASE_PARAM(EaseElasticInOut, period, ease::elasticInOut(t, period_))
ZV_DEFINE_EASE(EaseBounceIn, ease::bounceIn(t))
ZV_DEFINE_EASE(EaseBounceOut, ease::bounceOut(t))
ZV_DEFINE_EASE(EaseBounceInOut, ease::bounceInOut(t))
ZV_DEFINE_EASE_PARAM(EaseIn, rate, ease::rateIn(t, rate_))
ZV_DEFINE_EASE_PARAM(EaseOut, rate, ease::rateOut(t, rate_))
ZV_DEFINE_EASE_PARAM(EaseInOut, rate, ease::rateInOut(t, rate_))
ZV_DEFINE_EASE(EaseSineIn, ease::sineIn(t))
ZV_DEFINE_EASE(EaseSineOut, ease::sineOut(t))
ZV_DEFINE_EASE(EaseSineInOut, ease::sineInOut(t))
ZV_DEFINE_EASE(EaseBackIn, ease::backIn(t))
ZV_DEFINE_EASE(EaseBackOut, ease::backOut(t))

}  // namespace zv
