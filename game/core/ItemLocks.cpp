/*
 * Carries a locked item from the tap to the cleared lock. offer records the item and opens the
 * popup, handlePopupTouch closes it or schedules the video, and showRewardAd starts a poll that
 * ends in checkIsAdLoad. The pending item set at the start must survive until that poll ends,
 * because it supplies the key to clear and the badge to hide. The member popupOpen_ and the
 * process-wide isPoppupOpen change together, and the touch gate is shut while the popup opens or a
 * button reacts.
 */
#include "game/core/ItemLocks.h"

#include "engine/actions/Actions.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Store.h"
#include "game/ads/AdNetwork.h"
#include "game/core/Globals.h"
#include "engine/scene/Node.h"
#include "game/core/mechanics/Layout.h"

namespace {

constexpr const char* kClickSound = "Button_Click.mp3";

}  // namespace

std::string LockKeyScheme::keyFor(int group, int pending) const {
    // With kGlassStick, pending 0 plus offset 1 gives key number 1. keyForItem comes in from the
    // other side: item 1 becomes pending 0 and then number 1 again, so both name the same key.
    const int number = pending + keyOffset;
    // The leading :: is needed because this member hides the free functions of the same name.
    return grouped ? ::keyFor(format, group, number) : ::keyFor(format, number);
}

bool isItemLocked(const LockKeyScheme& scheme, int group, int item) {
    return zv::Store::getInstance()->getBoolForKey(scheme.keyForItem(group, item), false);
}

void LockFamily::addScrollView(zv::ScrollView* view) {
    if (view) scrollViews_.push_back(view);
}

void LockFamily::setPending(const LockKeyScheme& scheme, int group, int pending, zv::Node* badge) {
    // Only the address is kept, so the scheme must live until the pending item is cleared or
    // replaced; the constants in lock_schemes do.
    scheme_ = &scheme;
    group_ = group;
    pending_ = pending;
    badge_ = badge;
}

void LockFamily::offer(const LockKeyScheme& scheme, int group, int pending, zv::Node* badge) {
    setPending(scheme, group, pending, badge);
    Video_Popup_Create();
}

std::string LockFamily::pendingKey() const {
    return scheme_ ? scheme_->keyFor(group_, pending_) : std::string();
}

void LockFamily::clearPending() {
    scheme_ = nullptr;
    group_ = 0;
    pending_ = 0;
    badge_ = nullptr;
}

void LockFamily::setScrollTouches(bool enabled) {
    for (zv::ScrollView* view : scrollViews_) view->setTouchEnabled(enabled);
}

// With a base scale of 1 the button goes to (0.9, 1), then (1, 0.9), then back to 1. Stopping
// earlier actions first keeps a second press from running two scalings against each other.
void LockFamily::squash(zv::Sprite* button) {
    const float b = layout::baseScale();
    button->stopAllActions();
    button->runAction(zv::Sequence::create(zv::ScaleTo::create(0.1f, 0.9f * b, b),
                                           zv::ScaleTo::create(0.1f, b, 0.9f * b),
                                           zv::ScaleTo::create(0.1f, b), nullptr));
}

void LockFamily::Video_Popup_Create() {
    using L = VideoPopupLayout;
    const float b = layout::baseScale();

    isPoppupOpen = true;
    popupOpen_ = true;

    // Each opening replaces the popup of the one before.
    if (popupLayer_) {
        // The three sprites are children of this layer, so their pointers are dropped together
        // with it.
        popupLayer_->removeFromParent();
        popupLayer_ = nullptr;
        panel_ = closeButton_ = watchButton_ = nullptr;
    }
    setScrollTouches(false);

    auto* dimmer = zv::LayerColor::create(zv::Color4B(0, 0, 0, L::kDimmerAlpha));
    if (dimmer) {
        dimmer->setPosition(0.f, 0.f);
        dimmer->setScale(b * BackgroundScale);
        dimmer->setName("Video_Dimmer");
        owner_.addChild(dimmer, L::kZ);
    }
    dimmer_ = dimmer;

    popupLayer_ = zv::Layer::create();
    if (popupLayer_) {
        popupLayer_->setName("Video_Popup");
        popupLayer_->setPosition(GameLayerPositionX, GameLayerPositionY);
        popupLayer_->setScale(0.f);
        owner_.addChild(popupLayer_, L::kZ);

        panel_ = zv::Sprite::create("Video_Penal.png");
        closeButton_ = zv::Sprite::create("Watch_Close_Btn.png");
        watchButton_ = zv::Sprite::create("Watch_Now_Btn.png");
        const struct {
            zv::Sprite* sprite;
            float x, y;
        } parts[] = {{panel_, L::kPanelX, L::kPanelY},
                     {closeButton_, L::kCloseX, L::kCloseY},
                     {watchButton_, L::kWatchX, L::kWatchY}};
        for (const auto& part : parts) {
            if (!part.sprite) continue;
            part.sprite->setPosition(part.x, part.y);
            part.sprite->setScale(b);
            popupLayer_->addChild(part.sprite);
        }
        popupLayer_->runAction(
            zv::EaseElasticInOut::create(zv::ScaleTo::create(L::kOpenSeconds, b), L::kOpenPeriod));
    }

    // The gate stays shut for 0.5 s while the layer needs 0.2 s to grow, so the buttons have their
    // full size before it opens again.
    gate_.set_touch_off();
    gate_.scheduleTouchOn(L::kGateAfterOpen);
}

bool LockFamily::handlePopupTouch(const zv::Vec2& worldPoint) {
    using L = VideoPopupLayout;
    // A closed popup keeps its layer at scale 0 until the next opening, so the layer pointer alone
    // doesn't tell whether the popup is open; the flag does.
    if (!popupOpen_ || !popupLayer_) return false;
    // The buttons' boxes are in the popup layer's space, so the touch has to be brought there
    // before the tests.
    const zv::Vec2 p = popupLayer_->convertToNodeSpace(worldPoint);
    const float b = layout::baseScale();

    if (closeButton_ && closeButton_->getBoundingBox().containsPoint(p)) {
        gate_.set_touch_off();
        gate_.scheduleTouchOn(L::kGateAfterButton);
        zv::AudioEngine::getInstance()->playEffect(kClickSound);
        squash(closeButton_);
        popupOpen_ = false;
        isPoppupOpen = false;
        setScrollTouches(true);
        // An opening animation still running would scale the layer up again after it is hidden.
        popupLayer_->stopAllActions();
        popupLayer_->setScale(0.f);
        if (dimmer_) {
            dimmer_->removeFromParent();
            dimmer_ = nullptr;
        }
        // The item stays locked.
        return true;
    }

    if (watchButton_ && watchButton_->getBoundingBox().containsPoint(p)) {
        gate_.set_touch_off();
        gate_.scheduleTouchOn(L::kGateAfterButton);
        zv::AudioEngine::getInstance()->playEffect(kClickSound);
        squash(watchButton_);
        setScrollTouches(true);
        // Ends an unfinished opening, so that the shrink starts from the full size.
        popupLayer_->stopAllActions();
        popupLayer_->setScale(b);
        popupLayer_->runAction(zv::Sequence::create(zv::DelayTime::create(L::kShrinkDelay),
                                                    zv::ScaleTo::create(L::kShrinkSeconds, 0.f),
                                                    nullptr));
        if (dimmer_) {
            dimmer_->runAction(zv::Sequence::create(zv::DelayTime::create(L::kDimmerLinger),
                                                    zv::RemoveSelf::create(), nullptr));
            // The node removes itself after 0.7 s. The pointer is given up now so that nothing
            // reaches for it afterwards.
            dimmer_ = nullptr;
        }
        // The popup counts as open for another 0.5 s, until this call drops both flags and asks
        // for the video. Capturing this relies on the family living inside the owner it is
        // scheduled on.
        owner_.scheduleOnce(
            [this](float) {
                popupOpen_ = false;
                isPoppupOpen = false;
                showRewardAd();
            },
            L::kWatchDelay, "showRewardAd");
        return true;
    }
    return false;
}

void LockFamily::showRewardAd() {
    // Opens the gate at once, ahead of the 1 s opening that the watch button scheduled.
    gate_.set_touch_on();
    AdNetwork::getInstance()->showRewardAd();
    // Removing an earlier poll of this name first leaves a single one running; the interval 0
    // makes it run every frame.
    owner_.unschedule("checkIsAdLoad");
    owner_.schedule([this](float) { checkIsAdLoad(); }, 0.f, "checkIsAdLoad");
}

void LockFamily::checkIsAdLoad() {
    const int result = AdNetwork::getInstance()->rewardResult;
    if (result != 1 && result != 2) return;  // still pending

    zv::Store* store = zv::Store::getInstance();
    // 1 means the reward was earned, and 2 ends the wait with the item still locked. Without a
    // pending item there is no key to clear, so the store's lock keys stay untouched.
    if (result == 1 && scheme_) {
        store->setBoolForKey(pendingKey(), false);
        store->flush();
        if (badge_) badge_->setVisible(false);
    }
    // Has to follow the unlocking, since it forgets the scheme, number and badge used there.
    clearPending();
    store->setIntegerForKey(REWARD_AD, 0);
    store->flush();
    owner_.unschedule("checkIsAdLoad");
}

void LockFamily::onSceneExit() {
    // The global flag is lowered only if this family raised it. The nodes are left alone.
    if (popupOpen_) {
        popupOpen_ = false;
        isPoppupOpen = false;
    }
}
