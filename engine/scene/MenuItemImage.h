#pragma once
// A button made of pictures: the normal one, the one shown while pressed and,
// optionally, one for the disabled state. The callback runs when a press ends
// inside the item. A disabled item ignores touches. Content size = the normal
// picture's size; anchor (0.5, 0.5).

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace zv {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected();
    virtual void unselected();
    // Runs the callback (when enabled).
    virtual void activate();
    // The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }
    const char* getTypeName() const override { return "MenuItem"; }

public:
    MenuItem() = default;

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback = nullptr);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const Callback& callback);

    // Swap the pictures by name (the settings panel swaps its sound button).
    void setNormalImage(const std::string& name);
    void setSelectedImage(const std::string& name);
    void setDisabledImage(const std::string& name);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selectedSprite_; }
    Sprite* getDisabledImage() const { return disabled_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    const char* getTypeName() const override { return "MenuItemImage"; }
    // The picture currently shown.
    std::string getPictureName() const override;

public:
    MenuItemImage() = default;

protected:
    void updateShown();
    Sprite* replaceSprite(Sprite* old, const std::string& name);

    Sprite* normal_ = nullptr;  // children
    Sprite* selectedSprite_ = nullptr;
    Sprite* disabled_ = nullptr;
};

}  // namespace zv
