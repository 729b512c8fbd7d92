#pragma once
// Delivers touches and keys to listeners.
//
// Scene-graph listeners belong to a node: they hear nothing while the node is
// not running (not in the running scene) or paused, and the node's cleanup
// removes them. They are called topmost-drawn node first. Fixed-priority
// listeners are called by ascending priority: negative ones before the
// scene-graph listeners, the others after.
//
// setEnabled(false) is the one global input switch: while off, no touch or key
// reaches any listener (the touch gate and scene fades use it).

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"

namespace zv {

class Event;
class EventListener;
class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener. A listener already registered is
    // left as it is (and a warning logged). Null arguments are ignored.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority 0 is reserved for scene-graph listeners and is treated as 1.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    // recursive: also the listeners of the node's subtree.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);

    size_t getListenerCount() const;
    bool hasListenersForTarget(const Node* node) const;

private:
    std::vector<RefPtr<EventListener>> orderedListeners(int listenerType) const;
    bool isNodePaused(const Node* node) const;
    void add(EventListener* listener);
    void forgetOne(EventListener* listener);
    // Takes the listener out of its slot (left empty until a sweep) into `out`.
    void takeOut(EventListener* listener, std::vector<RefPtr<EventListener>>& out);
    void sweepIfSparse();

    // Registration order. A removed listener leaves an empty slot, swept out
    // once they are many, so removing n listeners costs O(n) in all.
    std::vector<RefPtr<EventListener>> listeners_;
    size_t emptySlots_ = 0;
    std::unordered_set<const Node*> pausedNodes_;
    // Listeners per node: removing a node's costs what it owns, no scan.
    std::unordered_map<const Node*, std::vector<EventListener*>> perNode_;
    unsigned long long nextOrder_ = 1;
    bool enabled_ = true;
};

}  // namespace zv
