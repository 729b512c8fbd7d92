#include "game/ads/AdNetwork.h"

#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/services/Store.h"
#include "engine/services/System.h"
#include "game/core/Globals.h"
#include "game/core/StoreKeys.h"
#include "game/host/CommanBridge.h"
#include "game/host/HostActivity.h"

namespace {

AdNetwork* g_instance = nullptr;

constexpr int kDefaultShowCounter = 35;
constexpr int kReviewInsteadOfAd = 10;  // reviewCounter value that offers the rate popup
// A stored order longer than this is taken as damaged and cut short.
constexpr int kMaxOrderLength = 16;
// A banner never squashes the game below this.
constexpr float kMinScaleRatio = 0.5f;
constexpr float kRescaleSeconds = 1.0f;

// Reads one stored order, writing the default order when there is none.
std::vector<std::string> loadOrder(const char* counterKey, const char* entryFormat) {
    auto* store = zv::Store::getInstance();
    int counter = store->getIntegerForKey(counterKey);
    std::vector<std::string> order;
    if (counter < 1) {
        order = {AdNetwork::kAdmob, AdNetwork::kAppLovin, AdNetwork::kStartApp};
        store->setIntegerForKey(counterKey, static_cast<int>(order.size()));
        store->flush();
        for (size_t i = 0; i < order.size(); ++i) {
            store->setStringForKey(keyFor(entryFormat, i + 1), order[i]);
            store->flush();
        }
        return order;
    }
    if (counter > kMaxOrderLength) {
        zv::logAt(zv::LogLevel::Warn, "ads: %s is %d; only the first %d entries are used", counterKey,
                  counter, kMaxOrderLength);
        counter = kMaxOrderLength;
    }
    for (int i = 1; i <= counter; ++i) order.push_back(store->getStringForKey(keyFor(entryFormat, i)));
    return order;
}

AdmobPlugin& admob() { return AdPlugins::admobPlugin(); }
UnityAdsPlugin& unity() { return AdPlugins::unityPlugin(); }

}  // namespace

AdNetwork* AdNetwork::getInstance() {
    if (!g_instance) {
        g_instance = new AdNetwork();  // lives for the process, never in a scene
        g_instance->init();
    }
    return g_instance;
}

bool AdNetwork::pluginsListening() { return g_instance && g_instance->listening; }

void AdNetwork::destroyInstance() {
    if (!g_instance) return;
    zv::Director::getInstance()->getScheduler()->unscheduleAllForTarget(g_instance);
    g_instance->release();
    g_instance = nullptr;
}

int64_t AdNetwork::nowSeconds() { return zv::Clock::nowMillis() / 1000; }

AdNetwork::AdNetwork() {
    auto* store = zv::Store::getInstance();
    int counter = store->getIntegerForKey(Keys::AD_SHOW_COUNTER);
    if (counter < 1) {
        AD_SHOW_COUNTER = kDefaultShowCounter;
        store->setIntegerForKey(Keys::AD_SHOW_COUNTER, AD_SHOW_COUNTER);
        store->flush();
    } else {
        AD_SHOW_COUNTER = counter;
    }
    bannerAdSequence = loadOrder(Keys::bannerAdSequence_counter, Keys::bannerAdSequence_fmt);
    intertialAdSequence = loadOrder(Keys::intertialAdSequence_counter, Keys::intertialAdSequence_fmt);
    rewardAdSequence = loadOrder(Keys::rewardAdSequence_counter, Keys::rewardAdSequence_fmt);
    // The first interstitial may come at once.
    lastFullAdTime = nowSeconds() - AD_SHOW_COUNTER;
}

void AdNetwork::initAdPlugins() {
    // The push-notification service has nothing to do in this game beyond starting.
    zv::log("OneSignal: initialised (no notifications are sent)");
    // Every request of this game is child-directed (config/host.ini).
    admob().setRequestFlags(adRequestFlags());
    unity().setRequestFlags(adRequestFlags());
    admob().init();
    unity().init();
}

void AdNetwork::loadAdPlugins() {
    listening = true;
    admob().setListener(this);
    admob().preload(kAdmobInterstitial);
    admob().preload(kAdmobBanner);
    admob().preload(kAdmobRewarded);
    unity().setListener(this);
    showBannerAds();
}

// --- interstitials ------------------------------------------------------------------

void AdNetwork::showFullAd() {
    int64_t now = nowSeconds();
    if (now - lastFullAdTime < AD_SHOW_COUNTER) return;
    // Every moment that passes the time test counts, and the count is looked at
    // before it moves on: from 7 at launch the fourth moment offers the rate
    // popup, then every tenth (nine interstitials between two offers).
    if (reviewCounter == kReviewInsteadOfAd &&
        zv::Store::getInstance()->getIntegerForKey(Keys::isReviewCancle) == 0) {
        lastFullAdTime = now;
        reviewCounter = 1;
        CommanBridge::getInstance()->showReviewPopUp();
        return;
    }
    // A player who rated (or said no) goes round the same ten turns, so the
    // count never runs away.
    reviewCounter = reviewCounter >= kReviewInsteadOfAd ? 1 : reviewCounter + 1;
    fullAdCursor = 0;
    walkFullAd(now);
}

bool AdNetwork::servesChildren(const std::string& name, const char* walk) {
    const bool known = name == kAdmob || name == kAppLovin || name == kStartApp || name == kUnity;
    if (!known || adNetworkServesChildren(name)) return true;  // an unknown name is the walk's own business
    zv::logAt(zv::LogLevel::Info, "ads: %s is not certified for children; the %s walk skips it", name.c_str(), walk);
    return false;
}

void AdNetwork::walkFullAd(int64_t now) {
    const std::vector<std::string>& order = intertialAdSequence;
    while (fullAdCursor < order.size()) {
        const std::string& name = order[fullAdCursor++];
        if (!servesChildren(name, "interstitial")) continue;
        if (name == kAdmob) {
            if (admob().isAvailable(kAdmobInterstitial)) {
                lastFullAdTime = now;
                admob().show(kAdmobInterstitial);
                return;
            }
        } else if (name == kAppLovin) {
            if (Host::showApplovinFullAd()) {
                lastFullAdTime = now;
                return;
            }
        } else if (name == kStartApp) {
            if (Host::showStartAppFullAd()) {
                lastFullAdTime = now;
                return;
            }
        } else if (name == kUnity) {
            if (unity().isReady(kUnityInterstitial)) {
                lastFullAdTime = now;
                unity().show(kUnityInterstitial);
                return;
            }
        } else {
            zv::logAt(zv::LogLevel::Warn, "ads: unknown network \"%s\" ends the interstitial order",
                      name.c_str());
            return;
        }
    }
}

// --- rewarded videos ------------------------------------------------------------------

void AdNetwork::showRewardAd() {
    rewardShowing = false;
    rewardResult = 0;
    rewardCursor = 0;
    walkRewardAd();
}

void AdNetwork::noRewardToShow() {
    zv::System::showMessageBox("No Ads To Display", "Please Try After Sometime");
    rewardResult = 2;
}

void AdNetwork::walkRewardAd() {
    const std::vector<std::string>& order = rewardAdSequence;
    for (;;) {
        if (rewardCursor >= order.size()) {
            noRewardToShow();
            return;
        }
        rewardShowing = false;
        const std::string& name = order[rewardCursor++];
        if (!servesChildren(name, "rewarded")) continue;
        if (name == kAdmob) {
            if (admob().isAvailable(kAdmobRewarded)) {
                rewardShowing = true;
                admob().show(kAdmobRewarded);
                return;
            }
            admob().preload(kAdmobRewarded);
        } else if (name == kAppLovin) {
            if (Host::showApplovinRewardAd()) {
                rewardShowing = true;
                return;
            }
        } else if (name == kStartApp) {
            if (Host::showStartAppRewardAd()) {
                rewardShowing = true;
                return;
            }
        } else if (name == kUnity) {
            if (unity().isReady(kUnityRewarded)) {
                rewardShowing = true;
                unity().show(kUnityRewarded);
                return;
            }
        } else {
            // A damaged entry (an unknown or empty name) is skipped: a video
            // of a later network is still shown. Past the end the walk
            // answers as an empty order does.
            zv::logAt(zv::LogLevel::Warn, "ads: unknown network \"%s\" in the rewarded order is skipped",
                      name.c_str());
        }
    }
}

void AdNetwork::rewardAdSuccessCallback() {
    rewardShowing = false;
    rewardResult = 1;
}

void AdNetwork::rewardAdFailedCallback() {
    // Only a video of the walk still waiting for its outcome moves the walk on; a
    // late failure must not start ads (or a message) nobody asked for.
    if (rewardResult != 0 || rewardCursor == 0) return;
    walkRewardAd();
}

void AdNetwork::onAdmobReward(const std::string&, const std::string&, double) {
    rewardShowing = false;
    IS_Admob_Reward_Check = true;
    rewardResult = 1;
    admob().preload(kAdmobRewarded);
}

void AdNetwork::onAdmobWillDismiss(const std::string& placement) {
    if (placement != kAdmobRewarded) return;
    rewardShowing = false;
    if (IS_Admob_Reward_Check) {
        IS_Admob_Reward_Check = false;
        rewardResult = 1;
    } else if (rewardResult != 1) {
        // AdMob sends will- and did-dismiss for one video: the second one must
        // not take back the reward the first one confirmed.
        rewardResult = 2;
    }
    admob().preload(kAdmobRewarded);
}

void AdNetwork::onAdmobDidDismiss(const std::string& placement) { onAdmobWillDismiss(placement); }

void AdNetwork::onUnityAdsFinish(const std::string& placement, UnityFinishState) {
    if (placement != kUnityRewarded) return;
    rewardShowing = false;
    rewardResult = 1;
}

// --- banners -------------------------------------------------------------------------------

void AdNetwork::showBannerAds() {
    bannerShowing = 0;
    bannerCursor = 0;
    walkBanner();
}

void AdNetwork::walkBanner() {
    const std::vector<std::string>& order = bannerAdSequence;
    while (bannerCursor < order.size()) {
        const std::string& name = order[bannerCursor++];
        if (!servesChildren(name, "banner")) continue;
        if (name == kAdmob) {
            bool available = admob().isAvailable(kAdmobBanner);
            if (available) {
                showAdmobBanner();
                bannerShowing = 1;
            }
            bannerRequested = true;
            admob().preload(kAdmobBanner);
            if (available) return;
        } else if (name == kAppLovin) {
            Host::appLovinBannerLoad();
            return;
        } else if (name == kStartApp) {
            Host::startAppBannerLoad();
            return;
        } else {
            zv::logAt(zv::LogLevel::Warn, "ads: unknown network \"%s\" ends the banner order", name.c_str());
            return;
        }
    }
}

void AdNetwork::showAdmobBanner() {
    admob().show(kAdmobBanner);
    float ratio = bannerRatio(admob().bannerHeightInPixels(kAdmobBanner));
    removeHostBanners();
    setViewScaleRatio(ratio, 1);
}

void AdNetwork::removeHostBanners() {
    Host::startAppBannerUnLoad();
    Host::appLovinBannerUnLoad();
}

float AdNetwork::bannerRatio(float heightPixels) const {
    float screenHeight = CurscreenSize.height;
    if (!std::isfinite(heightPixels) || heightPixels < 0.f || !(screenHeight > 0.f)) return 1.0f;
    float ratio = 1.0f - heightPixels / screenHeight;
    return ratio < kMinScaleRatio ? kMinScaleRatio : ratio;
}

void AdNetwork::onAdmobAdReceived(const std::string& placement) {
    if (placement != kAdmobBanner || !bannerRequested) return;
    showAdmobBanner();
    bannerShowing = 0;
    bannerRequested = false;
}

void AdNetwork::onAdmobAdFailed(const std::string& placement) {
    if (placement != kAdmobBanner || !bannerRequested) return;
    bannerRequested = false;
    walkBanner();
}

void AdNetwork::failedToLoadBanner() { walkBanner(); }

// --- scene squashing ------------------------------------------------------------------------

void AdNetwork::setViewScaleRatio(float ratio, int kind) {
    if (!std::isfinite(ratio)) return;
    if (admob().isAvailable(kAdmobBanner) && kind == 2) {
        // An AdMob banner takes precedence: a host banner that shows is removed.
        if (ratio < 0.99f) removeHostBanners();
        return;
    }
    auto* store = zv::Store::getInstance();
    if (ratio != store->getFloatForKey(Keys::AdScaleRatio)) {
        store->setFloatForKey(Keys::AdScaleRatio, ratio);
        store->flush();
        resetViewScale();
    }
}

void AdNetwork::resetViewScale() {
    auto* scene = zv::Director::getInstance()->getRunningScene();
    if (!scene) return;
    float ratio = zv::Store::getInstance()->getFloatForKey(Keys::AdScaleRatio, 1.0f);
    scene->runAction(zv::ScaleTo::create(kRescaleSeconds, 1.0f, ratio));
}

void AdNetwork::resetviewscale(float bannerHeightPixels) {
    setViewScaleRatio(bannerRatio(bannerHeightPixels), 2);
}

void AdNetwork::resetviewscale1() {
    if (!admob().isAvailable(kAdmobBanner)) setViewScaleRatio(1.0f, 2);
}
