/*
 * Carries the game's requests to the host and puts the parental gate in front of those that leave
 * the game. A link request asks the gate with a callback; once that runs, it takes the pass for
 * the same place and only then opens the URL. A rating or mail that opened ends in reviewDone,
 * which closes the popup and stores the setting that keeps showReviewPopUp from offering it again.
 */
#include "game/host/CommanBridge.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Transition.h"
#include "engine/scene/Scene.h"
#include "engine/services/Store.h"
#include "game/ads/AdNetwork.h"
#include "game/core/Globals.h"
#include "game/core/StoreKeys.h"
#include "game/core/gate/ParentalGate.h"
#include "game/host/HostActivity.h"
#include "game/host/HostSettings.h"

namespace {

constexpr float kReviewFlagDelay = 0.3f;

// Percent-encodes everything but the unreserved characters (and '@' in an address).
std::string percentEncode(const std::string& text, bool keepAt) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned, so one above 127 still gives an index from 0 to 15 in the
    // table below.
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.' || c == '_' || c == '~' || (keepAt && c == '@');
        if (keep) {
            out += static_cast<char>(c);
        } else {
            // A space is byte 0x20: the high half gives '2', the low half '0', and "%20" is
            // written.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

CommanBridge* CommanBridge::getInstance() {
    static CommanBridge* instance = [] {
        auto* bridge = new CommanBridge();  // lives for the process, never in a scene
        bridge->init();
        return bridge;
    }();
    return instance;
}

void CommanBridge::initAdPlugins() { AdNetwork::getInstance()->initAdPlugins(); }

void CommanBridge::loadAdPlugins() { AdNetwork::getInstance()->loadAdPlugins(); }

void CommanBridge::showExitDialog() { Host::showExitPop(); }

void CommanBridge::showLoadingBar() { Host::showLoadingBar(); }

void CommanBridge::openShareSheet(const char* path, GatePlace place) {
    if (!path || !*path) {
        zv::logAt(zv::LogLevel::Warn, "share: no picture path given; nothing shared");
        return;
    }
    // The path is checked first, so a call without a picture returns before the gate's pass is
    // asked for.
    if (!ParentalGate::takePass(place)) return;
    Host::sharePhoto(path);
}

bool CommanBridge::isInternetConnected() { return Host::isConnected(); }

bool CommanBridge::openOutside(GatePlace place, const std::string& url) {
    if (!ParentalGate::takePass(place)) return false;
    return Host::openURL(url);
}

void CommanBridge::showMoreApps() {
    if (!isInternetConnected()) {
        Host::showNetworkErrorMessage();
        return;
    }
    ParentalGate::ask(GatePlace::MoreGames, [] {
        getInstance()->openOutside(GatePlace::MoreGames, host_settings::kDeveloperPage);
    });
}

void CommanBridge::openWebLink(const std::string& url) {
    // The callback holds its own copy of the URL, so it doesn't depend on the caller's string
    // still existing when the gate calls it.
    ParentalGate::ask(GatePlace::WebLink, [url] { getInstance()->openOutside(GatePlace::WebLink, url); });
}

std::string CommanBridge::contactMailURL() {
    std::string subject = std::string(host_settings::kDisplayName) + " Review ";
    // Only the address keeps its '@'. In the subject an '&' would become "%26", so a display name
    // can't start a new mail field.
    return "mailto:" + percentEncode(host_settings::kSupportEmail, true) +
           "?cc=&subject=" + percentEncode(subject, false) +
           "&body=" + percentEncode("Write us your valuable review", false);
}

void CommanBridge::giveRate() {
    ParentalGate::ask(GatePlace::Rate, [] { getInstance()->giveRatePassed(); });
}

void CommanBridge::giveRatePassed() {
    // When the pass is refused or the page doesn't open, the popup stays and the review remains
    // open.
    if (openOutside(GatePlace::Rate, host_settings::kStorePage)) reviewDone();
}

void CommanBridge::contactUs() {
    ParentalGate::ask(GatePlace::Contact, [] { getInstance()->contactUsPassed(); });
}

void CommanBridge::contactUsPassed() {
    // One passed gate covers the mail and its fall-back to the store page.
    if (!ParentalGate::takePass(GatePlace::Contact)) return;
    // The store page is tried only if the mail URL fails, and either success counts as the review.
    if (Host::openURL(contactMailURL()) || Host::openURL(host_settings::kStorePage)) reviewDone();
}

void CommanBridge::Remove_ReviewPopUP() {
    // The flag outlives the popup a little, so the tap that closed it does not
    // reach the screen below.
    zv::Director::getInstance()->getScheduler()->scheduleOnce(
        [](float) { isReviewRunning = false; }, this, kReviewFlagDelay, false, "Remove_ReviewPopUP");
    // The popup goes now, while the timer is tied to the bridge, which outlives it, so the flag is
    // still cleared.
    removeRatePopup();
}

void CommanBridge::reviewDone() {
    Remove_ReviewPopUP();
    auto* store = zv::Store::getInstance();
    // Any value but 0 makes showReviewPopUp return at once.
    store->setIntegerForKey(Keys::isReviewCancle, 1);
    store->flush();
}

void CommanBridge::removeRatePopup() {
    if (auto* scene = zv::Director::getInstance()->getRunningScene())
        scene->removeChildByName(kRatePopupName, true);
}

void CommanBridge::showReviewPopUp() {
    if (zv::Store::getInstance()->getIntegerForKey(Keys::isReviewCancle, 0) != 0) return;
    if (!isInternetConnected()) return;
    zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
    // During a fade the running scene is the fade itself, which goes away at
    // its end: the popup belongs on the scene that is arriving.
    if (auto* fade = dynamic_cast<zv::TransitionScene*>(scene)) scene = fade->getInScene();
    if (!scene || !makeReviewPopup_) return;
    // One popup at a time: a second offer while one is up changes nothing.
    if (scene->getChildByName(kRatePopupName)) return;
    zv::Layer* popup = makeReviewPopup_();
    if (!popup) return;
    // The name is what the duplicate check above and removeRatePopup search for; without it popups
    // could stack and not be removed.
    popup->setName(kRatePopupName);
    scene->addChild(popup, kRatePopupZ);
}
