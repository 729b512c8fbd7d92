/*
 * Carries out one-off changes to a node or calls a function. The base step() calls update() a
 * single time after a start, and groups call update() directly when the action's turn comes, so
 * the work is done there and t is ignored. A stopped action has no target, and the actions that
 * need a node then do nothing. clone() goes back through create() with the stored values, so a
 * copy starts unbound.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace zv {

namespace {
// Show, Hide and ToggleVisibility carry nothing to initialise.
template <class T>
T* makePlain() {
    // There is nothing here that can fail, so the init step reports success.
    return createAutoreleasedWith<T>([](T&) { return true; });
}
}  // namespace

Show* Show::create() { return makePlain<Show>(); }
Show* Show::clone() const { return create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return makePlain<Hide>(); }
Hide* Hide::clone() const { return create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return makePlain<ToggleVisibility>(); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
void ToggleVisibility::update(float) {
    // Reads the state at the moment it runs, so running it twice restores the node.
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) { return createAutoreleased<Place>(position); }
bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}
Place* Place::clone() const { return create(position_); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }
bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
void RemoveSelf::update(float) {
    // Removal with cleanup stops this very action (and its target_ becomes null).
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(const std::function<void()>& func) { return createAutoreleased<CallFunc>(func); }
bool CallFunc::init(const std::function<void()>& func) {
    func_ = func;
    return true;
}
CallFunc* CallFunc::clone() const { return create(func_); }
void CallFunc::update(float) {
    // Calling an empty std::function throws, so an empty one counts as nothing to do.
    if (func_) {
        // The call may stop this action; keep the function alive while it runs.
        const std::function<void()> f = func_;
        f();
    }
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) { return createAutoreleased<CallFuncN>(func); }
bool CallFuncN::init(const std::function<void(Node*)>& func) {
    func_ = func;
    return true;
}
CallFuncN* CallFuncN::clone() const { return create(func_); }
void CallFuncN::update(float) {
    if (func_ && target_) {
        // A local copy, because the call may stop this action and free it together with func_.
        const std::function<void(Node*)> f = func_;
        f(target_);
    }
}

}  // namespace zv
