#pragma once
// Listeners: what a layer registers with the EventDispatcher to hear touches and keys.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Event.h"

namespace zv {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ALL_AT_ONCE, KEYBOARD };

    Type getType() const { return type_; }
    // A disabled listener is skipped; it stays registered.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node a scene-graph listener belongs to (null for fixed priority).
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long long order_ = 0;
    size_t slot_ = 0;  // where the dispatcher keeps it
};

// Hears every finger of a touch change at once; never swallows: every
// listener gets every touch event.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();

    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;

    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
    bool init() { return true; }
};

class EventListenerKeyboard : public EventListener {
public:
    using KeyCallback = std::function<void(KeyCode, Event*)>;

    static EventListenerKeyboard* create();

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
    bool init() { return true; }
};

}  // namespace zv
