#pragma once
// The host activity of the desktop and headless hosts: every host method with
// its phone meaning, the two host ad networks simulated by fill mode, and the
// visible test ads (a card over the screen, a bar for a banner) shared with the
// simulated ad plug-ins. Every call and callback lands in the host record.
//
//   fill  an ad is there: interstitials and rewarded videos show the test card
//         for a few seconds (a rewarded one then reports the reward); banners
//         show the test bar and report their height
//   none  nothing to show
//   fail  a rewarded video starts and then fails; a banner fails to load

#include <functional>
#include <string>

#include "game/host/HostActivity.h"

enum class SimulatedFill { Fill, None, Fail };

const char* simulatedFillName(SimulatedFill fill);

struct SimulatedHostConfig {
    SimulatedFill admob = SimulatedFill::Fill;
    SimulatedFill unity = SimulatedFill::Fill;
    SimulatedFill applovin = SimulatedFill::Fill;
    SimulatedFill startapp = SimulatedFill::Fill;
    bool offline = false;
    // Where shared pictures are copied; empty: "<writable folder>/shared".
    std::string sharedDir;
};

// The test ads on screen. They follow the running scene (re-attached after a
// scene change) and sit above everything of the game.
class TestAdOverlay {
public:
    static constexpr float kCardSeconds = 3.0f;      // a test ad that is watched
    static constexpr float kFailSeconds = 1.0f;      // a test ad that breaks off
    static constexpr int kZ = 100000;
    static constexpr const char* kCardName = "TestAdCard";
    static constexpr const char* kBannerName = "TestAdBanner";

    // Shows the card for `seconds`, then removes it and calls `done` (main thread).
    static void showCard(const std::string& network, const std::string& kind, float seconds,
                         std::function<void()> done);
    static bool isCardShowing();
    // The bar of one network's banner along the bottom of the screen.
    static void showBanner(const std::string& network);
    static bool hideBanner(const std::string& network);  // true when one was showing
    static bool isBannerShowing(const std::string& network);
    // A phone banner: 50 density-independent points on a 360-point-wide screen.
    static float bannerHeightPixels();
    // Calls `fn` after `seconds` on the main thread.
    static void after(float seconds, std::function<void()> fn);
    // Forgets cards, bars and pending calls (tests).
    static void reset();
};

class SimulatedHost : public HostActivity {
public:
    explicit SimulatedHost(SimulatedHostConfig config = {});
    const SimulatedHostConfig& config() const { return config_; }

    void showExitPop() override;
    void showLoadingBar() override;
    void sharePhoto(const std::string& path) override;
    bool isConnected() override;
    void showNetworkErrorMessage() override;
    void startAppBannerLoad() override;
    void startAppBannerUnLoad() override;
    void appLovinBannerLoad() override;
    void appLovinBannerUnLoad() override;
    bool showStartAppFullAd() override;
    bool showApplovinFullAd() override;
    bool showStartAppRewardAd() override;
    bool showApplovinRewardAd() override;

private:
    void bannerLoad(const std::string& network, SimulatedFill fill);
    void bannerUnload(const std::string& network);
    bool fullAd(const std::string& network, SimulatedFill fill);
    bool rewardAd(const std::string& network, SimulatedFill fill);

    SimulatedHostConfig config_;
};
