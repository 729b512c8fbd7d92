// Ad mediation against scripted plug-ins and a scripted host: stored orders,
// the interstitial spacing, the rewarded walk and its outcomes, banners and the
// scene squashing, the rate popup in place of an interstitial.

#include <cmath>
#include <limits>
#include <set>

#include "game/core/StoreKeys.h"
#include "game/host/HostCallbacks.h"
#include "tests/game_core/GameCoreFixture.h"
#include "tests/support/FakeHostActivity.h"

namespace {

// Availability is a set of placement names that the test fills. Showing doesn't use a placement
// up, so one entry serves any number of shows until the test clears it.
struct FakeAdmob : AdmobPlugin {
    std::set<std::string> available;
    // In pixels; the banner tests divide it by the screen height of 1136 to get the expected
    // scale.
    float height = 90.f;
    std::vector<std::string> shown, preloaded;
    AdmobListener* listener = nullptr;
    void init() override {}
    void setListener(AdmobListener* l) override { listener = l; }
    bool isAvailable(const std::string& p) override { return available.count(p) != 0; }
    void show(const std::string& p) override { shown.push_back(p); }
    void preload(const std::string& p) override { preloaded.push_back(p); }
    void hide(const std::string&) override {}
    float bannerHeightInPixels(const std::string&) override { return height; }
};

// Drops the listener: tests report the end of a video by calling onUnityAdsFinish on the network
// themselves.
struct FakeUnity : UnityAdsPlugin {
    std::set<std::string> ready;
    std::vector<std::string> shown;
    void init() override {}
    void setListener(UnityAdsListener*) override {}
    bool isReady(const std::string& p) override { return ready.count(p) != 0; }
    void show(const std::string& p) override { shown.push_back(p); }
};

using FakeHost = testsupport::FakeHostActivity;

// Installs the fakes before the network exists and keeps raw pointers to them. AdPlugins and Host
// own the objects, so the pointers hold only while those stay installed.
class Ads : public coretest::EngineOnly {
protected:
    void SetUp() override {
        EngineOnly::SetUp();
        AdPlugins plugins;
        plugins.admob = std::make_unique<FakeAdmob>();
        plugins.unity = std::make_unique<FakeUnity>();
        // Taken before the move below, which empties `plugins`.
        admob = static_cast<FakeAdmob*>(plugins.admob.get());
        unity = static_cast<FakeUnity*>(plugins.unity.get());
        AdPlugins::install(std::move(plugins));
        auto h = std::make_unique<FakeHost>();
        host = h.get();
        Host::install(std::move(h));
    }

    // The first call creates the network, and creation reads the stored orders. Anything a test
    // stores must therefore be written before this call, or the instance destroyed so that the
    // next call reads again.
    AdNetwork& ads() { return *AdNetwork::getInstance(); }
    // Entries are numbered from 1, so {"UNITY", "ADMOB"} writes a counter of 2 and entries 1 and
    // 2. Entries above the new length aren't erased: after an order of three, the old third one
    // stays in the store and only the counter hides it.
    void storeOrder(const char* counterKey, const char* format, const std::vector<std::string>& names) {
        store().setIntegerForKey(counterKey, static_cast<int>(names.size()));
        for (size_t i = 0; i < names.size(); ++i) store().setStringForKey(keyFor(format, i + 1), names[i]);
        store().flush();
    }
    // Counts the records of a host call whatever its result, so a network that was asked and
    // declined counts as well.
    int calls(const std::string& call) const {
        int n = 0;
        for (const auto& r : Host::records()) n += r.call == call;
        return n;
    }
    size_t messages() const { return zv::System::getMessages().size(); }

    FakeAdmob* admob = nullptr;
    FakeUnity* unity = nullptr;
    FakeHost* host = nullptr;
};

// --- creation ---------------------------------------------------------------------------

TEST_F(Ads, FirstCreationStoresTheDefaults) {
    // Creation alone writes the defaults; no ad has been asked for yet.
    ads();
    EXPECT_EQ(AD_SHOW_COUNTER, 35);
    EXPECT_EQ(store().getIntegerForKey(Keys::AD_SHOW_COUNTER), 35);
    const std::vector<std::string> order{"ADMOB", "APPLOVIN", "STARTAPP"};
    EXPECT_EQ(bannerAdSequence, order);
    EXPECT_EQ(intertialAdSequence, order);
    EXPECT_EQ(rewardAdSequence, order);
    for (const char* counter : {Keys::bannerAdSequence_counter, Keys::intertialAdSequence_counter,
                                Keys::rewardAdSequence_counter})
        EXPECT_EQ(store().getIntegerForKey(counter), 3);
    EXPECT_EQ(store().getStringForKey("rewardAdSequence_3"), "STARTAPP");
    // Dated back by the full spacing, so the first interstitial needn't wait.
    EXPECT_EQ(ads().lastFullAdTime, AdNetwork::nowSeconds() - 35);
    // The rate popup is due when a moment finds 10. Starting at 7, the first three moments find 7,
    // 8 and 9, and the fourth finds 10.
    EXPECT_EQ(ads().reviewCounter, 7);
}

TEST_F(Ads, StoredOrdersAndSpacingAreRead) {
    store().setIntegerForKey(Keys::AD_SHOW_COUNTER, 50);
    // Only two of the three orders are stored; the banner order is left out and must fall back to
    // its three defaults.
    storeOrder(Keys::intertialAdSequence_counter, Keys::intertialAdSequence_fmt, {"UNITY", "ADMOB"});
    storeOrder(Keys::rewardAdSequence_counter, Keys::rewardAdSequence_fmt, {"STARTAPP"});
    ads();
    EXPECT_EQ(AD_SHOW_COUNTER, 50);
    EXPECT_EQ(intertialAdSequence, (std::vector<std::string>{"UNITY", "ADMOB"}));
    EXPECT_EQ(rewardAdSequence, (std::vector<std::string>{"STARTAPP"}));
    EXPECT_EQ(bannerAdSequence.size(), 3u);
}

TEST_F(Ads, DamagedOrderCounterIsCutShort) {
    // The size is held at 16 however large the counter is. Stored entries within that bound are
    // still read, and numbers with nothing stored still take a place.
    store().setIntegerForKey(Keys::rewardAdSequence_counter, 2000000000);
    store().setStringForKey("rewardAdSequence_1", "UNITY");
    store().flush();
    ads();
    EXPECT_EQ(rewardAdSequence.size(), 16u);
    EXPECT_EQ(rewardAdSequence[0], "UNITY");
}

// --- interstitials --------------------------------------------------------------------------

TEST_F(Ads, InterstitialsKeepTheirSpacing) {
    // The limit is inclusive: the call at 10 s is refused, and the one at 10 + 25 = 35 s shows.
    // The refused call doesn't restart the wait, or the third would come only 25 s after it.
    admob->available = {"gameover"};
    ads().showFullAd();
    EXPECT_EQ(admob->shown, std::vector<std::string>{"gameover"});
    zv::Clock::advance(10);
    ads().showFullAd();
    EXPECT_EQ(admob->shown.size(), 1u) << "10 s after the last one";
    zv::Clock::advance(25);
    ads().showFullAd();
    EXPECT_EQ(admob->shown.size(), 2u) << "35 s after the last one";
}

TEST_F(Ads, InterstitialWalkStopsAtTheFirstNetworkThatShows) {
    struct Case {
        std::vector<std::string> order;
        // AdMob and Unity answer through their plug-ins, AppLovin and StartApp through the host.
        bool admobHas, applovin, startapp, unityHas;
        const char* shownBy;  // "" for none
    };
    // In the fourth row Unity has a video but isn't in the order, so it is never asked. In the
    // last, "Admob2" ends the walk before StartApp, which could have shown.
    const Case cases[] = {
        {{"ADMOB", "APPLOVIN", "STARTAPP"}, true, true, true, false, "ADMOB"},
        {{"ADMOB", "APPLOVIN", "STARTAPP"}, false, true, true, false, "APPLOVIN"},
        {{"ADMOB", "APPLOVIN", "STARTAPP"}, false, false, true, false, "STARTAPP"},
        {{"ADMOB", "APPLOVIN", "STARTAPP"}, false, false, false, true, ""},
        {{"UNITY", "ADMOB"}, true, false, false, true, "UNITY"},
        {{"FOO", "ADMOB"}, true, false, false, false, ""},  // an unknown name ends the walk
        {{"ADMOB", "Admob2", "STARTAPP"}, false, false, true, false, ""},
    };
    for (const Case& c : cases) {
        // A new instance is needed to read the next order. It also starts with the spacing already
        // served, so the clock needn't move between cases.
        AdNetwork::destroyInstance();
        storeOrder(Keys::intertialAdSequence_counter, Keys::intertialAdSequence_fmt, c.order);
        admob->shown.clear();
        unity->shown.clear();
        admob->available = c.admobHas ? std::set<std::string>{"gameover"} : std::set<std::string>{};
        unity->ready = c.unityHas ? std::set<std::string>{"video"} : std::set<std::string>{};
        host->applovinFull = c.applovin;
        host->startappFull = c.startapp;
        Host::clearRecords();
        // This call creates the instance, after the order, the fakes and the records are ready.
        int64_t before = ads().lastFullAdTime;
        ads().showFullAd();
        // The plug-ins show their own calls; the host networks are recognised by a recorded answer
        // of "true". Any such answer other than AppLovin's is read as StartApp, so the records are
        // cleared for each case.
        std::string shownBy = !admob->shown.empty() ? "ADMOB" : !unity->shown.empty() ? "UNITY" : "";
        for (const auto& r : Host::records())
            if (r.result == "true") shownBy = r.call == "showApplovinFullAd" ? "APPLOVIN" : "STARTAPP";
        SCOPED_TRACE(c.order.front() + "...");
        EXPECT_EQ(shownBy, c.shownBy);
        // Only an ad that was shown starts the spacing. After a walk that found nothing, the next
        // moment may try again at once.
        EXPECT_EQ(ads().lastFullAdTime != before, !shownBy.empty());
        EXPECT_EQ(messages(), 0u) << "interstitials stay silent";
    }
}

TEST_F(Ads, RatePopupTakesTheTurnOfAnInterstitial) {
    admob->available = {"gameover"};
    // Set straight to the value that makes the popup due, which skips the moments before it.
    ads().reviewCounter = 10;
    ads().showFullAd();
    EXPECT_TRUE(admob->shown.empty());
    EXPECT_EQ(ads().reviewCounter, 1);
    EXPECT_NE(scene()->getChildByName("RatePopup"), nullptr);
    // The popup counts as an ad for the spacing, though no network was asked.
    EXPECT_EQ(ads().lastFullAdTime, AdNetwork::nowSeconds());

    // A player who rated gets the interstitial instead.
    scene()->removeChildByName("RatePopup");
    store().setIntegerForKey(Keys::isReviewCancle, 1);
    // The popup started a new wait of 35 s, so the clock has to pass it before the next moment
    // counts.
    zv::Clock::advance(40);
    ads().reviewCounter = 10;
    ads().showFullAd();
    EXPECT_EQ(admob->shown, std::vector<std::string>{"gameover"});
    EXPECT_EQ(scene()->getChildByName("RatePopup"), nullptr);
    EXPECT_EQ(ads().reviewCounter, 1);  // round the same ten turns
}

// The count from launch: each moment that passes the time test counts it on,
// after it has been looked at. Moments 4, 14 and 24 offer the rate popup.
TEST_F(Ads, TheRatePopupComesAtTheFourthMomentThenEveryTenth) {
    admob->available = {"gameover"};
    std::vector<int> popups;
    for (int moment = 1; moment <= 24; ++moment) {
        // 40 s is more than the spacing of 35, so each round of the loop is a moment that counts.
        zv::Clock::advance(40);
        ads().showFullAd();
        if (scene()->getChildByName("RatePopup")) {
            popups.push_back(moment);
            // Taken away so that the next moment's check can find only a new popup.
            scene()->removeChildByName("RatePopup");
        }
        // A call inside the spacing is no moment: it neither shows nor counts.
        const int before = ads().reviewCounter;
        ads().showFullAd();
        EXPECT_EQ(ads().reviewCounter, before);
    }
    // The popup at moment 4 sets the counter to 1. Moment 5 finds 1 and moment 14 finds 10, which
    // gives the step of ten.
    EXPECT_EQ(popups, (std::vector<int>{4, 14, 24}));
    // 24 moments less the 3 that went to popups.
    EXPECT_EQ(admob->shown.size(), 21u);  // nine interstitials between two offers
}

TEST_F(Ads, APlayerWhoAnsweredTheRatePopupNeverSeesItAgain) {
    // 25 moments take the counter through 10 more than once for either answer, so a popup that was
    // merely put off would still turn up.
    for (int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        store().setIntegerForKey(Keys::isReviewCancle, answer);
        for (int moment = 1; moment <= 25; ++moment) {
            zv::Clock::advance(40);
            ads().showFullAd();
            EXPECT_EQ(scene()->getChildByName("RatePopup"), nullptr) << "moment " << moment;
        }
    }
}

// --- rewarded videos ------------------------------------------------------------------------------

TEST_F(Ads, EveryNetworkDecliningGivesOneMessageAndResultTwo) {
    // With nothing available, the default order asks all three networks within this one call, and
    // the result is there without a frame passing.
    ads().showRewardAd();
    EXPECT_EQ(ads().rewardResult, 2);
    EXPECT_FALSE(ads().rewardShowing);
    ASSERT_EQ(messages(), 1u);
    EXPECT_EQ(zv::System::getMessages()[0].title, "No Ads To Display");
    EXPECT_EQ(zv::System::getMessages()[0].text, "Please Try After Sometime");
    EXPECT_EQ(calls("showApplovinRewardAd"), 1);
    EXPECT_EQ(calls("showStartAppRewardAd"), 1);
    // AdMob is asked to load a rewarded video once for the whole walk, so that a later tap may
    // find one.
    EXPECT_EQ(std::count(admob->preloaded.begin(), admob->preloaded.end(), "rewarded"), 1);
    // A failure report arriving late does not walk (or speak) again.
    HostCallbacks::rewardAdFailedCallback();
    // Host callbacks run on the next frame; without it the late report wouldn't have been handled
    // yet. No video is showing by then, so it changes nothing.
    frames(1);
    EXPECT_EQ(messages(), 1u);
    EXPECT_EQ(ads().rewardResult, 2);
}

TEST_F(Ads, AdmobRewardedOutcomes) {
    struct Case {
        const char* name;
        // Played in this order. A reward sets result 1 at once and a later dismiss keeps it; a
        // dismiss with no reward before it gives 2.
        std::vector<const char*> events;  // "reward", "will", "did"
        int result;
        bool checkLeftSet;  // only a dismiss clears AdMob's reward flag
    };
    // The case that leaves the reward flag set comes last, so no other case starts with it.
    const Case cases[] = {
        {"closed before the reward", {"will", "did"}, 2, false},
        {"closed after the reward", {"reward", "will", "did"}, 1, false},
        {"did-dismiss alone after the reward", {"reward", "did"}, 1, false},
        {"reward only", {"reward"}, 1, true},
    };
    admob->available = {"rewarded"};
    for (const Case& c : cases) {
        ads().showRewardAd();
        EXPECT_TRUE(ads().rewardShowing);
        // Back to 0 although the case before ended in 1 or 2: the waiting scene must not read an
        // old answer.
        EXPECT_EQ(ads().rewardResult, 0);
        for (const char* e : c.events) {
            std::string ev = e;
            if (ev == "reward") ads().onAdmobReward("rewarded", "coins", 1);
            if (ev == "will") ads().onAdmobWillDismiss("rewarded");
            if (ev == "did") ads().onAdmobDidDismiss("rewarded");
        }
        EXPECT_EQ(ads().rewardResult, c.result) << c.name;
        EXPECT_FALSE(ads().rewardShowing) << c.name;
        EXPECT_EQ(IS_Admob_Reward_Check, c.checkLeftSet) << c.name;
    }
    // Closing a video early is the player's choice and not a lack of ads, so no message appears.
    EXPECT_EQ(messages(), 0u);
}

TEST_F(Ads, HostVideoThatFailsMovesToTheNextNetwork) {
    host->applovinReward = true;
    host->startappReward = true;
    // AdMob has nothing, so the walk stops at AppLovin, which accepts. StartApp is left unasked
    // until AppLovin reports a failure.
    ads().showRewardAd();
    EXPECT_TRUE(ads().rewardShowing);
    EXPECT_EQ(calls("showApplovinRewardAd"), 1);
    EXPECT_EQ(calls("showStartAppRewardAd"), 0);

    HostCallbacks::rewardAdFailedCallback();
    EXPECT_EQ(calls("showStartAppRewardAd"), 0) << "callbacks wait for the next frame";
    frames(1);
    EXPECT_EQ(calls("showStartAppRewardAd"), 1);
    // Still 0 after the switch: one network failing isn't an answer while another video runs.
    EXPECT_EQ(ads().rewardResult, 0);

    HostCallbacks::rewardAdSuccessCallback();
    frames(1);
    EXPECT_EQ(ads().rewardResult, 1);
    EXPECT_FALSE(ads().rewardShowing);

    // Failing past the last network ends with the message.
    ads().showRewardAd();
    HostCallbacks::rewardAdFailedCallback();
    // Each failure gets its own frame, because StartApp's video starts only once AppLovin's report
    // has been handled.
    frames(1);
    HostCallbacks::rewardAdFailedCallback();
    frames(1);
    EXPECT_EQ(ads().rewardResult, 2);
    EXPECT_EQ(messages(), 1u);
}

TEST_F(Ads, UnityFinishRewardsWhateverItsState) {
    storeOrder(Keys::rewardAdSequence_counter, Keys::rewardAdSequence_fmt, {"UNITY"});
    unity->ready = {"rewardedVideo"};
    // Skipped and Error reward the player just as Completed does. Only the placement is looked at,
    // so the same state reported for "video" leaves the result at 0.
    for (auto state : {UnityFinishState::Completed, UnityFinishState::Skipped, UnityFinishState::Error}) {
        ads().showRewardAd();
        EXPECT_EQ(unity->shown.back(), "rewardedVideo");
        ads().onUnityAdsFinish("video", state);  // the interstitial placement: not this video
        EXPECT_EQ(ads().rewardResult, 0);
        ads().onUnityAdsFinish("rewardedVideo", state);
        EXPECT_EQ(ads().rewardResult, 1);
    }
}

// A damaged entry (an unknown or empty name) is skipped and the walk goes on;
// only an order with no known network that has a video answers as an empty
// one: one message per tap, and result 2 so the waiting scene stops polling.
TEST_F(Ads, ADamagedRewardedEntryIsSkippedAndTheWalkGoesOn) {
    struct Case {
        const char* what;
        std::vector<std::string> order;
        // Written over the counter after the order is stored, to claim more entries than there
        // are.
        int counter;     // 0: the order's length
        bool admobFills;
        bool shown;      // a video is shown (else the message)
    };
    // Names are matched with their case: in the last row AdMob has a video, but "admob" doesn't
    // reach it.
    const Case cases[] = {
        // First, while the store holds no other entries.
        {"a counter beyond the entries", {"ADMOB"}, 3, false, false},  // AdMob has nothing, then no entry 2
        {"an unknown name before AdMob", {"FACEBOOK", "ADMOB"}, 0, true, true},
        {"an unknown name before AppLovin", {"FACEBOOK", "APPLOVIN"}, 0, false, true},
        {"an empty name before AppLovin", {"", "APPLOVIN"}, 0, false, true},
        {"no known network", {"FACEBOOK", "", "admob"}, 0, true, false},
    };
    host->applovinReward = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdNetwork::destroyInstance();
        // Clears the messages so that each case counts its own from zero.
        zv::System::reset();
        Host::clearRecords();
        admob->available.clear();
        admob->shown.clear();
        if (c.admobFills) admob->available = {"rewarded"};
        storeOrder(Keys::rewardAdSequence_counter, Keys::rewardAdSequence_fmt, c.order);
        // Has to follow storeOrder, which sets the counter to the order's length.
        if (c.counter) {
            store().setIntegerForKey(Keys::rewardAdSequence_counter, c.counter);
            store().flush();
        }
        // The second tap shows that the first left nothing behind: it walks the order anew and
        // gives its own video or its own message.
        for (int tap = 1; tap <= 2; ++tap) {
            ads().showRewardAd();
            if (c.shown) {
                EXPECT_TRUE(ads().rewardShowing);
                EXPECT_EQ(ads().rewardResult, 0);
                EXPECT_EQ(messages(), 0u);
            } else {
                EXPECT_EQ(ads().rewardResult, 2);
                EXPECT_EQ(messages(), static_cast<size_t>(tap));
                EXPECT_EQ(zv::System::getMessages().back().title, "No Ads To Display");
                EXPECT_EQ(zv::System::getMessages().back().text, "Please Try After Sometime");
            }
        }
        // Counts AppLovin by requests, which is the same as videos here because the host accepts
        // each one. Two taps give two videos, or none.
        const int videos = int(admob->shown.size()) + calls("showApplovinRewardAd");
        EXPECT_EQ(videos, c.shown ? 2 : 0);
    }
}

// --- banners and squashing ------------------------------------------------------------------------

TEST_F(Ads, AdmobBannerSquashesTheScenes) {
    admob->available = {"home"};
    ads().showBannerAds();
    // The banner takes 90 of 1136 pixels, which leaves the scenes about 0.921 of their height.
    const float ratio = 1.f - 90.f / 1136.f;
    EXPECT_EQ(admob->shown, std::vector<std::string>{"home"});
    EXPECT_FLOAT_EQ(store().getFloatForKey(Keys::AdScaleRatio), ratio);
    EXPECT_EQ(ads().bannerShowing, 1);
    EXPECT_TRUE(ads().bannerRequested);
    // Both host banners are taken down when AdMob's is shown, so that two never share the screen.
    EXPECT_EQ(calls("startAppBannerUnLoad"), 1);
    EXPECT_EQ(calls("appLovinBannerUnLoad"), 1);
    EXPECT_EQ(calls("appLovinBannerLoad"), 0);
    // The ratio is stored at once, but the scene is checked only after 1.1 s have run. Only its
    // height shrinks; the width stays whole.
    wait(1.1);
    EXPECT_FLOAT_EQ(scene()->getScaleY(), ratio);
    EXPECT_FLOAT_EQ(scene()->getScaleX(), 1.f);
}

TEST_F(Ads, NoBannerAnywhereLeavesTheScaleAlone) {
    // Stores a known ratio first, so the check at the end proves that it was left alone.
    store().setFloatForKey(Keys::AdScaleRatio, 1.0f);
    ads().showBannerAds();
    EXPECT_TRUE(ads().bannerRequested);
    EXPECT_EQ(calls("appLovinBannerLoad"), 1);
    // The walk moves on only when the host reports a failure: AdMob has none, AppLovin is asked
    // and fails, then StartApp is asked and fails. The request stays open until AdMob's own load
    // fails too.
    HostCallbacks::failedToLoadBanner();
    frames(1);
    EXPECT_EQ(calls("startAppBannerLoad"), 1);
    HostCallbacks::failedToLoadBanner();
    frames(1);
    ads().onAdmobAdFailed("home");  // the pre-load also fails
    wait(1.1);
    EXPECT_FLOAT_EQ(store().getFloatForKey(Keys::AdScaleRatio), 1.0f);
    EXPECT_FLOAT_EQ(scene()->getScaleY(), 1.0f);
    EXPECT_FALSE(ads().bannerRequested);
}

TEST_F(Ads, LateAdmobBannerReplacesTheHostOne) {
    ads().showBannerAds();  // AdMob has none: AppLovin is asked
    EXPECT_EQ(calls("appLovinBannerLoad"), 1);
    // AdMob's banner becomes available after the host was asked, while the request is still open.
    // The report then shows it, unloads AppLovin's banner and closes the request.
    admob->available = {"home"};
    admob->height = 100;
    ads().onAdmobAdReceived("home");
    // The height now comes from AdMob's banner: 1 - 100/1136 is about 0.912.
    EXPECT_FLOAT_EQ(store().getFloatForKey(Keys::AdScaleRatio), 1.f - 100.f / 1136.f);
    EXPECT_EQ(ads().bannerShowing, 0);
    EXPECT_FALSE(ads().bannerRequested);
    EXPECT_EQ(calls("appLovinBannerUnLoad"), 1);
    ads().onAdmobAdReceived("home");  // no request outstanding: nothing
    EXPECT_EQ(admob->shown.size(), 1u);
}

TEST_F(Ads, HostBannerHeightsAndTheirRemoval) {
    // 113.6 is a tenth of 1136, so the ratio is 0.9. resetviewscale1 then brings it back to 1.
    HostCallbacks::resetviewscale(113.6f);
    frames(1);
    EXPECT_FLOAT_EQ(store().getFloatForKey(Keys::AdScaleRatio), 0.9f);
    HostCallbacks::resetviewscale1();
    frames(1);
    EXPECT_FLOAT_EQ(store().getFloatForKey(Keys::AdScaleRatio), 1.0f);

    // With an AdMob banner at hand the host's banner is only taken away.
    admob->available = {"home"};
    // Starts the unload count from zero, so the checks below see only the calls made from here on.
    Host::clearRecords();
    ads().resetviewscale(113.6f);
    EXPECT_FLOAT_EQ(store().getFloatForKey(Keys::AdScaleRatio), 1.0f);
    EXPECT_EQ(calls("appLovinBannerUnLoad"), 1);
    // 1 - 5/1136 is about 0.996, above the limit, so the count stays at the one unload made
    // before.
    ads().resetviewscale(5.f);  // ratio above 0.99: nothing to remove
    EXPECT_EQ(calls("appLovinBannerUnLoad"), 1);
    ads().resetviewscale1();
    EXPECT_FLOAT_EQ(store().getFloatForKey(Keys::AdScaleRatio), 1.0f);
}

TEST_F(Ads, BannerHeightsThatMakeNoSenseNeverBreakTheScale) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN, negative and zero heights give the full scale. 5000 would give about -3.4, which turns
    // the scene upside down, and is held at 0.5. The zero after it shows that a held ratio doesn't
    // stick.
    const std::pair<float, float> cases[] = {{nan, 1.0f}, {-50.f, 1.0f}, {5000.f, 0.5f}, {0.f, 1.0f}};
    for (auto [height, ratio] : cases) {
        ads().resetviewscale(height);
        EXPECT_FLOAT_EQ(store().getFloatForKey(Keys::AdScaleRatio), ratio) << height;
    }
    // With a height of zero there is nothing to divide by, so even a sensible banner height leaves
    // the scale at 1.
    CurscreenSize = zv::Size(0, 0);  // no screen measured
    ads().resetviewscale(90.f);
    EXPECT_FLOAT_EQ(store().getFloatForKey(Keys::AdScaleRatio), 1.0f);
}

}  // namespace
