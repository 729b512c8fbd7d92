/*
 * Keeps running actions in one Element per node, found through index_ and stepped by update() in
 * vector order. Removing an action only nulls its slot, so loops that call into actions can carry
 * on by index; compact() closes the gaps once no update is on the stack. Actions may call back
 * into the manager to add, remove or pause, so update() takes its bounds beforehand and checks the
 * slot and the node again after each step. Pauses are kept per node in paused_, apart from the
 * elements.
 */
#include "engine/actions/ActionManager.h"

#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace zv {

struct ActionManager::Element {
    Node* target = nullptr;        // not retained; null once the node is gone
    std::vector<Action*> actions;  // retained; null = removed during an update
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

Action* ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return nullptr;
    if (action->getTarget()) {
        // Already running (here or inside another action): run a copy instead.
        Action* copy = action->clone();
        if (!copy) {
            ZV_LOG_WARN("runAction: the action is already running and cannot be copied; ignored");
            return nullptr;
        }
        action = copy;
    }
    target->engineStateReleased_ = false;
    Element* e = find(target);
    if (!e) {
        auto owned = std::make_unique<Element>();
        e = owned.get();
        e->target = target;
        elements_.push_back(std::move(owned));
        index_[target] = e;
    }
    // Passing false does not lift an earlier pause: a node already in paused_ stays paused.
    if (paused) paused_.insert(target);
    // The slot is filled before startWithTarget() runs, so a lookup made from there already finds
    // the action.
    action->retain();
    e->actions.push_back(action);
    if (updating_) addedDuringUpdate_.insert(action);
    action->startWithTarget(target);
    return action;
}

// The slot is nulled before stop() so that a removal coming back from it finds nothing left to do,
// and the reference is dropped last because stop() still needs the object. An index is used since
// stop() may append actions and move the vector's storage.
void ActionManager::removeSlot(Element* e, size_t index) {
    Action* a = e->actions[index];
    if (!a) return;
    e->actions[index] = nullptr;
    if (a->getTarget()) a->stop();
    a->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] == action) {
            removeSlot(e, i);
            break;
        }
    }
    retireIfEmpty(e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            removeSlot(e, i);
            break;
        }
    }
    retireIfEmpty(e);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) removeSlot(e, i);
    retireIfEmpty(e);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    // stop() may add actions to this node; the loop picks them up too.
    for (size_t i = 0; i < e->actions.size(); ++i) removeSlot(e, i);
    retireIfEmpty(e);
}

void ActionManager::retireIfEmpty(Element* e) {
    // The slot is swept at the end of the next update; until then the node is
    // forgotten, so removing the actions of many nodes is linear in their number.
    for (const Action* a : e->actions)
        if (a) return;
    if (!e->target) return;
    auto it = index_.find(e->target);
    if (it != index_.end() && it->second == e) index_.erase(it);
    // With a null target update() skips this element, and a later action for the node gets a new
    // one at the back. If A and B run one action each and A's is removed and then replaced, B
    // steps first from then on.
    e->target = nullptr;
}

void ActionManager::forgetTarget(Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    Element* e = it->second;
    index_.erase(it);
    paused_.erase(target);
    for (Action*& a : e->actions) {
        if (!a) continue;
        Action* gone = std::exchange(a, nullptr);
        gone->forgetTarget();
        gone->release();
    }
    e->target = nullptr;
}

void ActionManager::removeAllActions() {
    // Sizes are read again on each pass, so actions that stop() adds to this or a later element
    // are removed too.
    for (size_t k = 0; k < elements_.size(); ++k) {
        Element* e = elements_[k].get();
        for (size_t i = 0; i < e->actions.size(); ++i) removeSlot(e, i);
    }
    paused_.clear();
    // Inside an update the elements must stay, because update() still points into them; its own
    // sweep frees them.
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    size_t n = 0;
    for (Action* a : e->actions)
        if (a) ++n;
    return n;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& e : elements_)
        for (Action* a : e->actions)
            if (a) ++n;
    return n;
}

// The node needs no actions yet: the mark stays, and actions added later wait until
// resumeTarget().
void ActionManager::pauseTarget(Node* target) {
    if (target) paused_.insert(target);
}

void ActionManager::resumeTarget(Node* target) { paused_.erase(target); }

bool ActionManager::isTargetPaused(const Node* target) const { return paused_.count(target) != 0; }

void ActionManager::update(float dt) {
    // A depth, not a flag: an update() called from within a step must not sweep elements the outer
    // loop is still using.
    ++updating_;
    // Elements and actions added during this update start stepping next frame.
    const size_t elementCount = elements_.size();
    for (size_t k = 0; k < elementCount && k < elements_.size(); ++k) {
        Element* e = elements_[k].get();
        if (!e->target || isTargetPaused(e->target)) continue;
        // A step may remove the node from its parent: it then lives to the frame's end.
        Node* held = e->target;
        held->retain();
        const size_t actionCount = e->actions.size();
        for (size_t i = 0; i < actionCount && i < e->actions.size(); ++i) {
            Action* a = e->actions[i];
            // The bounds alone miss one case: an action added by the first node's step to a node
            // further on is already inside that node's actionCount when its turn comes. Only the
            // set holds it back.
            if (!a || (!addedDuringUpdate_.empty() && addedDuringUpdate_.count(a))) continue;
            // The step may remove its own action and drop the manager's reference; this one keeps
            // the object valid for isDone() below.
            a->retain();
            a->step(dt);
            if (i < e->actions.size() && e->actions[i] == a && a->isDone()) removeSlot(e, i);
            a->release();
            // The target is also null here when the step removed the node's last action and so
            // retired the element.
            if (!e->target || isTargetPaused(e->target)) break;  // the step paused its own node
        }
        // A count of 1 means this loop holds the last reference. release() would delete the node
        // on the spot, so that reference is handed to the pool instead.
        if (held->getReferenceCount() == 1) {
            held->autorelease();
        } else {
            held->release();
        }
    }
    --updating_;
    if (!updating_) {
        addedDuringUpdate_.clear();
        compact();
    }
}

// Closes gaps in place and keeps the order: [a, null, c] becomes [a, c] with aw = 2. Elements left
// without actions are freed, so no pointer to an Element may be held across this call.
void ActionManager::compact() {
    size_t w = 0;
    for (size_t k = 0; k < elements_.size(); ++k) {
        Element* e = elements_[k].get();
        size_t aw = 0;
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i]) e->actions[aw++] = e->actions[i];
        e->actions.resize(aw);
        if (aw == 0) {
            if (e->target) {
                auto it = index_.find(e->target);
                if (it != index_.end() && it->second == e) index_.erase(it);
            }
            elements_[k].reset();
        } else {
            if (w != k) elements_[w] = std::move(elements_[k]);
            ++w;
        }
    }
    elements_.resize(w);
}

}  // namespace zv
