#pragma once
// The host activity as the game sees it: the static methods it offers. On the
// phone they are Java methods reached through JNI (game/host/jni/); on the
// desktop and headless hosts a simulation stands in (SimulatedHost). Game code
// never calls an implementation directly: it goes through Host (below), which
// records every call for the automation dump and falls back to "nothing
// happens" (false for a question) when no host is installed.
//
// The host answers later through the native callbacks in HostCallbacks.h.

#include <memory>
#include <string>
#include <vector>

#include "game/host/AdRequestFlags.h"

class HostActivity {
public:
    virtual ~HostActivity() = default;

    // The host's own exit confirmation (back key on the main menu).
    virtual void showExitPop() = 0;
    // A transient progress indicator.
    virtual void showLoadingBar() = 0;
    // The share sheet for the picture at `path`; saveShareCallback follows when done.
    virtual void sharePhoto(const std::string& path) = 0;
    // True when the device is online.
    virtual bool isConnected() = 0;
    // Tell the player there is no network.
    virtual void showNetworkErrorMessage() = 0;

    // Host banners: the height arrives through resetviewscale, a failure
    // through failedToLoadBanner; unloading one that shows calls resetviewscale1.
    virtual void startAppBannerLoad() = 0;
    virtual void startAppBannerUnLoad() = 0;
    virtual void appLovinBannerLoad() = 0;
    virtual void appLovinBannerUnLoad() = 0;

    // True when an interstitial of that network was shown.
    virtual bool showStartAppFullAd() = 0;
    virtual bool showApplovinFullAd() = 0;
    // True when a rewarded video started; the outcome arrives through
    // rewardAdSuccessCallback or rewardAdFailedCallback.
    virtual bool showStartAppRewardAd() = 0;
    virtual bool showApplovinRewardAd() = 0;

    // The audience of the ad request that follows (Host calls it right before
    // every banner load, interstitial and rewarded video). A host without it
    // ignores it.
    virtual void setAdRequestFlags(const AdRequestFlags&) {}
};

// One entry of the host list of the automation dump: a call into the host or a
// callback out of it, at virtual time t.
struct HostRecord {
    double t = 0;
    std::string call;
    std::vector<std::string> args;
    std::string result;  // a question's answer ("true"/"false"); empty otherwise
};

// The one door to the host. Static, main thread only (callbacks are posted to it).
class Host {
public:
    // Installs the host implementation (replacing any previous one); null removes it.
    static void install(std::unique_ptr<HostActivity> host);
    static HostActivity* installed();

    static void showExitPop();
    static void showLoadingBar();
    static void sharePhoto(const std::string& path);
    // Opens an http(s) or mailto URL through the system (zv::System::openURL);
    // recorded as "openURL" with the URL and whether it opened.
    static bool openURL(const std::string& url);
    static bool isConnected();
    static void showNetworkErrorMessage();
    static void startAppBannerLoad();
    static void startAppBannerUnLoad();
    static void appLovinBannerLoad();
    static void appLovinBannerUnLoad();
    static bool showStartAppFullAd();
    static bool showApplovinFullAd();
    static bool showStartAppRewardAd();
    static bool showApplovinRewardAd();

    // The record of calls and callbacks since start (or the last clearRecords): the
    // most recent kRecordWindow of them; droppedRecords() counts the older ones let go.
    static constexpr size_t kRecordWindow = 2000;
    static void record(const std::string& call, std::vector<std::string> args = {},
                       std::string result = {});
    static std::vector<HostRecord> records();
    static unsigned long long droppedRecords();
    static void clearRecords();
};
