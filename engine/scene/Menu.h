#pragma once
// Holds menu items and turns one finger into presses: the item under the finger
// when it goes down is selected, follows the finger while it moves (leaving the
// item unselects it, entering another selects that one), and is activated when
// the finger is lifted on it. Layer-like: positioned by its lower-left corner
// at (0, 0), content size = the visible size.

#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Node.h"

namespace zv {

class EventListenerTouchAllAtOnce;
class Touch;

class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    MenuItem* getSelectedItem() const { return selected_; }

    // Touch handling (public so tests can feed touches directly).
    void onTouchesBegan(const std::vector<Touch*>& touches);
    void onTouchesMoved(const std::vector<Touch*>& touches);
    void onTouchesEnded(const std::vector<Touch*>& touches);
    void onTouchesCancelled(const std::vector<Touch*>& touches);

    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    const char* getTypeName() const override { return "Menu"; }

    // The enabled, shown item under a world point (topmost first), or nullptr.
    MenuItem* itemForWorldPoint(const Vec2& worldPoint) const;

public:
    Menu() = default;

protected:

    bool enabled_ = true;
    MenuItem* selected_ = nullptr;
    RefPtr<MenuItem> selectedRef_;
    int touchId_ = -1;
    RefPtr<EventListenerTouchAllAtOnce> listener_;
};

}  // namespace zv
