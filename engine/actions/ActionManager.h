#pragma once
// Steps the running actions of every node, once per frame, in the order the
// nodes first got an action (deterministic). Actions are retained while they
// run; their nodes are not (like the scheduler and the dispatcher): a node that
// goes away drops its actions, so a scene built and never run leaves nothing here.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zv {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`. An action that is already running elsewhere
    // is cloned (when it can be) rather than shared. Null arguments are ignored.
    // Returns the action that runs, or nullptr.
    Action* addAction(Action* action, Node* target, bool paused);

    // Removal stops the action (its stop() runs: a blink gives the visibility back).
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    // A node being destroyed: its actions go without stop() (the node is half gone).
    void forgetTarget(Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    // Also forgets the pause of a node that is going away.
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    void removeSlot(Element* e, size_t index);
    void retireIfEmpty(Element* e);
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    std::unordered_set<const Node*> paused_;
    std::unordered_set<const Action*> addedDuringUpdate_;  // they start stepping next frame
    int updating_ = 0;
};

}  // namespace zv
