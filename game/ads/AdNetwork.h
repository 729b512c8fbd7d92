#pragma once
// Ad mediation: a banner over every screen, interstitials between menus and
// recipes, rewarded videos that unlock items, from AdMob and Unity (through the
// plug-in package) and AppLovin and StartApp (through the host). Each kind walks
// its stored order of networks until one has something to show. While a banner
// shows, every scene is squashed vertically to "AdScaleRatio" to make room.
//
// A process-wide layer, never added to a scene, created on first use. Main
// thread only; host callbacks reach it through HostCallbacks (posted there).

#include <cstdint>
#include <string>

#include "engine/scene/Layer.h"
#include "game/ads/AdPlugins.h"

class AdNetwork : public zv::Layer, public AdmobListener, public UnityAdsListener {
public:
    static AdNetwork* getInstance();
    // For tests: forgets the singleton so the next getInstance reads the store again.
    static void destroyInstance();
    // The ad plug-ins were set up and listen (loadAdPlugins ran): rewards can arrive.
    static bool pluginsListening();

    // Network names as stored in the orders.
    static constexpr const char* kAdmob = "ADMOB";
    static constexpr const char* kAppLovin = "APPLOVIN";
    static constexpr const char* kStartApp = "STARTAPP";
    static constexpr const char* kUnity = "UNITY";
    // Plug-in placements.
    static constexpr const char* kAdmobBanner = "home";
    static constexpr const char* kAdmobInterstitial = "gameover";
    static constexpr const char* kAdmobRewarded = "rewarded";
    static constexpr const char* kUnityInterstitial = "video";
    static constexpr const char* kUnityRewarded = "rewardedVideo";

    void initAdPlugins();
    void loadAdPlugins();

    void showBannerAds();
    void showFullAd();
    void showRewardAd();

    // Squashes the scenes to `ratio`; kind 1 = an AdMob banner, 2 = a host banner.
    void setViewScaleRatio(float ratio, int kind);
    // The running scene scales over 1 s to (1.0, "AdScaleRatio").
    void resetViewScale();

    // Host callbacks.
    void rewardAdSuccessCallback();
    void rewardAdFailedCallback();
    void failedToLoadBanner();
    void resetviewscale(float bannerHeightPixels);
    void resetviewscale1();

    // Plug-in callbacks.
    void onAdmobAdReceived(const std::string& placement) override;
    void onAdmobAdFailed(const std::string& placement) override;
    void onAdmobWillDismiss(const std::string& placement) override;
    void onAdmobDidDismiss(const std::string& placement) override;
    void onAdmobReward(const std::string& placement, const std::string& currency, double amount) override;
    void onUnityAdsFinish(const std::string& placement, UnityFinishState state) override;

    bool rewardShowing = false;
    int reviewCounter = 7;
    int64_t lastFullAdTime = 0;  // seconds
    uint64_t fullAdCursor = 0;
    uint64_t bannerCursor = 0;
    uint64_t rewardCursor = 0;
    int bannerShowing = 0;
    int rewardResult = 0;  // 0 pending, 1 reward earned, 2 no ad or not earned
    bool bannerRequested = false;
    bool listening = false;  // loadAdPlugins ran

    // Wall-clock seconds, as the interstitial spacing counts them.
    static int64_t nowSeconds();

private:
    AdNetwork();
    // False (with one log line) for a known network that config/host.ini does
    // not list as certified to serve apps for children; every walk skips it.
    static bool servesChildren(const std::string& name, const char* walk);
    void walkFullAd(int64_t now);
    void walkRewardAd();
    // The end of a rewarded walk with nothing shown: the message box and result 2.
    void noRewardToShow();
    void walkBanner();
    void showAdmobBanner();
    float bannerRatio(float heightPixels) const;
    void removeHostBanners();
};
