#include "game/host/HostCallbacks.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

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

// A host that floods a callback must not grow the main thread's queue without
// end: each kind waits in the queue at most once, and one that comes again
// while it waits is the same news (the states below keep only the latest).
class Slot {
public:
    void post(std::function<void()> fn) {
        if (waiting_->exchange(true)) return;
        // A reset that throws the queue away unrun frees the slot too.
        struct Ticket {
            std::shared_ptr<std::atomic<bool>> waiting;
            bool used = false;
            ~Ticket() {
                if (!used) waiting->store(false);
            }
        };
        auto ticket = std::make_shared<Ticket>();
        ticket->waiting = waiting_;
        ::post([ticket, fn = std::move(fn)] {
            ticket->used = true;
            ticket->waiting->store(false);
            fn();
        });
    }

private:
    std::shared_ptr<std::atomic<bool>> waiting_ = std::make_shared<std::atomic<bool>>(false);
};

Slot rewardSuccess, rewardFailed, bannerFailed, bannerScale, volume, shareDone, scaleValRecord, startAppRecord;

// The latest of the states that a later callback replaces.
std::mutex latestMutex;
bool bannerShowing = false;
float bannerHeight = 0.f;
bool volumeIsOn = false;

}  // namespace

namespace HostCallbacks {

void rewardAdSuccessCallback() {
    rewardSuccess.post([] {
        Host::record("rewardAdSuccessCallback");
        AdNetwork::getInstance()->rewardAdSuccessCallback();
    });
}

void rewardAdFailedCallback() {
    rewardFailed.post([] {
        Host::record("rewardAdFailedCallback");
        AdNetwork::getInstance()->rewardAdFailedCallback();
    });
}

void failedToLoadBanner() {
    bannerFailed.post([] {
        Host::record("failedToLoadBanner");
        AdNetwork::getInstance()->failedToLoadBanner();
    });
}

namespace {
void applyBannerScale() {
    bool showing;
    float height;
    {
        std::lock_guard<std::mutex> lock(latestMutex);
        showing = bannerShowing;
        height = bannerHeight;
    }
    if (showing) {
        Host::record("resetviewscale", {zv::format("%g", static_cast<double>(height))});
        AdNetwork::getInstance()->resetviewscale(height);
    } else {
        Host::record("resetviewscale1");
        AdNetwork::getInstance()->resetviewscale1();
    }
}

void applyVolume() {
    bool on;
    {
        std::lock_guard<std::mutex> lock(latestMutex);
        on = volumeIsOn;
    }
    auto* audio = zv::AudioEngine::getInstance();
    if (!on) {
        Host::record("volumeOff");
        audio->setBackgroundMusicVolume(0.f);
        audio->setEffectsVolume(0.f);
        return;
    }
    Host::record("volumeOn");
    if (!isMusicOn) return;
    audio->setBackgroundMusicVolume(1.0f);
    audio->setEffectsVolume(0.6f);
}
}  // namespace

void resetviewscale(float bannerHeightPixels) {
    {
        std::lock_guard<std::mutex> lock(latestMutex);
        bannerShowing = true;
        bannerHeight = bannerHeightPixels;
    }
    bannerScale.post(applyBannerScale);
}

void resetviewscale1() {
    {
        std::lock_guard<std::mutex> lock(latestMutex);
        bannerShowing = false;
    }
    bannerScale.post(applyBannerScale);
}

void volumeOff() {
    {
        std::lock_guard<std::mutex> lock(latestMutex);
        volumeIsOn = false;
    }
    volume.post(applyVolume);
}

void volumeOn() {
    {
        std::lock_guard<std::mutex> lock(latestMutex);
        volumeIsOn = true;
    }
    volume.post(applyVolume);
}

void saveShareCallback() {
    shareDone.post([] {
        Host::record("saveShareCallback");
        isShareRunning = false;
    });
}

// The answer is a build setting and needs no main thread; only the record is
// posted. The key itself never reaches the record or the log.
std::string initScaleVal() {
    scaleValRecord.post([] { Host::record("initScaleVal"); });
    return host_settings::kAppLovinSdkKey;
}

std::string initStartApp() {
    startAppRecord.post([] { Host::record("initStartApp"); });
    return host_settings::kStartAppId;
}

}  // namespace HostCallbacks
