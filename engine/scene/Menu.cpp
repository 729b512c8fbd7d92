/*
 * Tracks one finger across a set of buttons. Initialisation adds the items and builds a listener
 * that forwards touches; onEnter() registers it and onExit() removes it. touchId_ is -1 when no
 * press is going on and otherwise names the finger that began one. selected_ is the item under
 * that finger, or null while it is off the items; selectedRef_ holds a reference to the same item,
 * and the two change together.
 */
#include "engine/scene/Menu.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

namespace zv {

Menu* Menu::create() { return createAutoreleased<Menu>(); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAutoreleasedWith<Menu>([&](Menu& o) { return o.initWithArray(items); });
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    // With the anchor ignored, position (0, 0) places the lower-left corner; the anchor of 0.5 is
    // still the pivot for scale and rotation.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    setPosition(Vec2::ZERO);
    int z = 0;
    for (MenuItem* item : items) {
        // z counts accepted items only: {A, null, B} gives A z 0 and B z 1, so later items lie on
        // top.
        if (item) addChild(item, z++);
    }
    listener_ = EventListenerTouchAllAtOnce::create();
    listener_->onTouchesBegan = [this](const std::vector<Touch*>& t, Event*) { onTouchesBegan(t); };
    listener_->onTouchesMoved = [this](const std::vector<Touch*>& t, Event*) { onTouchesMoved(t); };
    listener_->onTouchesEnded = [this](const std::vector<Touch*>& t, Event*) { onTouchesEnded(t); };
    listener_->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event*) {
        onTouchesCancelled(t);
    };
    return true;
}

Menu::~Menu() = default;

void Menu::onEnter() {
    Node::onEnter();
    if (listener_ && !listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener_.get(), this);
}

void Menu::onExit() {
    if (listener_ && listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    // A press cut short by leaving ends here without activating, so the item does not come back
    // looking pressed.
    if (selected_) selected_->unselected();
    selected_ = nullptr;
    selectedRef_.reset();
    touchId_ = -1;
    Node::onExit();
}

// Removing the selected item ends the press: with touchId_ back at -1, the rest of that finger's
// moves and its lift are ignored.
void Menu::removeChild(Node* child, bool cleanup) {
    if (child && child == selected_) {
        selected_ = nullptr;
        selectedRef_.reset();
        touchId_ = -1;
    }
    Node::removeChild(child, cleanup);
}

MenuItem* Menu::itemForWorldPoint(const Vec2& worldPoint) const {
    const std::vector<Node*> sorted = getSortedChildren();
    // Reverse draw order, so where two items overlap the one drawn last wins.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // A button scaled to nothing has no area and cannot be hit.
        const AffineTransform m = item->getNodeToWorldTransform();
        // convertToNodeSpace() needs an inverse, which a zero determinant rules out. Scale 0.5 by
        // 0.5 gives 0.25 and passes; 0 by 1 gives 0 and is skipped.
        if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) continue;
        const Vec2 local = item->convertToNodeSpace(worldPoint);
        const Size& s = item->getContentSize();
        if (Rect(0.f, 0.f, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty() || !touches[0] || touchId_ != -1) return;
    if (!enabled_ || !isShown()) return;
    Touch* touch = touches[0];
    MenuItem* item = itemForWorldPoint(touch->getLocation());
    if (!item) return;
    touchId_ = touch->getId();
    selected_ = item;
    selectedRef_ = item;
    item->selected();
}

void Menu::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touchId_ == -1) return;
    for (Touch* touch : touches) {
        if (!touch || touch->getId() != touchId_) continue;
        // Null off the items or with the menu disabled: selected_ clears but touchId_ stays, so
        // sliding back onto an item selects again.
        MenuItem* item = enabled_ ? itemForWorldPoint(touch->getLocation()) : nullptr;
        if (item == selected_) return;
        if (selected_) selected_->unselected();
        selected_ = item;
        selectedRef_ = item;
        if (item) item->selected();
        return;
    }
}

void Menu::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touchId_ == -1) return;
    for (Touch* touch : touches) {
        if (!touch || touch->getId() != touchId_) continue;
        // State is reset before activate(), so the callback finds the menu ready for a new press;
        // the local reference keeps the item alive meanwhile.
        touchId_ = -1;
        RefPtr<MenuItem> item = selectedRef_;
        selected_ = nullptr;
        selectedRef_.reset();
        if (item) {
            item->unselected();
            // Released on the item (it still holds the finger): press it.
            if (enabled_ && item->isEnabled() && item->isVisible()) {
                RefPtr<Menu> self(this);
                item->activate();
            }
        }
        return;
    }
}

void Menu::onTouchesCancelled(const std::vector<Touch*>& touches) {
    if (touchId_ == -1) return;
    for (Touch* touch : touches) {
        if (touch && touch->getId() == touchId_) {
            if (selected_) selected_->unselected();
            selected_ = nullptr;
            selectedRef_.reset();
            touchId_ = -1;
            return;
        }
    }
}

}  // namespace zv
