/*
 * Shows the rating popup and finds what was touched by itself. init hangs the content below a
 * disabled dimmer item: the panel, and on it the title, the close button, the stars and the
 * contact and rate buttons. onTouchBegan moves a touch into the panel's space and tests the
 * buttons before the stars; a button leads to CommanBridge, a star to chooseRating. No rating is
 * set at first, and the first star chosen reveals one of the two buttons that share a place.
 */
#include "game/menus/RatePopup.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Store.h"
#include "game/core/Globals.h"
#include "game/core/StoreKeys.h"
#include "game/host/CommanBridge.h"
#include "game/menus/MenuCommon.h"

using namespace layout;
using namespace menu_layout;
using L = RatePopup::Layout;

// --- the popup -----------------------------------------------------------------------

RatePopup* RatePopup::create() { return zv::createAutoreleased<RatePopup>(); }

bool RatePopup::init() {
    if (!zv::Layer::init()) return false;

    auto* touches = zv::EventListenerTouchAllAtOnce::create();
    // World coordinates are passed on; onTouchBegan converts them for the panel, so the popup's
    // own offset needs no correction here.
    touches->onTouchesBegan = [this](const std::vector<zv::Touch*>& list, zv::Event*) {
        if (!list.empty() && list[0]) onTouchBegan(list[0]->getLocation());
    };
    touches->onTouchesMoved = [](const std::vector<zv::Touch*>&, zv::Event*) {};
    touches->onTouchesEnded = [](const std::vector<zv::Touch*>&, zv::Event*) {};
    zv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    isReviewRunning = true;

    const float x = sx(), y = sy();

    // The popup's 640 x 1136 stands where every screen shows the design space
    // (centred on tall phones and wide tablets), and its dim covers the whole
    // visible area, not only that rectangle.
    setPosition(GameLayerPositionX, GameLayerPositionY);

    dimmer_ = zv::MenuItemImage::create(L::kDimmer, L::kDimmer);
    if (!dimmer_) return false;
    dimmer_->setPosition(L::kDimmerX, L::kDimmerY);
    dimmer_->setScale(x, y);
    // The cover factor goes on the images, not on the item, since the panel is the item's child
    // and would grow with it. The size is first multiplied by x and y because the item's scale
    // applies on top: a 640 x 1136 picture with x = y = 1 in a 640 x 1420 view gets 1420 / 1136 =
    // 1.25.
    for (zv::Sprite* s : {dimmer_->getNormalImage(), dimmer_->getSelectedImage()}) {
        if (!s) continue;
        s->setOpacity(L::kDimmerOpacity);
        const zv::Size size = s->getContentSize();
        // Centred, so the enlargement reaches out equally to opposite sides.
        s->setAnchorPoint(zv::Vec2(0.5f, 0.5f));
        s->setPosition(size.width * 0.5f, size.height * 0.5f);
        s->setScale(coverScale(zv::Size(size.width * x, size.height * y)));
    }
    dimmer_->setEnabled(false);
    menu_ = zv::Menu::createWithArray({dimmer_});
    if (!menu_) return false;
    menu_->setPosition(zv::Vec2::ZERO);
    addChild(menu_);

    panel_ = zv::Sprite::create(L::kPanel);
    const zv::Size dim = dimmer_->getContentSize();
    panel_->setPosition(dim.width * 0.5f, dim.height * 0.5f);
    panel_->setScale(x, y);
    dimmer_->addChild(panel_);
    const zv::Size p = panel_->getContentSize();

    title_ = zv::Sprite::create(L::kTitle);
    title_->setPosition(L::kTitleX * p.width, L::kTitleY * p.height);
    panel_->addChild(title_);

    close_ = zv::Sprite::create(L::kClose);
    close_->setPosition(L::kCloseX, L::kCloseY);
    panel_->addChild(close_);

    for (int i = 1; i <= L::kStars; ++i) {
        zv::MenuItemImage* star = zv::MenuItemImage::create(L::kStarOff, L::kStarOff);
        // The stars stand at x = 93, 192, 291, 390 and 489 in the panel. They are children of the
        // panel rather than of menu_, so onTouchBegan has to find them by their boxes.
        star->setPosition(L::kStarX + L::kStarStep * static_cast<float>(i - 1), L::kStarY * p.height);
        star->setTag(L::kStarTagBase + i);
        panel_->addChild(star);
        stars_[i - 1] = star;

        zv::Sprite* lit = zv::Sprite::create(L::kStarOn);
        const zv::Size s = star->getContentSize();
        lit->setPosition(L::kLitX * s.width, L::kLitY * s.height);
        // The lit picture lies over the unlit star as its child; chooseRating only switches its
        // visibility.
        lit->setVisible(false);
        star->addChild(lit);
        lit_[i - 1] = lit;
    }

    contact_ = zv::MenuItemImage::create(L::kContact, L::kContact);
    contact_->setPosition(L::kButtonX * p.width, L::kButtonY * p.height);
    contact_->setTag(L::kContactTag);
    // Scale 0 hides the button and also keeps it from being pressed, until chooseRating sets it to
    // 1.
    contact_->setScale(0.f);
    panel_->addChild(contact_);

    rate_ = zv::MenuItemImage::create(L::kRate, L::kRate);
    rate_->setPosition(L::kButtonX * p.width, L::kButtonY * p.height);
    rate_->setTag(L::kRateTag);
    rate_->setScale(0.f);
    panel_->addChild(rate_);

    rating_ = 0;
    return true;
}

// A running action means the squash of an earlier press, so another tap on the same button is
// dropped until it ends.
bool RatePopup::pressable(const zv::Node* node, const zv::Vec2& point) {
    if (!node || !node->isShown() || node->getNumberOfRunningActions() > 0) return false;
    // A button at scale 0 has an empty box: nothing can press it.
    const zv::Rect box = node->getBoundingBox();
    return box.size.width > 0.f && box.size.height > 0.f && box.containsPoint(point);
}

void RatePopup::onTouchBegan(const zv::Vec2& worldPoint) {
    if (!panel_) return;
    const zv::Vec2 point = panel_->convertToNodeSpace(worldPoint);
    const float x = sx(), y = sy(), base = baseScale();
    auto press = [&](zv::Node* button) {
        menu_sounds::play(menu_sounds::kTap);
        button->runAction(layout::squash(x, y, base, kSquashStep));
    };
    // Contact and rate lie on the same spot, but the hidden one has an empty box, so the order of
    // these two tests does not decide between them. Each branch returns, so one touch leads to one
    // action at most.
    if (pressable(contact_, point)) {
        press(contact_);
        CommanBridge::getInstance()->contactUs();
        return;
    }
    if (pressable(rate_, point)) {
        press(rate_);
        CommanBridge::getInstance()->giveRate();
        return;
    }
    if (pressable(close_, point)) {
        press(close_);
        CommanBridge::getInstance()->Remove_ReviewPopUP();
        return;
    }
    // Stars skip the test for running actions, so a new rating can be chosen while a button is
    // still squashing.
    for (int i = 1; i <= L::kStars; ++i) {
        const zv::Node* star = stars_[i - 1];
        if (!star || !star->isShown()) continue;
        const zv::Rect box = star->getBoundingBox();
        if (box.size.width > 0.f && box.size.height > 0.f && box.containsPoint(point)) {
            chooseRating(i);
            return;
        }
    }
}

// For example, 4 lights stars 1 to 4 and, as 4 >= kRateFrom, shows rate and hides contact; going
// back to 3 darkens the fourth star and swaps the buttons.
void RatePopup::chooseRating(int stars) {
    if (stars == rating_) return;
    for (int i = 1; i <= L::kStars; ++i)
        if (lit_[i - 1]) lit_[i - 1]->setVisible(i <= stars);
    rating_ = stars;
    // A squash still running would bring a button back that the new rating hides.
    contact_->stopAllActions();
    rate_->stopAllActions();
    const bool store = stars >= L::kRateFrom;
    // Set after the stop: a squash cut off halfway leaves an in-between scale, which these
    // absolute values replace.
    rate_->setScale(store ? 1.f : 0.f);
    contact_->setScale(store ? 0.f : 1.f);
}
