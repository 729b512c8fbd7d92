/*
 * Keeps the registered listeners and delivers each touch or key event to those that match its
 * type. Registering appends to one slot list and, for scene-graph listeners, also to a per-node
 * index; removal must update both. A dispatch first takes an ordered snapshot of counted
 * references, then checks each listener's current state just before calling it, so callbacks can
 * add, remove or pause listeners while the event is under way. Removal empties a slot instead of
 * shifting the list, and a later sweep closes the gaps. Released references are dropped only after
 * the lists agree again, since destroying a listener can run other code.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace zv {

// Returns a string literal, so the caller frees nothing and never gets null. A value outside the
// listed cases falls out of the switch and gives "?".
const char* keyCodeName(KeyCode key) {
    switch (key) {
        case KeyCode::KEY_NONE: return "none";
        case KeyCode::KEY_BACK: return "back";
        case KeyCode::KEY_MENU: return "menu";
        case KeyCode::KEY_ENTER: return "enter";
        case KeyCode::KEY_SPACE: return "space";
        case KeyCode::KEY_ESCAPE: return "escape";
        case KeyCode::KEY_BACKSPACE: return "backspace";
        case KeyCode::KEY_LEFT_ARROW: return "left";
        case KeyCode::KEY_RIGHT_ARROW: return "right";
        case KeyCode::KEY_UP_ARROW: return "up";
        case KeyCode::KEY_DOWN_ARROW: return "down";
    }
    return "?";
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createAutoreleased<EventListenerTouchAllAtOnce>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// Both callers have checked registered_ first. From here until removal, listeners_[slot_] is this
// listener, which lets a removal find it without a search. order_ comes from a counter that is
// never reset, so it still tells registration order after sweeps have changed the slots.
void EventDispatcher::add(EventListener* listener) {
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listener->slot_ = listeners_.size();
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        ZV_LOG_WARN("addEventListenerWithSceneGraphPriority: null listener or node; ignored");
        return;
    }
    if (listener->registered_) {
        ZV_LOG_WARN("event listener registered twice; ignored");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    node->engineStateReleased_ = false;
    add(listener);
    perNode_[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (listener->registered_) {
        ZV_LOG_WARN("event listener registered twice; ignored");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority == 0 ? 1 : fixedPriority;
    add(listener);
}

// Moves the reference into `out`, so the listener outlives this call and the caller decides when
// it is released. It also clears node_ but leaves perNode_ alone: the caller has to update that
// index itself, and any lookup through node_ must come first.
void EventDispatcher::takeOut(EventListener* listener, std::vector<RefPtr<EventListener>>& out) {
    listener->registered_ = false;
    listener->node_ = nullptr;
    const size_t slot = listener->slot_;
    if (slot < listeners_.size() && listeners_[slot].get() == listener) {
        out.push_back(std::move(listeners_[slot]));
        listeners_[slot] = nullptr;
        ++emptySlots_;
    }
}

void EventDispatcher::sweepIfSparse() {
    // Sweeps only with at least 32 empty slots that make up at least half the list. With 40 empty
    // of 100, 80 < 100 and nothing happens; with 50 of 100 the sweep runs. The cost of a pass is
    // thus spread over many removals.
    if (emptySlots_ < 32 || emptySlots_ * 2 < listeners_.size()) return;
    size_t w = 0;
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (!listeners_[i]) continue;
        // Survivors move down in their old order, and slot_ has to follow each move or a later
        // removal would look in the wrong place.
        listeners_[i]->slot_ = w;
        if (w != i) listeners_[w] = std::move(listeners_[i]);
        ++w;
    }
    listeners_.resize(w);
    emptySlots_ = 0;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    const size_t slot = listener->slot_;
    // registered_ belongs to the listener and does not say which dispatcher holds it; the slot
    // comparison makes sure it is this one.
    if (slot >= listeners_.size() || listeners_[slot].get() != listener) return;
    std::vector<RefPtr<EventListener>> removed;  // released last: it may be the last reference
    // Must run before takeOut, which clears the node_ used here as the lookup key.
    if (listener->node_) forgetOne(listener);
    takeOut(listener, removed);
    sweepIfSparse();
}

void EventDispatcher::forgetOne(EventListener* listener) {
    auto it = perNode_.find(listener->node_);
    if (it == perNode_.end()) return;
    auto& own = it->second;
    for (size_t i = 0; i < own.size(); ++i)
        if (own[i] == listener) {
            own.erase(own.begin() + std::ptrdiff_t(i));
            break;
        }
    // An empty entry is dropped because hasListenersForTarget tests only whether the node has an
    // entry.
    if (own.empty()) perNode_.erase(it);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    if (auto it = perNode_.find(node); it != perNode_.end()) {
        std::vector<EventListener*> own;
        // The node's whole list is taken at once, so the loop below walks a local copy and needs
        // no forgetOne search per listener.
        own.swap(it->second);
        perNode_.erase(it);
        std::vector<RefPtr<EventListener>> removed;  // released once the lists are consistent
        removed.reserve(own.size());
        for (EventListener* l : own) takeOut(l, removed);
        sweepIfSparse();
    }
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

// Swapping the list out first means the listeners are released on return, when the dispatcher is
// already empty. Clearing registered_ lets a listener that is still held elsewhere be registered
// again. The enabled switch keeps its state.
void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> old;
    old.swap(listeners_);
    emptySlots_ = 0;
    perNode_.clear();
    for (auto& l : old) {
        if (!l) continue;
        l->registered_ = false;
        l->node_ = nullptr;
    }
    pausedNodes_.clear();
}

// The pause is a mark on this one node, not on its children, and needs no listeners to exist yet.
// Marks do not add up: one resume undoes several pauses.
void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    if (node) pausedNodes_.insert(node);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) { pausedNodes_.erase(node); }

bool EventDispatcher::isNodePaused(const Node* node) const { return pausedNodes_.count(node) != 0; }

size_t EventDispatcher::getListenerCount() const { return listeners_.size() - emptySlots_; }

bool EventDispatcher::hasListenersForTarget(const Node* node) const { return perNode_.count(node) != 0; }

namespace {

// Where a node is drawn, as a path from the scene down to it: at each level
// the step's (2 x local z, arrival), then a mark for the node itself, which a
// parent draws after its negative-z children and before the others. Comparing
// two paths as sequences compares the draw order of their nodes, without a
// walk of the whole scene.
using DrawStep = std::pair<int64_t, uint64_t>;
// Doubling z leaves an odd value free for the mark. A child at z -1 gets -2 and sorts before -1; a
// child at z 0 gets 0 and sorts after it.
constexpr DrawStep kSelf{-1, 0};

// Climbs from the node to its topmost ancestor, then reverses the steps so that the comparison
// starts at the scene. The topmost ancestor adds no step. The result is false if that ancestor is
// not `scene`; the path is then not comparable with paths inside it.
bool drawPath(const Node* node, const Scene* scene, std::vector<DrawStep>& path) {
    path.clear();
    path.push_back(kSelf);
    const Node* n = node;
    for (; n->getParent(); n = n->getParent())
        path.emplace_back(int64_t(n->getLocalZOrder()) * 2, n->getArrivalOrder());
    std::reverse(path.begin(), path.end());
    return n == scene;
}

}  // namespace

// Returns references, not raw pointers, so a listener removed during the dispatch stays alive
// until the dispatch ends.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(int listenerType) const {
    std::vector<RefPtr<EventListener>> before, graph, after;
    for (const auto& l : listeners_) {
        if (!l || static_cast<int>(l->getType()) != listenerType) continue;
        if (l->node_) {
            graph.push_back(l);
        } else if (l->fixedPriority_ < 0) {
            before.push_back(l);
        } else {
            after.push_back(l);
        }
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    if (!graph.empty()) {
        struct Placed {
            RefPtr<EventListener> listener;
            bool inScene;
            std::vector<DrawStep> path;
        };
        const Scene* scene = Director::getInstance()->getRunningScene();
        // Each path is built once before sorting, not again in every comparison.
        std::vector<Placed> placed(graph.size());
        for (size_t i = 0; i < graph.size(); ++i) {
            placed[i].listener = graph[i];
            placed[i].inScene = scene && drawPath(graph[i]->node_, scene, placed[i].path);
        }
        // Topmost first: a higher global z, then drawn later. Nodes outside the
        // running scene come last (they are not running and hear nothing anyway).
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            const float za = a.listener->node_->getGlobalZOrder(), zb = b.listener->node_->getGlobalZOrder();
            if (za != zb) return za > zb;
            if (a.inScene != b.inScene) return a.inScene;
            // For a node at z 1 the path is (2, arrival), (-1, 0); for its child at z 0 it is (2,
            // arrival), (0, arrival), (-1, 0). They first differ at the second step, 0 > -1, so
            // the child, drawn over its parent, hears the event first.
            if (a.inScene && a.path != b.path) return a.path > b.path;
            return a.listener->order_ > b.listener->order_;  // same node: the later listener first
        });
        for (size_t i = 0; i < graph.size(); ++i) graph[i] = std::move(placed[i].listener);
    }
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !enabled_) return;
    int listenerType;
    // The listener type chosen here is what makes the static casts further down valid. Event types
    // without a matching listener type are dropped.
    switch (event->getType()) {
        case Event::Type::TOUCH: listenerType = static_cast<int>(EventListener::Type::TOUCH_ALL_AT_ONCE); break;
        case Event::Type::KEYBOARD: listenerType = static_cast<int>(EventListener::Type::KEYBOARD); break;
        default: return;
    }
    // A listener added by a callback is not in this snapshot and first hears the next event.
    const std::vector<RefPtr<EventListener>> targets = orderedListeners(listenerType);
    for (const auto& l : targets) {
        // Each check again: an earlier listener may have switched input off,
        // removed this listener or taken its node out of the scene.
        if (!enabled_ || event->isStopped()) break;
        if (!l->registered_ || !l->enabled_) continue;
        Node* node = l->node_;
        if (node && (!node->isRunning() || isNodePaused(node))) continue;
        // The callback may drop the last other reference to the node, which the event still points
        // to as its current target.
        RefPtr<Node> holdNode(node);
        event->setCurrentTarget(node);
        if (event->getType() == Event::Type::TOUCH) {
            auto* touch = static_cast<EventTouch*>(event);
            auto* tl = static_cast<EventListenerTouchAllAtOnce*>(l.get());
            // A copy is called, so a callback that assigns a new function to its own listener does
            // not destroy the one still running.
            EventListenerTouchAllAtOnce::TouchesCallback cb;
            switch (touch->getEventCode()) {
                case EventTouch::EventCode::BEGAN: cb = tl->onTouchesBegan; break;
                case EventTouch::EventCode::MOVED: cb = tl->onTouchesMoved; break;
                case EventTouch::EventCode::ENDED: cb = tl->onTouchesEnded; break;
                case EventTouch::EventCode::CANCELLED: cb = tl->onTouchesCancelled; break;
            }
            if (cb) cb(touch->getTouches(), event);
        } else {
            auto* key = static_cast<EventKeyboard*>(event);
            auto* kl = static_cast<EventListenerKeyboard*>(l.get());
            const auto cb = key->isPressed() ? kl->onKeyPressed : kl->onKeyReleased;
            if (cb) cb(key->getKeyCode(), event);
        }
    }
    // Also reached after an early break, so the event does not keep a pointer to a node that is no
    // longer held.
    event->setCurrentTarget(nullptr);
}

}  // namespace zv
