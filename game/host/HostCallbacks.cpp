#include "game/host/HostCallbacks.h"

#include <functional>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/services/AudioEngine.h"
#include "game/ads/AdNetwork.h"
#include "game/core/Globals.h"
#include "game/host/HostActivity.h"
#include "game/host/HostSettings.h"

namespace {

// Hosts call from their own threads; the game only ever runs on the main one.
void post(std::function<void()> fn) {
    zv::Director::getInstance()->getScheduler()->runOnMainThread(std::move(fn));
}

}  // namespace

namespace HostCallbacks {

void rewardAdSuccessCallback() {
    post([] {
        Host::record("rewardAdSuccessCallback");
        AdNetwork::getInstance()->rewardAdSuccessCallback();
    });
}

void rewardAdFailedCallback() {
    post([] {
        Host::record("rewardAdFailedCallback");
        AdNetwork::getInstance()->rewardAdFailedCallback();
    });
}

void failedToLoadBanner() {
    post([] {
        Host::record("failedToLoadBanner");
        AdNetwork::getInstance()->failedToLoadBanner();
    });
}

void resetviewscale(float bannerHeightPixels) {
    post([bannerHeightPixels] {
        Host::record("resetviewscale", {zv::format("%g", static_cast<double>(bannerHeightPixels))});
        AdNetwork::getInstance()->resetviewscale(bannerHeightPixels);
    });
}

void resetviewscale1() {
    post([] {
        Host::record("resetviewscale1");
        AdNetwork::getInstance()->resetviewscale1();
    });
}

void volumeOff() {
    post([] {
        Host::record("volumeOff");
        auto* audio = zv::AudioEngine::getInstance();
        audio->setBackgroundMusicVolume(0.f);
        audio->setEffectsVolume(0.f);
    });
}

void volumeOn() {
    post([] {
        Host::record("volumeOn");
        if (!isMusicOn) return;
        auto* audio = zv::AudioEngine::getInstance();
        audio->setBackgroundMusicVolume(1.0f);
        audio->setEffectsVolume(0.6f);
    });
}

void saveShareCallback() {
    post([] {
        Host::record("saveShareCallback");
        isShareRunning = false;
    });
}

// The answer is a build setting and needs no main thread; only the record is
// posted. The key itself never reaches the record or the log.
std::string initScaleVal() {
    post([] { Host::record("initScaleVal"); });
    return host_settings::kAppLovinSdkKey;
}

std::string initStartApp() {
    post([] { Host::record("initStartApp"); });
    return host_settings::kStartAppId;
}

}  // namespace HostCallbacks
