#pragma once
// Instant actions: they happen on their first step (or at their place in a sequence).

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace zv {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

private:
    Vec2 position_;
};

// Removes the node from its parent (with cleanup by default: its actions and
// scheduled calls stop). Nothing happens to a node without a parent.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool cleanup_ = true;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);
    bool init(const std::function<void()>& func);
    CallFunc* clone() const override;
    void update(float t) override;

private:
    std::function<void()> func_;
};

// A call that receives the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& func);
    bool init(const std::function<void(Node*)>& func);
    CallFuncN* clone() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> func_;
};

}  // namespace zv
