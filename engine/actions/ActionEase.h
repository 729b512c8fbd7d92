/*
 * Declares the curve functions and a family of wrapper actions built on them. Give create() an
 * interval action and run the wrapper in its place; the wrapper takes over its duration and drives
 * its update() with bent progress. The easings differ only in their ease() override and, for some,
 * a stored parameter, so macros declare the classes.
 */
#pragma once
// Easings: they wrap an interval action and bend its progress curve. Every curve
// starts at exactly 0 and ends at exactly 1, so end states stay exact.

#include "engine/actions/Action.h"

namespace zv {

// The curves themselves, t in 0..1.
namespace ease {
// The elastic curves swing past the end values, so results below 0 or above 1 occur on the way. A
// period that is not positive and finite counts as 0.3.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
// The three bounces share the same parabolas and stay within 0..1.
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
// With rate 2, rateIn(0.5) is 0.25 and rateOut(0.5) about 0.707; a rate between 0 and 1 swaps the
// slow and fast ends.
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
// Dips below 0 near the start; backOut mirrors it and rises above 1 before the end.
float backIn(float t);
float backOut(float t);
}  // namespace ease

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    // Gets t below 1 only, since update() passes the end on as exactly 1.
    virtual float ease(float t) const = 0;
    ActionInterval* inner_ = nullptr;  // retained
};

#define ZV_DECLARE_EASE(Name)                                                  \
    class Name : public ActionEase {                                           \
    public:                                                                    \
        static Name* create(ActionInterval* action);                           \
        Name* clone() const override;                                          \
                                                                               \
    protected:                                                                 \
        float ease(float t) const override;                                    \
    };

// The default applies when create() gets no value; clone() hands on the stored one.
#define ZV_DECLARE_EASE_PARAM(Name, Param, Default)                            \
    class Name : public ActionEase {                                           \
    public:                                                                    \
        static Name* create(ActionInterval* action, float Param = Default);    \
        bool init(ActionInterval* action, float Param);                        \
        Name* clone() const override;                                          \
                                                                               \
    protected:                                                                 \
        float ease(float t) const override;                                    \
        float Param##_ = Default;                                              \
    };

// period: the length of one swing, as a fraction of the action (0.3 is the usual).
ZV_DECLARE_EASE_PARAM(EaseElasticIn, period, 0.3f)
ZV_DECLARE_EASE_PARAM(EaseElasticOut, period, 0.3f)
ZV_DECLARE_EASE_PARAM(EaseElasticInOut, period, 0.3f)
ZV_DECLARE_EASE(EaseBounceIn)
ZV_DECLARE_EASE(EaseBounceOut)
ZV_DECLARE_EASE(EaseBounceInOut)
// rate: the exponent of the curve (t^rate).
ZV_DECLARE_EASE_PARAM(EaseIn, rate, 2.f)
ZV_DECLARE_EASE_PARAM(EaseOut, rate, 2.f)
ZV_DECLARE_EASE_PARAM(EaseInOut, rate, 2.f)
ZV_DECLARE_EASE(EaseSineIn)
ZV_DECLARE_EASE(EaseSineOut)
ZV_DECLARE_EASE(EaseSineInOut)
ZV_DECLARE_EASE(EaseBackIn)
ZV_DECLARE_EASE(EaseBackOut)

#undef ZV_DECLARE_EASE
#undef ZV_DECLARE_EASE_PARAM

}  // namespace zv
