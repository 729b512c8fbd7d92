// Ads for a children's app: every request declares the audience from
// config/host.ini (child-directed, general audiences, no advertising id) to the
// host and to the plug-ins, and lands with it in the host record; networks not
// certified for children are skipped by the interstitial and rewarded walks.

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "game/core/StoreKeys.h"
#include "game/host/AdRequestFlags.h"
#include "game/host/HostSettings.h"
#include "tests/game_core/GameCoreFixture.h"
#include "tests/support/FakeHostActivity.h"

namespace {

struct FlagsAdmob : AdmobPlugin {
    std::set<std::string> available;
    std::vector<std::string> shown;
    std::vector<AdRequestFlags> flags;
    void init() override {}
    void setRequestFlags(const AdRequestFlags& f) override { flags.push_back(f); }
    void setListener(AdmobListener*) override {}
    bool isAvailable(const std::string& p) override { return available.count(p) != 0; }
    void show(const std::string& p) override { shown.push_back(p); }
    void preload(const std::string&) override {}
    void hide(const std::string&) override {}
    float bannerHeightInPixels(const std::string&) override { return 90.f; }
};

struct FlagsUnity : UnityAdsPlugin {
    std::set<std::string> ready;
    std::vector<std::string> shown;
    std::vector<AdRequestFlags> flags;
    void init() override {}
    void setRequestFlags(const AdRequestFlags& f) override { flags.push_back(f); }
    void setListener(UnityAdsListener*) override {}
    bool isReady(const std::string& p) override { return ready.count(p) != 0; }
    void show(const std::string& p) override { shown.push_back(p); }
};

// Remembers the audience it was told before each request.
struct FlagsHost : testsupport::FakeHostActivity {
    // Host::clearRecords() does not touch this list, so its size covers the whole test since
    // SetUp.
    std::vector<AdRequestFlags> told;
    void setAdRequestFlags(const AdRequestFlags& f) override { told.push_back(f); }
};

// Puts recording plug-ins and a recording host under the real ad walks, on the in-memory store and
// empty scene of EngineOnly.
class ChildAds : public coretest::EngineOnly {
protected:
    void SetUp() override {
        EngineOnly::SetUp();
        AdPlugins plugins;
        plugins.admob = std::make_unique<FlagsAdmob>();
        plugins.unity = std::make_unique<FlagsUnity>();
        // The raw pointers are taken before the moves below, which hand over ownership but leave
        // the objects where they are. They stay valid until EngineOnly::TearDown() installs empty
        // plug-ins and a null host.
        admob = static_cast<FlagsAdmob*>(plugins.admob.get());
        unity = static_cast<FlagsUnity*>(plugins.unity.get());
        AdPlugins::install(std::move(plugins));
        auto h = std::make_unique<FlagsHost>();
        host = h.get();
        Host::install(std::move(h));
    }
    void TearDown() override {
        // The certified list outlives a test, so the shipped one is put back for whichever test
        // runs next.
        setAdNetworksForChildren(host_settings::kAdNetworksForChildren);
        // A test's sink may hold a reference to a local of its body, which is gone by now, so it
        // is removed before the base teardown can log anything.
        zv::setLogSink(nullptr);
        EngineOnly::TearDown();
    }
    AdNetwork& ads() { return *AdNetwork::getInstance(); }
    // Writes the same network order for interstitials and rewarded ads: a count, then one name per
    // key numbered from 1. Two names give a counter of 2 and keys 1 and 2. Callers then destroy
    // the AdNetwork instance, so the next one starts with these orders already stored.
    void storeOrders(const std::vector<std::string>& names) {
        for (auto [counter, format] : {std::pair{Keys::intertialAdSequence_counter, Keys::intertialAdSequence_fmt},
                                       std::pair{Keys::rewardAdSequence_counter, Keys::rewardAdSequence_fmt}}) {
            store().setIntegerForKey(counter, static_cast<int>(names.size()));
            for (size_t i = 0; i < names.size(); ++i) store().setStringForKey(keyFor(format, i + 1), names[i]);
        }
        store().flush();
    }
    std::vector<std::string> hostCalls() const {
        std::vector<std::string> out;
        for (const auto& r : Host::records()) out.push_back(r.call);
        return out;
    }
    FlagsAdmob* admob = nullptr;
    FlagsUnity* unity = nullptr;
    FlagsHost* host = nullptr;
};

}  // namespace

TEST(AdRequestFlags, TheShippedBuildAsksForChildDirectedAdsFromAllFourNetworks) {
    const AdRequestFlags& f = adRequestFlags();
    EXPECT_TRUE(f.childDirected);
    EXPECT_EQ(f.maxAdContentRating, "G");
    EXPECT_TRUE(f.noAdvertisingId);
    EXPECT_EQ(adRequestFlagArgs(),
              (std::vector<std::string>{"childDirected=true", "maxAdContentRating=G", "noAdvertisingId=true"}));
    for (const char* n : {"ADMOB", "APPLOVIN", "STARTAPP", "UNITY"}) EXPECT_TRUE(adNetworkServesChildren(n)) << n;
    // A name that merely begins with a certified one must not pass, so matching by prefix would
    // fail here.
    EXPECT_FALSE(adNetworkServesChildren("ADMOBX"));
    EXPECT_FALSE(adNetworkServesChildren(""));
}

TEST_F(ChildAds, EveryRequestTellsTheHostAndThePluginsTheAudienceAndRecordsIt) {
    ads().initAdPlugins();
    // ASSERT rather than EXPECT, because the lines below index the first element.
    ASSERT_EQ(admob->flags.size(), 1u);
    ASSERT_EQ(unity->flags.size(), 1u);
    EXPECT_TRUE(admob->flags[0].childDirected);
    EXPECT_TRUE(unity->flags[0].noAdvertisingId);

    // AppLovin has an interstitial, so that walk ends at its first network and makes one request.
    host->applovinFull = true;
    host->startappReward = true;
    storeOrders({"APPLOVIN", "STARTAPP"});
    AdNetwork::destroyInstance();
    Host::clearRecords();
    ads().showFullAd();
    host->applovinReward = false;
    ads().showRewardAd();  // AppLovin has none, StartApp starts
    Host::appLovinBannerLoad();
    Host::startAppBannerLoad();
    Host::appLovinBannerUnLoad();

    int requests = 0;
    for (const HostRecord& r : Host::records()) {
        // rfind with position 0 tests for a prefix, so each show call counts as a request whether
        // or not an ad was there. The banner unload matches none of the three conditions and is
        // left out.
        const bool request = r.call.rfind("show", 0) == 0 || r.call == "appLovinBannerLoad" ||
                             r.call == "startAppBannerLoad";
        if (!request) continue;
        ++requests;
        EXPECT_EQ(r.args, adRequestFlagArgs()) << r.call;
    }
    // One interstitial, two rewarded attempts (AppLovin, then StartApp) and two banner loads make
    // five.
    EXPECT_EQ(requests, 5) << ::testing::PrintToString(hostCalls());
    EXPECT_EQ(host->told.size(), 5u) << "the host is told before every request";
}

struct CertifiedCase {
    const char* certified;
    const char* interstitialBy;  // the network whose interstitial shows, "" for none
    const char* rewardedBy;
    std::vector<std::string> neverAsked;  // host questions the walks must not ask
};

class ChildAdsCertified : public ChildAds, public ::testing::WithParamInterface<CertifiedCase> {};

// Every network has an ad ready, so certification alone decides the winner: the first certified
// name in the stored order.
TEST_P(ChildAdsCertified, NetworksNotCertifiedForChildrenAreSkippedWithOneLogLine) {
    const CertifiedCase& c = GetParam();
    std::vector<std::string> lines;
    zv::setLogSink([&](zv::LogLevel, const std::string& line) { lines.push_back(line); });
    setAdNetworksForChildren(c.certified);
    storeOrders({"ADMOB", "APPLOVIN", "STARTAPP", "UNITY"});
    admob->available = {"gameover", "rewarded"};
    unity->ready = {"video", "rewardedVideo"};
    host->applovinFull = host->startappFull = host->applovinReward = host->startappReward = true;
    AdNetwork::destroyInstance();
    Host::clearRecords();

    ads().showFullAd();
    // AdMob and Unity show through their plug-ins and are seen in the shown lists, while AppLovin
    // and StartApp go through the host and are seen as a record with result "true". Reading both
    // sources gives one winner's name, or "" when nothing showed.
    std::string full = !admob->shown.empty() ? "ADMOB" : !unity->shown.empty() ? "UNITY" : "";
    for (const auto& r : Host::records())
        if (r.result == "true") full = r.call == "showApplovinFullAd" ? "APPLOVIN" : "STARTAPP";
    EXPECT_EQ(full, c.interstitialBy);

    // Without this reset an AdMob or Unity interstitial from the first walk would be read as the
    // winner of the rewarded one.
    admob->shown.clear();
    unity->shown.clear();
    Host::clearRecords();
    ads().showRewardAd();
    std::string rewarded = !admob->shown.empty() ? "ADMOB" : !unity->shown.empty() ? "UNITY" : "";
    for (const auto& r : Host::records())
        if (r.result == "true") rewarded = r.call == "showApplovinRewardAd" ? "APPLOVIN" : "STARTAPP";
    EXPECT_EQ(rewarded, c.rewardedBy);
    EXPECT_EQ(ads().rewardShowing, !rewarded.empty());

    for (const std::string& call : c.neverAsked)
        for (const std::string& made : hostCalls()) EXPECT_NE(made, call);
    int skips = 0;
    // Each matching line adds 1, since the bool converts to int.
    for (const std::string& l : lines) skips += l.find("not certified for children") != std::string::npos;
    // Counts the uncertified networks ahead of the winner, since a walk stops once an ad shows.
    // With "UNITY" that is ADMOB, APPLOVIN and STARTAPP, so 3 per walk and 6 lines in all; with
    // "STARTAPP, UNITY" it is 2 and 4. The names must keep the order passed to storeOrders()
    // above. Using interstitialBy for both walks relies on each case naming the same winner twice,
    // so a case with different winners needs a count per walk.
    const int skippedPerWalk = [&] {
        int before = 0;
        for (const char* n : {"ADMOB", "APPLOVIN", "STARTAPP", "UNITY"}) {
            if (std::string(n) == c.interstitialBy) break;
            before += adNetworkServesChildren(n) ? 0 : 1;
        }
        return before;
    }();
    EXPECT_EQ(skips, 2 * skippedPerWalk) << "one line per network skipped, in each walk";
}

// The first case skips nobody and is the baseline; the others drop networks from the front of the
// order, which moves the winner further down.
INSTANTIATE_TEST_SUITE_P(
    Lists, ChildAdsCertified,
    ::testing::Values(CertifiedCase{"ADMOB,APPLOVIN,STARTAPP,UNITY", "ADMOB", "ADMOB", {}},
                      CertifiedCase{"APPLOVIN,STARTAPP,UNITY", "APPLOVIN", "APPLOVIN", {}},
                      CertifiedCase{"UNITY", "UNITY", "UNITY",
                                    {"showApplovinFullAd", "showStartAppFullAd", "showApplovinRewardAd",
                                     "showStartAppRewardAd"}},
                      CertifiedCase{"STARTAPP, UNITY", "STARTAPP", "STARTAPP", {"showApplovinFullAd"}}));

// Banners have their own walk, so the skip is checked there separately, with StartApp as the one
// certified network.
TEST_F(ChildAds, TheBannerWalkSkipsNetworksNotCertifiedForChildrenToo) {
    setAdNetworksForChildren("STARTAPP");
    // AdMob has its banner ready, so an empty shown list below comes from the skip and not from a
    // lack of ads.
    admob->available = {"home"};
    AdNetwork::destroyInstance();  // the default banner order: ADMOB, APPLOVIN, STARTAPP
    Host::clearRecords();
    ads().showBannerAds();
    EXPECT_TRUE(admob->shown.empty()) << "AdMob is not certified here";
    const std::vector<std::string> calls = hostCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "appLovinBannerLoad"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "startAppBannerLoad"), 1);
}
