/*
 * Runs a four-button menu that folds and unfolds over a scene, and handles the scene's back key.
 * Taps arrive in settingAction(), which turns the sender's tag into a button number and starts the
 * fold, the way out, the sound switch or the share. Sharing is a chain: shareScreenshot() asks the
 * gate, captureForShare() hides the panel and takes the picture, afterCaptured() passes it on and
 * puts the screen back. Shared flags guard these paths: isPoppupOpen blocks taps and the back key,
 * isShareRunning a second share, leaving_ a second scene change.
 */
#include "game/menus/SettingPanel.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Store.h"
#include "game/core/Globals.h"
#include "game/core/StoreKeys.h"
#include "game/core/gate/ParentalGate.h"
#include "game/host/CommanBridge.h"
#include "game/menus/Loading_Screen.h"
#include "game/menus/MenuCommon.h"

using namespace layout;
using namespace menu_layout;

namespace {
// Every delayed enablePanel() uses this one key, so the single unschedule in fold() covers a delay
// started by any button.
constexpr const char* kEnablePanel = "enablePanel";
constexpr const char* kEnableButtonOne = "enableSettingButton";
constexpr const char* kNavigationLevel = "navigationLevel";
constexpr const char* kLevelButtonEffect = "level_btn_effect";
constexpr int kPulseTag = 0x5e77;

// The banner squash the store asks for, or 0 when there is none to restore.
float bannerSquash() {
    // A missing key reads as 1, which counts as no squash: a stored 0.9 returns 0.9, while 1, 0 or
    // a negative value returns 0.
    const float ratio = zv::Store::getInstance()->getFloatForKey(Keys::AdScaleRatio, 1.f);
    return (ratio > 0.f && ratio < 1.f) ? ratio : 0.f;
}
}  // namespace

SettingPanel* SettingPanel::create() { return zv::createAutoreleased<SettingPanel>(); }

zv::Vec2 SettingPanel::placeInScene() {
    return zv::Vec2(Layout::kX * sx(), Layout::kY * ry() + LongdeviceScaleYDiff);
}

SettingPanel* SettingPanel::addTo(zv::Node* sceneLayer) {
    if (!sceneLayer) return nullptr;
    SettingPanel* panel = create();
    if (!panel) return nullptr;
    panel->setPosition(placeInScene());
    sceneLayer->addChild(panel, Layout::kZ);
    return panel;
}

bool SettingPanel::init() {
    if (!zv::Layer::init()) return false;

    // A rate popup left over from an earlier scene no longer holds the back key.
    isReviewRunning = false;

    auto* keys = zv::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](zv::KeyCode key, zv::Event*) {
        if (key == zv::KeyCode::KEY_BACK) onBackKey();
    };
    // The listener is registered against this node, so the panel has to be in the running scene to
    // get the back key.
    zv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    menu_ = zv::Menu::create();
    if (!menu_) return false;
    menu_->setPosition(zv::Vec2::ZERO);
    addChild(menu_);

    const float base = baseScale();
    // Buttons count from 1, as in their pictures and tags, while the array counts from 0: button i
    // lives in buttons_[i - 1].
    for (int i = 1; i <= Layout::kButtons; ++i) {
        std::string picture = zv::format(Layout::kButtonFormat, i);
        // The format already gives the sound-on picture for button 3; this line matters when the
        // music is off as the scene opens.
        if (i == 3) picture = isMusicOn ? Layout::kSoundOn : Layout::kSoundOff;
        zv::MenuItemImage* b =
            zv::MenuItemImage::create(picture, picture, [this](zv::Ref* sender) { settingAction(sender); });
        if (!b) return false;
        b->setTag(Layout::kTagBase + i);
        // All four start stacked on one spot, which is also where fold() brings them back to.
        b->setPosition(buttonHome());
        b->setScale(base);
        if (i > 1) {
            b->setVisible(false);
            b->setEnabled(false);
        }
        // Button 1 on top: the others slide out from under it.
        menu_->addChild(b, Layout::kButtons - i);
        buttons_[i - 1] = b;
    }
    open_ = 0;
    return true;
}

zv::Vec2 SettingPanel::buttonHome() const { return zv::Vec2(Layout::kButtonX * sx(), Layout::kButtonY * sy()); }

void SettingPanel::enablePanel() {
    // Starts at 2 because button 1 must stay usable while folded; it has its own lock in
    // settingAction().
    for (int i = 2; i <= Layout::kButtons; ++i)
        if (buttons_[i - 1]) buttons_[i - 1]->setEnabled(true);
}

void SettingPanel::disablePanel() {
    for (int i = 2; i <= Layout::kButtons; ++i)
        if (buttons_[i - 1]) buttons_[i - 1]->setEnabled(false);
}

void SettingPanel::jellyEffect(zv::Node* button) {
    if (!button) return;
    button->runAction(layout::squash(sx(), sy(), baseScale(), Timing::kSquashStep));
}

void SettingPanel::unfold() {
    menu_sounds::play(menu_sounds::kTap);
    // The flag flips before the slide starts, so it tells where the buttons are heading, not
    // whether they have arrived.
    open_ = 1;
    disablePanel();
    scheduleOnce([this](float) { enablePanel(); }, Timing::kEnableAfterUnfold, kEnablePanel);
    // Each button slides from under button 1 to its own slot; measured from
    // button 1 so a fold still under way cannot shift the row.
    const zv::Vec2 home = buttons_[0] ? buttons_[0]->getPosition() : buttonHome();
    for (int i = 2; i <= Layout::kButtons; ++i) {
        zv::MenuItemImage* b = buttons_[i - 1];
        if (!b) continue;
        // Ends a fold still running, whose closing Hide would otherwise make the button vanish
        // after it was shown again. A squash or pulse cut short here can leave an odd scale, hence
        // the reset on the next line.
        b->stopAllActions();
        b->setScale(baseScale());
        b->setVisible(true);
        const float step = static_cast<float>(i - 1);
        // With a width of 100 and sx() of 1, buttons 2, 3 and 4 stop 100, 200 and 300 right of
        // button 1, after 0.1, 0.2 and 0.3 s. All are in place before the enabling at 0.5 s.
        const zv::Vec2 slot(home.x + step * b->getContentSize().width * sx(), home.y);
        b->runAction(zv::MoveTo::create(Timing::kUnfoldStep * step, slot));
    }
}

void SettingPanel::fold() {
    open_ = 0;
    disablePanel();
    // An enabling still pending from a tap must not wake the folded buttons.
    unschedule(kEnablePanel);
    const zv::Vec2 home = buttons_[0] ? buttons_[0]->getPosition() : buttonHome();
    for (int i = 2; i <= Layout::kButtons; ++i) {
        zv::MenuItemImage* b = buttons_[i - 1];
        if (!b) continue;
        b->stopAllActions();
        b->setScale(baseScale());
        const float step = static_cast<float>(i - 1);
        // Hidden only at the end of the slide, so the button is seen going back under button 1. It
        // stays disabled until a later unfold enables it.
        b->runAction(zv::Sequence::create(zv::MoveTo::create(Timing::kUnfoldStep * step, home), zv::Hide::create()));
    }
}

void SettingPanel::settingAction(zv::Ref* sender) {
    if (isPoppupOpen) return;
    auto* node = dynamic_cast<zv::Node*>(sender);
    if (!node) return;
    // Undoes the tag set in init(): 103 gives 3, the sound button. A sender with a foreign tag
    // falls through to default and does nothing.
    switch (node->getTag() - Layout::kTagBase) {
        case 1: {
            menu_sounds::play(menu_sounds::kTap);
            zv::MenuItemImage* one = buttons_[0];
            one->setEnabled(false);
            // The 1 s lock outlasts both the longest slide (0.3 s) and the enabling after an
            // unfold (0.5 s), so taps on button 1 cannot overlap two folds. penal_open() does not
            // pass through this lock.
            scheduleOnce([one](float) { one->setEnabled(true); }, Timing::kButtonOneLock, kEnableButtonOne);
            jellyEffect(one);
            if (open_ == 0) unfold();
            else fold();
            break;
        }
        case 2:
            menu_sounds::play(menu_sounds::kTap);
            disablePanel();
            scheduleOnce([this](float) { enablePanel(); }, Timing::kEnableAfterTap, kEnablePanel);
            jellyEffect(buttons_[1]);
            // The wait lets the squash be seen. The buttons wake at 0.3 s, before this fires at
            // 0.5 s, so another tap can ask again; leaving_ lets one scene change through.
            scheduleOnce([this](float) { navigationLevel(); }, Timing::kNavigationDelay, kNavigationLevel);
            break;
        case 3:
            toggleSound();
            break;
        case 4:
            shareScreenshot();
            break;
        default:
            break;
    }
}

void SettingPanel::toggleSound() {
    zv::MenuItemImage* b = buttons_[2];
    jellyEffect(b);
    // Music and effects switch together, decided by the music flag alone. The tap is played before
    // the statuses go to 0; switching on plays none.
    if (isMusicOn) {
        menu_sounds::play(menu_sounds::kTap);
        b->setNormalImage(Layout::kSoundOff);
        b->setSelectedImage(Layout::kSoundOff);
        menu_sounds::setMusicStatus(0);
        menu_sounds::setSoundStatus(0);
    } else {
        b->setNormalImage(Layout::kSoundOn);
        b->setSelectedImage(Layout::kSoundOn);
        menu_sounds::setMusicStatus(1);
        menu_sounds::setSoundStatus(1);
    }
    disablePanel();
    scheduleOnce([this](float) { enablePanel(); }, Timing::kEnableAfterTap, kEnablePanel);
}

void SettingPanel::shareScreenshot() {
    // One share at a time; the host's share-done callback clears the flag.
    if (isShareRunning) return;
    menu_sounds::play(menu_sounds::kTap);
    jellyEffect(buttons_[3]);
    disablePanel();
    scheduleOnce([this](float) { enablePanel(); }, Timing::kEnableAfterTap, kEnablePanel);
    // Not even the picture is taken before a grown-up says yes.
    zv::RefPtr<SettingPanel> self(this);
    // The captured reference keeps the panel alive while the question is up, and the parent check
    // drops a yes that comes after the panel has left its scene.
    ParentalGate::ask(GatePlace::ShareScreenshot, [self] {
        if (self->getParent()) self->captureForShare();
    });
}

void SettingPanel::captureForShare() {
    // Asked again because the flag is set only below, not at the tap, so another share may have
    // begun while the gate was waiting.
    if (isShareRunning) return;
    CommanBridge::getInstance()->showLoadingBar();
    // The picture shows the scene, not the panel, at its full height.
    setVisible(false);
    // Must come before the capture is requested; restoreAfterCapture() puts back the banner's
    // squash.
    if (zv::Scene* scene = zv::Director::getInstance()->getRunningScene()) scene->setScaleY(1.f);
    isShareRunning = true;
    zv::RefPtr<SettingPanel> self(this);
    zv::captureScreen([self](bool succeeded, const std::string& path) { self->afterCaptured(succeeded, path); },
                      kCaptureFile);
}

void SettingPanel::restoreAfterCapture() {
    // A ratio of 0 means no squash is stored, and the scene then keeps the full height set for the
    // capture.
    if (const float ratio = bannerSquash(); ratio > 0.f) {
        if (zv::Scene* scene = zv::Director::getInstance()->getRunningScene()) scene->setScaleY(ratio);
    }
    setVisible(true);
}

void SettingPanel::afterCaptured(bool succeeded, const std::string& path) {
    if (succeeded) {
        // The flag stays set on this path, since the share sheet is now open and the host reports
        // its end.
        CommanBridge::getInstance()->openShareSheet(path.c_str());
    } else {
        // Nothing to share: no share-done callback will come, so the flag is
        // cleared here and the player may simply try again.
        ZV_LOG_WARN("screenshot for sharing could not be saved (%s)", zv::FileUtils::shownPath(path).c_str());
        isShareRunning = false;
    }
    restoreAfterCapture();
}

void SettingPanel::navigationLevel() {
    if (leaving_) return;
    leaving_ = true;
    zv::Director::getInstance()->replaceScene(Loading_Screen::createScene());
}

void SettingPanel::onBackKey() {
    // The order decides who gets the key: an open popup swallows it, then a rate popup is closed,
    // and only then is the scene left.
    if (isPoppupOpen) return;
    if (isReviewRunning) {
        CommanBridge::getInstance()->Remove_ReviewPopUP();
        return;
    }
    if (leaving_) return;
    leaving_ = true;
    // Drops a scene change still waiting from button 2, as this one takes its place.
    unschedule(kNavigationLevel);
    zv::Director::getInstance()->replaceScene(Loading_Screen::createScene(), Timing::kBackFade);
}

void SettingPanel::penal_open() {
    if (open_ == 0) {
        unfold();
        // Waits until button 2 has slid out and been enabled; an already open panel needs only 0.1
        // s.
        scheduleOnce([this](float) { level_btn_effect(); }, Timing::kPulseAfterOpen, kLevelButtonEffect);
    } else {
        menu_sounds::play(menu_sounds::kTap);
        scheduleOnce([this](float) { level_btn_effect(); }, Timing::kPulseWhenOpen, kLevelButtonEffect);
    }
}

void SettingPanel::level_btn_effect() {
    zv::MenuItemImage* b = buttons_[1];
    // Stopping by tag leaves the button's other actions, such as its slide, running.
    if (!b) return;
    // One pulse at a time, however often the panel is opened from outside.
    b->stopActionByTag(kPulseTag);
    // Both targets are absolute, so a pulse restarted midway does not drift: with a base of 1 the
    // scale goes to 0.9 and back to 1, 0.3 s each way.
    const float base = baseScale();
    zv::Action* pulse = zv::RepeatForever::create(zv::Sequence::create(
        zv::ScaleTo::create(Timing::kPulseHalf, Timing::kPulseScale * base), zv::ScaleTo::create(Timing::kPulseHalf, base)));
    if (!pulse) return;
    pulse->setTag(kPulseTag);
    b->runAction(pulse);
}
