#pragma once
// A host activity for tests that answers as the test says. The door (Host)
// records every call, so the fake only has to answer.

#include <string>

#include "game/host/HostActivity.h"
#include "game/host/HostCallbacks.h"

namespace testsupport {

struct FakeHostActivity : HostActivity {
    bool online = true;
    // Whether a share completes by itself (as the desktop host does) or waits.
    bool shareCompletes = false;
    bool applovinFull = false, startappFull = false, applovinReward = false, startappReward = false;

    void showExitPop() override {}
    void showLoadingBar() override {}
    void sharePhoto(const std::string&) override {
        if (shareCompletes) HostCallbacks::saveShareCallback();
    }
    bool isConnected() override { return online; }
    void showNetworkErrorMessage() override {}
    void startAppBannerLoad() override {}
    void startAppBannerUnLoad() override {}
    void appLovinBannerLoad() override {}
    void appLovinBannerUnLoad() override {}
    bool showStartAppFullAd() override { return startappFull; }
    bool showApplovinFullAd() override { return applovinFull; }
    bool showStartAppRewardAd() override { return startappReward; }
    bool showApplovinRewardAd() override { return applovinReward; }
};

}  // namespace testsupport
