// CommanBridge's operations, the host callbacks (posted to the main thread)
// and the simulated host of the desktop and headless game.

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

#include "game/core/GameDump.h"
#include "game/core/StoreKeys.h"
#include "game/core/gate/ParentalGate.h"
#include "game/host/CommanBridge.h"
#include "game/host/HostCallbacks.h"
#include "game/host/HostSettings.h"
#include "tests/game_core/GameCoreFixture.h"
#include "tests/support/FakeHostActivity.h"

namespace {

using QuietHost = testsupport::FakeHostActivity;

// A small fixture over the bridge: a fake host answers its calls, the parental gate is switched
// off so that an operation goes straight through, and URLs are collected in a list. Tests that
// need the gate turn it back on themselves.
class Bridge : public coretest::EngineOnly {
protected:
    void SetUp() override {
        EngineOnly::SetUp();
        // The raw pointer is taken before the move, because ownership goes to Host with install.
        // It lets a test change the fake host's answers, and must not be used once a test has put
        // another host, or none, in its place.
        auto h = std::make_unique<QuietHost>();
        host = h.get();
        Host::install(std::move(h));
        // The bridge's own rules; the gate in front of it has its tests (menus.ParentalGate*).
        ParentalGate::reset();
        ParentalGate::setEnabled(false);
    }
    // The gate's switch is static and outlives the fixture, so it is turned back on here. Without
    // this, later tests in the same process would run with the gate off.
    void TearDown() override {
        ParentalGate::reset();
        ParentalGate::setEnabled(true);
        EngineOnly::TearDown();
    }
    // Opens what `accept` says yes to; records every URL asked for.
    void openURLs(std::function<bool(const std::string&)> accept) {
        // The URL is noted before `accept` is asked, so refused links are in the list too, in the
        // order they were tried. The handler holds `this` and a copy of `accept`; whatever
        // `accept` itself captured by reference must still be alive when a link is opened.
        zv::System::setOpenURLHandler([this, accept](const std::string& url) {
            asked.push_back(url);
            return accept(url);
        });
    }
    // A bare node with the right name, together with the flag, is enough to play the popup: the
    // tests see the bridge take it off the running scene by that name and clear the flag later.
    void putRatePopup() {
        auto* popup = zv::Node::create();
        popup->setName("RatePopup");
        scene()->addChild(popup, 5000);
        isReviewRunning = true;
    }
    // Matches the whole call name, not a part of it. The comparison adds 0 or 1 for a record.
    int calls(const std::string& call) const {
        int n = 0;
        for (const auto& r : Host::records()) n += r.call == call;
        return n;
    }
    QuietHost* host = nullptr;
    std::vector<std::string> asked;
};

TEST_F(Bridge, MailLinkIsEncodedFromTheSettings) {
    std::string name = host_settings::kDisplayName;
    // The expected link is spelled out by hand, with its spaces already as %20 and an empty cc, so
    // a change in the encoding shows up here and not in a mail app.
    EXPECT_EQ(CommanBridge::contactMailURL(), std::string("mailto:") + host_settings::kSupportEmail +
                                                  "?cc=&subject=" + name + "%20Review%20" +
                                                  "&body=Write%20us%20your%20valuable%20review");
    EXPECT_TRUE(zv::System::isAllowedURL(CommanBridge::contactMailURL()));
}

// Contact tries mail first and falls back to the store page. With mailOpens false and storeOpens
// true, the list reads mail, storePage, and the popup still closes because the second link opened.
// When neither opens, the popup, the stored key and the flag stay as they were, so the player can
// try again.
TEST_F(Bridge, RateAndContactCloseThePopupOnlyWhenALinkOpened) {
    struct Case {
        const char* name;
        bool mailOpens, storeOpens;
        bool contact;  // else rate
        bool done;
        std::vector<std::string> urls;
    };
    const std::string storePage = host_settings::kStorePage, mail = CommanBridge::contactMailURL();
    const Case cases[] = {
        {"rate, store opens", false, true, false, true, {storePage}},
        {"rate, store fails", false, false, false, false, {storePage}},
        {"contact, mail opens", true, true, true, true, {mail}},
        {"contact, no mail app", false, true, true, true, {mail, storePage}},
        {"contact, nothing opens", false, false, true, false, {mail, storePage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves the whole table, so the list and the stored key are put back before a
        // case; otherwise a 1 left by an earlier success would hide a failure here.
        asked.clear();
        store().setIntegerForKey(Keys::isReviewCancle, 0);
        putRatePopup();
        // rfind with position 0 tests for a prefix without searching the rest of the string. The
        // lambda refers to the loop's `c`, which is fine because a new handler replaces it on the
        // next pass.
        openURLs([&](const std::string& url) { return url.rfind("mailto:", 0) == 0 ? c.mailOpens : c.storeOpens; });
        if (c.contact)
            CommanBridge::getInstance()->contactUs();
        else
            CommanBridge::getInstance()->giveRate();
        EXPECT_EQ(asked, c.urls);
        EXPECT_EQ(scene()->getChildByName("RatePopup") == nullptr, c.done);
        EXPECT_EQ(store().getIntegerForKey(Keys::isReviewCancle), c.done ? 1 : 0);
        EXPECT_TRUE(isReviewRunning) << "cleared only 0.3 s later";
        // The popup and the stored key change at once, the flag after this delay. In the cases
        // where no link opened nothing was scheduled to clear it, so it must still be true
        // afterwards.
        wait(0.3);
        EXPECT_EQ(isReviewRunning, !c.done);
        // After a failed case the popup is still there. Left in place, it would sit beside the
        // next case's popup under the same name, and the check by name would find the wrong one.
        scene()->removeChildByName("RatePopup");
    }
}

TEST_F(Bridge, WithTheGateOnNothingLeavesBeforeAGrownUpAnswers) {
    ParentalGate::setEnabled(true);
    // The handler says yes to everything, so a link that got past the gate would be opened and end
    // up in `asked`.
    openURLs([](const std::string&) { return true; });
    putRatePopup();
    auto* bridge = CommanBridge::getInstance();
    const std::function<void()> steps[] = {
        [bridge] { bridge->showMoreApps(); },
        [bridge] { bridge->giveRate(); },
        [bridge] { bridge->contactUs(); },
        [bridge] { bridge->openWebLink("https://example.com/"); },
        [bridge] { bridge->openShareSheet("/tmp/x.png"); },
        [bridge] { bridge->openShareSheet("/tmp/x.png", GatePlace::GalleryShare); },
    };
    for (const auto& step : steps) {
        step();
        // A frame passes with the gate unanswered, giving posted work the chance to run. Then the
        // gate is closed without an answer, so that the next step meets a fresh one.
        frames(1);
        ParentalGate::close();
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(calls("sharePhoto"), 0);
    EXPECT_EQ(calls("openURL"), 0);
    // giveRate and contactUs both remove the popup once a link has opened, so its presence shows
    // that neither got that far.
    EXPECT_NE(scene()->getChildByName("RatePopup"), nullptr);
}

TEST_F(Bridge, ClosingThePopupClearsTheFlagAfterAMoment) {
    putRatePopup();
    CommanBridge::getInstance()->Remove_ReviewPopUP();
    EXPECT_EQ(scene()->getChildByName("RatePopup"), nullptr);
    // The delay is 0.3 s, which is 18 frames at 60 a second. After 17 frames (0.283 s) the flag
    // must still be set, and the next frame clears it.
    frames(17);
    EXPECT_TRUE(isReviewRunning);
    frames(1);
    EXPECT_FALSE(isReviewRunning);
    // Closing the popup does not count as having rated: the key that giveRate and contactUs set to
    // 1 stays 0.
    EXPECT_EQ(store().getIntegerForKey(Keys::isReviewCancle), 0);
}

TEST_F(Bridge, MoreAppsNeedsTheNetwork) {
    openURLs([](const std::string&) { return true; });
    CommanBridge::getInstance()->showMoreApps();
    EXPECT_EQ(asked, std::vector<std::string>{host_settings::kDeveloperPage});
    EXPECT_EQ(calls("showNetworkErrorMessage"), 0);
    // Going offline changes two things: the list of URLs stays at one entry, and the host is asked
    // to show its network message instead.
    host->online = false;
    CommanBridge::getInstance()->showMoreApps();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(calls("showNetworkErrorMessage"), 1);
}

TEST_F(Bridge, HostCallsAreRecordedWithTheirArgumentsAndAnswers) {
    CommanBridge::getInstance()->showExitDialog();
    CommanBridge::getInstance()->showLoadingBar();
    CommanBridge::getInstance()->openShareSheet("/tmp/x.png");
    // A null and an empty path are dropped before they reach the host. That is why six calls to
    // the bridge leave four records.
    CommanBridge::getInstance()->openShareSheet(nullptr);
    CommanBridge::getInstance()->openShareSheet("");
    EXPECT_TRUE(CommanBridge::getInstance()->isInternetConnected());
    auto records = Host::records();
    // An assertion that stops the test, since the lines below index into the list.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].call, "showExitPop");
    EXPECT_EQ(records[1].call, "showLoadingBar");
    EXPECT_EQ(records[2].call, "sharePhoto");
    EXPECT_EQ(records[2].args, std::vector<std::string>{"/tmp/x.png"});
    EXPECT_EQ(records[3].call, "isConnected");
    EXPECT_EQ(records[3].result, "true");
    Host::install(nullptr);  // no host at all: a question is answered no
    EXPECT_FALSE(CommanBridge::getInstance()->isInternetConnected());
}

TEST_F(Bridge, VolumeCallbacksFollowTheMusicSwitch) {
    auto* audio = zv::AudioEngine::getInstance();
    struct Case {
        bool music;
        void (*callback)();
        float musicAfter, effectsAfter;
    };
    // volumeOff silences both volumes whatever the switch says, while volumeOn raises them to 1.0
    // and 0.6 when music is on and does nothing when it is off.
    const Case cases[] = {{true, HostCallbacks::volumeOff, 0.f, 0.f},
                          {true, HostCallbacks::volumeOn, 1.0f, 0.6f},
                          {false, HostCallbacks::volumeOn, 0.3f, 0.2f},  // unchanged
                          {false, HostCallbacks::volumeOff, 0.f, 0.f}};
    for (const Case& c : cases) {
        isMusicOn = c.music;
        // Starting values that no callback sets, so "left unchanged" can be told apart from "set
        // to full" and "set to zero".
        audio->setBackgroundMusicVolume(0.3f);
        audio->setEffectsVolume(0.2f);
        c.callback();
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.3f) << "runs at the next frame";
        frames(1);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.musicAfter);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.effectsAfter);
    }
}

TEST_F(Bridge, CallbacksFromAnotherThreadRunOnTheMainOne) {
    isShareRunning = true;
    std::thread::id ranOn;
    std::thread sdk([] {
        HostCallbacks::saveShareCallback();
        HostCallbacks::rewardAdSuccessCallback();
    });
    // Joining before the checks means both callbacks have been posted, yet no frame has run. The
    // share flag still being true then proves that the callback was queued and not run on the
    // calling thread.
    sdk.join();
    // Posted last, to the scheduler's main-thread queue, to learn which thread empties that queue.
    zv::Director::getInstance()->getScheduler()->runOnMainThread([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_TRUE(isShareRunning);
    frames(1);
    EXPECT_FALSE(isShareRunning);
    EXPECT_EQ(AdNetwork::getInstance()->rewardResult, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(Bridge, SettingsForTheHostAreGivenButTheKeyNeverRecorded) {
    // The capture has to exist before the key is asked for, or a line logged during that call
    // would be missed.
    coretest::LogCapture log;
    std::string key = HostCallbacks::initScaleVal();
    EXPECT_EQ(key.size(), 86u);
    EXPECT_EQ(HostCallbacks::initStartApp().size(), 9u);
    // Records written by work posted to the main thread must be in before they are searched.
    frames(1);
    const auto records = Host::records();
    for (const auto& r : records) {
        for (const auto& a : r.args) EXPECT_EQ(a.find(key), std::string::npos);
        EXPECT_EQ(r.call.find(key), std::string::npos);
    }
    // The call itself must be recorded, once. The searches above would also pass if nothing had
    // been recorded at all.
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const HostRecord& r) { return r.call == "initScaleVal"; }),
              1);
    for (const auto& line : log.lines) EXPECT_EQ(line.find(key), std::string::npos);
}

// --- the simulated host ------------------------------------------------------------------------

class SimulatedHostTest : public coretest::EngineOnly {};

TEST_F(SimulatedHostTest, ShareCopiesThePictureThenReportsDone) {
    // The stream in the next line is a temporary, closed at the end of its statement, so the bytes
    // are on disk before the picture is shared.
    auto dir = coretest::freshDir("share");
    { std::ofstream(dir / "Saved_Image.png") << "png bytes"; }
    SimulatedHostConfig config;
    config.sharedDir = (dir / "shared").string();
    SimulatedHost sim(config);
    // An existing file is copied under its own name; a missing file and a directory are not. The
    // share flag must drop in all three cases, or the game would go on believing a share is under
    // way.
    const std::pair<std::string, bool> cases[] = {{(dir / "Saved_Image.png").string(), true},
                                                  {(dir / "missing.png").string(), false},
                                                  {dir.string(), false}};
    for (auto& [path, copied] : cases) {
        // Clears the last case's copy, so that a file found afterwards can only come from this
        // call.
        std::filesystem::remove_all(dir / "shared");
        isShareRunning = true;
        sim.sharePhoto(path);
        frames(1);
        EXPECT_FALSE(isShareRunning) << path;
        EXPECT_EQ(std::filesystem::exists(dir / "shared" / std::filesystem::path(path).filename()), copied) << path;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SimulatedHostTest, ExitDialogAsksAndNetworkFollowsOffline) {
    SimulatedHostConfig config;
    config.offline = true;
    SimulatedHost sim(config);
    sim.showExitPop();
    ASSERT_EQ(zv::System::getQuestions().size(), 1u);
    // Showing the dialog only asks. The question waits in the list and its answer stays false
    // until somebody gives one.
    EXPECT_FALSE(zv::System::getQuestions()[0].answer);
    EXPECT_FALSE(sim.isConnected());
    EXPECT_TRUE(SimulatedHost().isConnected());
}

// Whole ad walks through the simulated networks, as `--ads` sets them up.
class SimulatedWalks : public coretest::GameRun {
protected:
    using Fill = zv::AdFill;
    // Starts the whole game anew, so a test can call it again with other networks. At 640 x 1136 a
    // screen pixel equals a design unit, which keeps the banner sums simple.
    void startWith(std::map<std::string, Fill> ads) {
        launch({2024, 3, 5}, 640, 1136, ads);
        wait(3.0);  // the splash starts the plug-ins and the banners at 2.5 s
    }
    bool cardShowing() { return TestAdOverlay::isCardShowing(); }
};

TEST_F(SimulatedWalks, RewardedVideoByFillMode) {
    struct Case {
        const char* name;
        std::map<std::string, zv::AdFill> ads;
        int result;
        size_t messages;
        double waitFor;
    };
    // A result of 1 means the reward was earned, 2 that it was not. The waits end just after the
    // outcome is due: a filled card runs 3 s, a failing one about 1 s, and a failure followed by a
    // fill needs both, hence 4.2. A network set to None is passed over without a card, and with
    // none left the player gets a message.
    const Case cases[] = {
        {"admob fills", {{"admob", Fill::Fill}}, 1, 0, 3.1},
        {"admob fails", {{"admob", Fill::Fail}}, 2, 0, 1.1},
        {"applovin fails, startapp fills",
         {{"admob", Fill::None}, {"applovin", Fill::Fail}, {"startapp", Fill::Fill}},
         1,
         0,
         4.2},
        {"none anywhere", {{"admob", Fill::None}, {"applovin", Fill::None}, {"startapp", Fill::None}}, 2, 1, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(c.ads);
        auto* ads = AdNetwork::getInstance();
        ads->showRewardAd();
        // A failing ad also shows its card first, so the card is expected here for both outcomes,
        // with the result still 0 until it ends.
        if (c.messages == 0) {
            EXPECT_TRUE(cardShowing());
            EXPECT_EQ(ads->rewardResult, 0);
        }
        wait(c.waitFor);
        EXPECT_EQ(ads->rewardResult, c.result);
        EXPECT_EQ(zv::System::getMessages().size(), c.messages);
        EXPECT_FALSE(cardShowing());
    }
}

TEST_F(SimulatedWalks, BannersShowABarAndSquashOrLeaveTheScaleAlone) {
    startWith({});
    EXPECT_TRUE(TestAdOverlay::isBannerShowing("ADMOB"));
    float ratio = store().getFloatForKey(Keys::AdScaleRatio);
    // The scene is squashed by the share of the screen's height that the bar covers: a bar of 100
    // pixels would give 1 - 100 / 1136, about 0.912.
    EXPECT_NEAR(ratio, 1.f - TestAdOverlay::bannerHeightPixels() / 1136.f, 1e-5);
    wait(2);
    // Fetched after the wait, because the game may have moved on to another scene meanwhile; the
    // new one must carry both the scale and the bar.
    auto* running = zv::Director::getInstance()->getRunningScene();
    EXPECT_NEAR(running->getScaleY(), ratio, 1e-5);
    EXPECT_NE(running->getChildByName("TestAdBanner ADMOB"), nullptr) << "the bar follows scene changes";

    startWith({{"admob", Fill::None}, {"applovin", Fill::Fill}});
    EXPECT_TRUE(TestAdOverlay::isBannerShowing("APPLOVIN"));
    EXPECT_LT(store().getFloatForKey(Keys::AdScaleRatio), 1.f);

    startWith({{"admob", Fill::Fail}, {"applovin", Fill::None}, {"startapp", Fill::Fail}});
    wait(1);
    EXPECT_FLOAT_EQ(store().getFloatForKey(Keys::AdScaleRatio), 1.f);
    // Two networks are set to fail and each reports it; the one set to None reports nothing. With
    // no bar on screen the scale stays at 1.
    EXPECT_EQ(hostCalls("failedToLoadBanner"), 2);
    EXPECT_FLOAT_EQ(zv::Director::getInstance()->getRunningScene()->getScaleY(), 1.f);
}

TEST_F(SimulatedWalks, OfflineHostSaysSoAndInterstitialShowsACard) {
    launch({2024, 3, 5}, 640, 1136, {{"admob", Fill::None}, {"startapp", Fill::Fill}}, true);
    EXPECT_FALSE(CommanBridge::getInstance()->isInternetConnected());
    wait(3);
    // Being offline is the host's answer about the network; it does not keep a simulated network
    // from filling.
    AdNetwork::getInstance()->showFullAd();
    EXPECT_TRUE(cardShowing());
    wait(3.1);
    EXPECT_FALSE(cardShowing());
}

}  // namespace

namespace {

TEST_F(SimulatedHostTest, ANewerTestAdKeepsItsOwnTime) {
    int done = 0;
    // The first card runs from 0 to 3 s and the second from 2 to 5 s. At 3.1 s the first has
    // reported done while the second still stands, and at 5.1 s both have reported and the screen
    // is clear.
    TestAdOverlay::showCard("ADMOB", "gameover", 3.0f, [&] { ++done; });
    wait(2.0);
    TestAdOverlay::showCard("UNITY", "video", 3.0f, [&] { ++done; });
    wait(1.1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(TestAdOverlay::isCardShowing()) << "the first card's end must not take the second away";
    ASSERT_NE(scene()->getChildByName(TestAdOverlay::kCardName), nullptr);
    EXPECT_NE(scene()->getChildByName(TestAdOverlay::kCardName)->getChildByName("UNITY video"), nullptr);
    wait(2.0);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(TestAdOverlay::isCardShowing());
}

}  // namespace

namespace {

// What the game's own listeners hear while a test ad shows.
struct Heard {
    std::vector<std::string> events;
    zv::RefPtr<zv::EventListenerTouchAllAtOnce> touches;
    zv::RefPtr<zv::EventListenerKeyboard> keys;
    // The listeners' lambdas keep `this`, so the object must stay where it was built for as long
    // as events are sent. Entries are the phase followed by the touch id, such as "down7".
    explicit Heard(zv::Node* node) {
        auto* t = zv::EventListenerTouchAllAtOnce::create();
        auto note = [this](const char* phase) {
            return [this, phase](const std::vector<zv::Touch*>& ts, zv::Event*) {
                for (zv::Touch* touch : ts) events.push_back(phase + std::to_string(touch->getId()));
            };
        };
        t->onTouchesBegan = note("down");
        t->onTouchesMoved = note("move");
        t->onTouchesEnded = note("up");
        t->onTouchesCancelled = note("cancel");
        auto* k = zv::EventListenerKeyboard::create();
        k->onKeyPressed = [this](zv::KeyCode, zv::Event*) { events.push_back("back"); };
        // From here on this name hides the member list. The lambdas above come before it and still
        // write to the member.
        auto* events = zv::Director::getInstance()->getEventDispatcher();
        events->addEventListenerWithSceneGraphPriority(t, node);
        events->addEventListenerWithFixedPriority(k, -10);  // ahead of the scene, as a popup's would be
        touches = t;
        keys = k;
    }
};

void finger(zv::EventTouch::EventCode code, int id) {
    zv::RefPtr<zv::Touch> t(new zv::Touch());
    // The RefPtr took a reference of its own, so the one from `new` is given back and the touch
    // dies with `t`. The event holds a plain pointer to it, which is valid because the dispatch
    // ends before this function returns.
    t->release();
    t->setTouchInfo(id, zv::Vec2(320, 568));
    zv::EventTouch e;
    e.setEventCode(code);
    e.setTouches({t.get()});
    zv::Director::getInstance()->getEventDispatcher()->dispatchEvent(&e);
}

void backKey() {
    zv::EventKeyboard e(zv::KeyCode::KEY_BACK, true);
    zv::Director::getInstance()->getEventDispatcher()->dispatchEvent(&e);
}

}  // namespace

// A full-screen test ad is what a phone's ad is: nothing under it hears a touch
// or the back key; a finger that went down on it stays its own after it goes;
// a finger that was down before may still lift.
TEST_F(SimulatedHostTest, TheTestAdCardTakesEveryTouchAndTheBackKey) {
    using Code = zv::EventTouch::EventCode;
    // Finger 7 is heard going down and, under the card, lifting. Fingers 1 and 2 land on the card,
    // so their later move, end and cancel stay unheard even after it has gone, and so does the
    // first back key. Finger 3 and the second back key come afterwards and get through.
    Heard heard(scene());
    finger(Code::BEGAN, 7);  // down before the card
    TestAdOverlay::showCard("ADMOB", "rewarded", 3.0f, nullptr);
    frames(1);
    finger(Code::BEGAN, 1);
    finger(Code::MOVED, 1);
    backKey();
    finger(Code::ENDED, 7);
    finger(Code::BEGAN, 2);
    wait(3.1);
    ASSERT_FALSE(TestAdOverlay::isCardShowing());
    finger(Code::MOVED, 2);
    finger(Code::ENDED, 2);
    finger(Code::CANCELLED, 1);
    finger(Code::BEGAN, 3);
    backKey();
    const std::vector<std::string> expected = {"down7", "up7", "down3", "back"};
    EXPECT_EQ(heard.events, expected);
}

// The share picture is the game alone: the host's loading veil, the test banner
// and a test ad are the host's views, never in a capture.
TEST_F(SimulatedHostTest, HostViewsAreLeftOutOfCaptures) {
    SimulatedHost sim;
    sim.showLoadingBar();
    TestAdOverlay::showBanner("APPLOVIN");
    TestAdOverlay::showCard("UNITY", "video", 3.0f, nullptr);
    frames(1);
    for (const char* name : {"HostLoadingBar", "TestAdBanner APPLOVIN", TestAdOverlay::kCardName}) {
        zv::Node* node = scene()->getChildByName(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_TRUE(node->isLeftOutOfCaptures()) << name;
    }
}

namespace {

// A callback that comes again before its frame is the same news; the banner and
// the volume keep the latest word.
TEST_F(Bridge, RepeatedCallbacksBeforeTheirFrameRunOnceWithTheLatestState) {
    // The whole list is compared below, so records from the set-up must go first.
    Host::clearRecords();
    for (int i = 0; i < 50; ++i) HostCallbacks::saveShareCallback();
    HostCallbacks::volumeOff();
    HostCallbacks::volumeOn();
    HostCallbacks::volumeOff();
    HostCallbacks::resetviewscale(80.f);
    HostCallbacks::resetviewscale(120.f);
    // 53 calls of saving and volume and two of scaling wait as three entries at most, one per
    // kind: volumeOn and volumeOff share one, and the later scale, 120, replaces 80.
    EXPECT_LE(zv::Director::getInstance()->getScheduler()->getMainThreadQueueSize(), 3u);
    frames(1);
    std::vector<std::string> calls;
    for (const HostRecord& r : Host::records()) calls.push_back(r.call + (r.args.empty() ? "" : " " + r.args[0]));
    const std::vector<std::string> expected = {"saveShareCallback", "volumeOff", "resetviewscale 120"};
    EXPECT_EQ(calls, expected);
    EXPECT_FLOAT_EQ(zv::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.f);
    // The next ones are heard again, and a queue thrown away unrun frees them too.
    HostCallbacks::resetviewscale1();
    // Throws the waiting call away without running it. If its "already waiting" mark stayed
    // behind, the next call would be taken for a repeat and never be heard.
    zv::Director::getInstance()->getScheduler()->unscheduleAll();
    HostCallbacks::resetviewscale1();
    frames(1);
    EXPECT_EQ(Host::records().back().call, "resetviewscale1");
}

TEST_F(Bridge, TheHostRecordKeepsARecentWindow) {
    Host::clearRecords();
    const size_t extra = 25;
    // With 25 calls more than the window holds, call0 to call24 fall out at the front, so the
    // oldest one kept is call25 and the dropped count is 25.
    for (size_t i = 0; i < Host::kRecordWindow + extra; ++i) Host::record("call" + std::to_string(i));
    const auto records = Host::records();
    ASSERT_EQ(records.size(), Host::kRecordWindow);
    EXPECT_EQ(records.front().call, "call" + std::to_string(extra));
    EXPECT_EQ(Host::droppedRecords(), extra);
    EXPECT_EQ(hostRecordsDumpSection().asValueMap().at("dropped").asInt(), 25);
}

// Four SDK threads calling back as fast as they can while the game plays its
// splash and menus: the queue stays a handful, the record its window, and
// nothing races (the tsan preset runs this too).
class BridgeWhilePlaying : public coretest::GameRun {};

TEST_F(BridgeWhilePlaying, AFloodOfCallbacksFromFourThreadsStaysBounded) {
    launch();
    std::atomic<bool> stop{false};
    std::atomic<long> calls{0};
    std::vector<std::thread> sdks;
    // `t` is copied because the loop changes it; the stop flag and the counter are shared by
    // reference, which is why they are atomic and why the threads must be joined before this
    // function ends.
    for (int t = 0; t < 4; ++t)
        sdks.emplace_back([&, t] {
            for (int i = 0; !stop; ++i) {
                // Adding `t` starts the threads at different kinds, so different callbacks meet in
                // the queue at the same time.
                switch ((i + t) % 6) {
                    case 0: HostCallbacks::volumeOn(); break;
                    case 1: HostCallbacks::volumeOff(); break;
                    case 2: HostCallbacks::resetviewscale(float(50 + i % 100)); break;
                    case 3: HostCallbacks::resetviewscale1(); break;
                    case 4: HostCallbacks::saveShareCallback(); break;
                    default: HostCallbacks::failedToLoadBanner(); break;
                }
                ++calls;
            }
        });
    size_t largest = 0;
    // Frames go on while the threads call, however the machine schedules them.
    for (int f = 0; f < 900 || calls < 200000; ++f) {
        // Measured before the frame runs, when the calls made since the last one are still
        // waiting.
        largest = std::max(largest, zv::Director::getInstance()->getScheduler()->getMainThreadQueueSize());
        wait(1.0 / 60.0);
    }
    stop = true;
    for (auto& th : sdks) th.join();
    // Lets the calls posted just before the threads stopped run before the record is measured.
    wait(0.1);
    EXPECT_LE(largest, 12u) << "one waiting call per kind, a few more at a frame's edge";
    EXPECT_LE(Host::records().size(), Host::kRecordWindow);
}

}  // namespace
