#pragma once
// Progress of a ProgressTimer over time (percentages 0..100). On any other
// node they do nothing.

#include "engine/actions/Action.h"

namespace zv {

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    void update(float t) override;

protected:
    float from_ = 0.f;
    float to_ = 100.f;
};

// From the percentage the timer shows when the action starts.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percentage);
    bool init(float duration, float percentage);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace zv
