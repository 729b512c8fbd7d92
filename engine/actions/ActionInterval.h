#pragma once
// The interval actions: movement, scale, rotation, fades, jumps, blink, wait,
// and the composites (sequence, spawn, repeat, repeat forever).
// Every create() returns an autoreleased action, or nullptr on bad arguments.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace zv {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1.f, startY_ = 1.f;
    float endX_ = 1.f, endY_ = 1.f;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    float factorX_ = 1.f, factorY_ = 1.f;
};

// Turns from the current angle taken modulo 360 (into [0, 360)) by the
// difference to the target with ONE correction of 360 towards [-180, 180]: a
// nearby target is reached the short way, and a target two turns away (720
// from 0) still spins once, as the title screen's spin-ups need. The node ends
// at the target taken modulo 360, so rotating to 900 ends at exactly 180 and
// rotating to 720 ends at 0, the angle it spun round to.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    // The start angle and turn the rule gives (exposed for tests and tools).
    static void computeTurn(float current, float target, float& start, float& diff);
    // The angle the node is left at: the target modulo 360 (sign kept).
    static float endAngle(float target);

protected:
    float dest_ = 0.f;
    float start_ = 0.f;
    float diff_ = 0.f;
    float end_ = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float delta_ = 0.f;
    float start_ = 0.f;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

// To 255 from whatever the opacity is.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

// To 0 from whatever the opacity is.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

// `jumps` hops of `height` while moving by `delta`.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
    float height_ = 0.f;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec2 end_;
};

// Toggles visibility `times` times. Ending or stopping it gives the node back
// the visibility it had when the blink began.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool init(float duration, int times);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    int times_ = 1;
    bool originalVisible_ = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    void update(float) override {}
};

// What Sequence and Spawn share: a retained list of actions built from a
// variadic create. Null entries (a failed create) are skipped; `nullptr` may
// end the list.
class ActionGroup : public ActionInterval {
public:
    ~ActionGroup() override;

protected:
    template <class... Args>
    static std::vector<FiniteTimeAction*> collect(Args... actions) {
        std::vector<FiniteTimeAction*> list;
        (append(list, actions), ...);
        return list;
    }
    // Retains the non-null entries in place of the current list.
    void setActions(const std::vector<FiniteTimeAction*>& actions);
    // Fresh copies of the list; false when one of them cannot be copied.
    bool cloneActions(std::vector<FiniteTimeAction*>& copies) const;

    std::vector<FiniteTimeAction*> actions_;  // retained

private:
    static void append(std::vector<FiniteTimeAction*>& list, FiniteTimeAction* a) {
        if (a) list.push_back(a);
    }
    static void append(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}
};

// Runs its actions one after the other. Time is split exactly: an action that
// ends inside a frame finishes (exact end state) and the rest of the frame goes
// to the next one; instant actions at a boundary run exactly once, in order.
class Sequence : public ActionGroup {
public:
    template <class... Args>
    static Sequence* create(Args... actions) {
        return createWithVector(collect(actions...));
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<float> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionGroup {
public:
    template <class... Args>
    static Spawn* create(Args... actions) {
        return createWithVector(collect(actions...));
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<bool> finished_;
};

// Runs an action `times` times in a row. A zero-length inner action runs its
// `times` times at once, on the first step.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool init(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    FiniteTimeAction* inner_ = nullptr;  // retained
    unsigned int times_ = 1;
    unsigned int completed_ = 0;
    bool innerStarted_ = false;
};

// Runs an action again and again until stopped. A zero-length inner action runs
// once per frame (never a busy loop).
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_; }

private:
    ActionInterval* inner_ = nullptr;  // retained
};

}  // namespace zv
