#pragma once
// The ad plug-in package as AdNetwork uses it: AdMob (placements "home" banner,
// "gameover" interstitial, "rewarded" video) and Unity Ads ("video",
// "rewardedVideo"), each with a listener. On the desktop and headless hosts the
// simulated plug-ins (SimulatedAdPlugins.h) answer according to --ads.

#include <memory>
#include <string>

#include "game/host/AdRequestFlags.h"

// What AdMob reports to its listener.
class AdmobListener {
public:
    virtual ~AdmobListener() = default;
    virtual void onAdmobAdReceived(const std::string& placement) = 0;
    virtual void onAdmobAdFailed(const std::string& placement) = 0;
    virtual void onAdmobWillDismiss(const std::string& placement) = 0;
    virtual void onAdmobDidDismiss(const std::string& placement) = 0;
    virtual void onAdmobReward(const std::string& placement, const std::string& currency, double amount) = 0;
};

enum class UnityFinishState { Completed, Skipped, Error };

class UnityAdsListener {
public:
    virtual ~UnityAdsListener() = default;
    virtual void onUnityAdsFinish(const std::string& placement, UnityFinishState state) = 0;
};

class AdmobPlugin {
public:
    virtual ~AdmobPlugin() = default;
    virtual void init() = 0;
    // The audience every request of this plug-in declares (given before init).
    virtual void setRequestFlags(const AdRequestFlags&) {}
    virtual void setListener(AdmobListener* listener) = 0;
    virtual bool isAvailable(const std::string& placement) = 0;
    virtual void show(const std::string& placement) = 0;
    virtual void preload(const std::string& placement) = 0;
    virtual void hide(const std::string& placement) = 0;
    // The banner's height in screen pixels (0 when none).
    virtual float bannerHeightInPixels(const std::string& placement) = 0;
};

class UnityAdsPlugin {
public:
    virtual ~UnityAdsPlugin() = default;
    virtual void init() = 0;
    virtual void setRequestFlags(const AdRequestFlags&) {}
    virtual void setListener(UnityAdsListener* listener) = 0;
    virtual bool isReady(const std::string& placement) = 0;
    virtual void show(const std::string& placement) = 0;
};

// The package: both plug-ins together, installed once by the host.
struct AdPlugins {
    std::unique_ptr<AdmobPlugin> admob;
    std::unique_ptr<UnityAdsPlugin> unity;

    // Installs the package AdNetwork uses; null members fall back to plug-ins
    // that never have an ad.
    static void install(AdPlugins plugins);
    static AdmobPlugin& admobPlugin();
    static UnityAdsPlugin& unityPlugin();
};
