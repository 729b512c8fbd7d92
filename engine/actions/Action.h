#pragma once
// Actions change a node over time. A node runs one with runAction(); the
// ActionManager steps it every frame until it is done or stopped.
//
// Writing a new interval action: derive from ActionInterval, call
// initWithDuration(d) from your init, override startWithTarget(Node*) (call the
// base first, then read the start values), update(float t) with t in 0..1
// (t == 1 must give the exact end state) and clone().

#include <string>

#include "engine/base/Ref.h"

namespace zv {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ~Action() override;

    // A fresh copy of this action, not running, as create() would make it.
    // nullptr when the action cannot be copied.
    virtual Action* clone() const { return nullptr; }

    virtual bool isDone() const;
    // Binds the action to its node and resets its progress.
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; afterwards getTarget() is null.
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(float dt);
    // Applies progress t (0 = start, 1 = end).
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The node is being destroyed: the action no longer points at it.
    void forgetTarget() { target_ = originalTarget_ = nullptr; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a known duration (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d > 0.f ? d : 0.f; }
    FiniteTimeAction* clone() const override { return nullptr; }

protected:
    float duration_ = 0.f;
};

// Frame times are added up in floats; sixty frames of 1/60 s must count as one
// second, so progress this close to the end counts as the end.
inline constexpr float kActionTimeEpsilon = 1e-5f;

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override { return nullptr; }

protected:
    float elapsed_ = 0.f;
    bool done_ = false;
};

// Happens at once, on the first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override { return nullptr; }

protected:
    bool done_ = false;
};

}  // namespace zv
