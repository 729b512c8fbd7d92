/*
 * Keeps a button's enabled and pressed flags in step with which of up to three child sprites is
 * visible. MenuItem holds the flags and the callback; the picture class calls the base method
 * first and then updateShown(), which derives the visible sprite afresh from the flags. A picture
 * change goes through replaceSprite() and ends in the same call. Menu drives selected(),
 * unselected() and activate().
 */
#include "engine/scene/MenuItemImage.h"

namespace zv {

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Enabling again must not bring the item back pressed.
    if (!enabled) selected_ = false;
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item: keep it alive and call a copy.
    RefPtr<MenuItem> self(this);
    // If the callback calls setCallback(), callback_ is overwritten mid-call; the copy keeps the
    // running function and its captures intact.
    Callback cb = callback_;
    cb(this);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback) {
    return create(normalImage, selectedImage, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage) {
    return create(normalImage, selectedImage, disabledImage, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
    return createAutoreleasedWith<MenuItemImage>([&](MenuItemImage& o) { return o.initWithNormalImage(normalImage, selectedImage, disabledImage, callback); });
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage,
                                        const std::string& selectedImage,
                                        const std::string& disabledImage, const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    // The normal picture is made in every case, since it sets the size and is the fallback; the
    // other two stay null when their names are empty.
    normal_ = replaceSprite(nullptr, normalImage);
    if (!selectedImage.empty()) selectedSprite_ = replaceSprite(nullptr, selectedImage);
    if (!disabledImage.empty()) disabled_ = replaceSprite(nullptr, disabledImage);
    setContentSize(normal_->getContentSize());
    updateShown();
    return true;
}

Sprite* MenuItemImage::replaceSprite(Sprite* old, const std::string& name) {
    if (old) {
        old->setTexture(name);
        return old;
    }
    Sprite* s = Sprite::create(name);
    // Zero anchor and position lay each picture's lower-left corner on the item's, so pictures of
    // different sizes line up there, not at their centres.
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(Vec2::ZERO);
    addChild(s);
    return s;
}

void MenuItemImage::setNormalImage(const std::string& name) {
    normal_ = replaceSprite(normal_, name);
    setContentSize(normal_->getContentSize());
    updateShown();
}

void MenuItemImage::setSelectedImage(const std::string& name) {
    selectedSprite_ = replaceSprite(selectedSprite_, name);
    updateShown();
}

void MenuItemImage::setDisabledImage(const std::string& name) {
    disabled_ = replaceSprite(disabled_, name);
    updateShown();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateShown();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateShown();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateShown();
}

// Disabled wins over pressed, and a missing picture falls back: an unpressed, disabled item with
// no disabled picture shows the normal one.
void MenuItemImage::updateShown() {
    Sprite* shown = normal_;
    if (!enabled_ && disabled_) shown = disabled_;
    else if (selected_ && selectedSprite_) shown = selectedSprite_;
    for (Sprite* s : {normal_, selectedSprite_, disabled_}) {
        if (s) s->setVisible(s == shown);
    }
}

std::string MenuItemImage::getPictureName() const {
    for (Sprite* s : {disabled_, selectedSprite_, normal_}) {
        if (s && s->isVisible()) return s->getPictureName();
    }
    return normal_ ? normal_->getPictureName() : std::string();
}

}  // namespace zv
