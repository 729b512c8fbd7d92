/*
 * Plays the part of AdMob and Unity Ads on screen: a fill mode fixed at construction decides
 * whether an ad exists and how its show ends. A show records the request, then puts up a banner or
 * a card on TestAdOverlay, and the end of the card reports the outcome. Each outcome goes to the
 * host record before the listener hears of it, so the order holds even if the listener starts
 * another ad at once.
 */
#include "game/ads/SimulatedAdPlugins.h"

#include "game/ads/AdNetwork.h"
#include "game/host/HostActivity.h"

namespace {

// How long a pre-load takes to answer.
constexpr float kPreloadSeconds = 0.5f;

// A show is an ad request: its record carries the audience it declared.
std::vector<std::string> requestArgs(const std::string& placement, const AdRequestFlags& flags) {
    // The placement comes first and the audience flags follow, so the first argument of a show
    // record is the placement.
    std::vector<std::string> args{placement};
    for (std::string& f : adRequestFlagArgs(flags)) args.push_back(std::move(f));
    return args;
}

class SimulatedAdmob : public AdmobPlugin {
public:
    explicit SimulatedAdmob(SimulatedFill fill) : fill_(fill) {}

    void init() override { Host::record("admob.init"); }
    void setRequestFlags(const AdRequestFlags& flags) override { flags_ = flags; }
    void setListener(AdmobListener* listener) override { listener_ = listener; }

    bool isAvailable(const std::string& placement) override {
        // A failing network has its rewarded video (which then breaks off), never a banner.
        if (fill_ == SimulatedFill::Fill) return true;
        // Under Fail, "rewarded" is available while "home" and "gameover" are not; under None all
        // three are refused.
        return fill_ == SimulatedFill::Fail && placement == AdNetwork::kAdmobRewarded;
    }

    void show(const std::string& placement) override {
        // Recorded before the availability test, so a request that finds no ad still leaves its
        // entry.
        Host::record("admob.show", requestArgs(placement, flags_));
        if (placement == AdNetwork::kAdmobBanner) {
            if (isAvailable(placement)) TestAdOverlay::showBanner("ADMOB");
            return;
        }
        if (!isAvailable(placement)) return;
        bool rewarded = placement == AdNetwork::kAdmobRewarded;
        bool earns = rewarded && fill_ == SimulatedFill::Fill;
        // An interstitial earns nothing yet runs the full card time; the short time is for a
        // rewarded video that will not pay, which is the Fail case.
        float seconds = earns || !rewarded ? TestAdOverlay::kCardSeconds : TestAdOverlay::kFailSeconds;
        // The callback keeps this and reads listener_ when the card ends, so the plug-in must
        // outlive the card, and a listener set in the meantime is the one told.
        TestAdOverlay::showCard("ADMOB", placement, seconds, [this, placement, earns] {
            // The reward precedes both dismissal calls, so a listener already knows the result
            // when it hears that the ad closes.
            if (earns) {
                Host::record("admob.reward", {placement});
                if (listener_) listener_->onAdmobReward(placement, "coins", 1.0);
            }
            Host::record("admob.dismiss", {placement});
            if (listener_) listener_->onAdmobWillDismiss(placement);
            if (listener_) listener_->onAdmobDidDismiss(placement);
        });
    }

    void preload(const std::string& placement) override {
        if (placement != AdNetwork::kAdmobBanner) return;  // only the banner answers a pre-load
        bool received = isAvailable(placement);
        TestAdOverlay::after(kPreloadSeconds, [this, placement, received] {
            Host::record(received ? "admob.received" : "admob.failed", {placement});
            if (!listener_) return;
            if (received)
                listener_->onAdmobAdReceived(placement);
            else
                listener_->onAdmobAdFailed(placement);
        });
    }

    void hide(const std::string& placement) override {
        if (placement == AdNetwork::kAdmobBanner) TestAdOverlay::hideBanner("ADMOB");
    }

    float bannerHeightInPixels(const std::string& placement) override {
        return placement == AdNetwork::kAdmobBanner && isAvailable(placement) ? TestAdOverlay::bannerHeightPixels()
                                                                               : 0.f;
    }

private:
    SimulatedFill fill_;
    AdmobListener* listener_ = nullptr;
    AdRequestFlags flags_;
};

class SimulatedUnity : public UnityAdsPlugin {
public:
    explicit SimulatedUnity(SimulatedFill fill) : fill_(fill) {}

    void init() override { Host::record("unity.init"); }
    void setRequestFlags(const AdRequestFlags& flags) override { flags_ = flags; }
    void setListener(UnityAdsListener* listener) override { listener_ = listener; }
    // Ready under Fail as well as Fill: a failing network is still chosen and reports its error
    // only at the end of the card.
    bool isReady(const std::string&) override { return fill_ != SimulatedFill::None; }

    void show(const std::string& placement) override {
        Host::record("unity.show", requestArgs(placement, flags_));
        if (!isReady(placement)) return;
        bool fails = fill_ == SimulatedFill::Fail;
        // Fail gives the short card and then Error, Fill the full card and then Completed; Skipped
        // is never reported here.
        TestAdOverlay::showCard("UNITY", placement, fails ? TestAdOverlay::kFailSeconds : TestAdOverlay::kCardSeconds,
                                [this, placement, fails] {
                                    Host::record("unity.finish", {placement, fails ? "error" : "completed"});
                                    if (listener_)
                                        listener_->onUnityAdsFinish(
                                            placement, fails ? UnityFinishState::Error : UnityFinishState::Completed);
                                });
    }

private:
    SimulatedFill fill_;
    UnityAdsListener* listener_ = nullptr;
    AdRequestFlags flags_;
};

}  // namespace

// Each network takes its own mode, so one can fail while the other fills. Until setListener is
// called, outcomes are only recorded.
AdPlugins makeSimulatedAdPlugins(SimulatedFill admob, SimulatedFill unity) {
    AdPlugins plugins;
    plugins.admob = std::make_unique<SimulatedAdmob>(admob);
    plugins.unity = std::make_unique<SimulatedUnity>(unity);
    return plugins;
}
