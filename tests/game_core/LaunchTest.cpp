// The launch sequence through the real start-up: first-launch defaults, the
// daily relock and its date keys, the review reset, the level table copy, the
// stored timers, the sound switches, background and foreground.

#include <fstream>

#include "game/core/StoreKeys.h"
#include "tests/game_core/GameCoreFixture.h"

namespace {

using coretest::Date;
using coretest::GameRun;

// Every lock key the relock writes, with the value it writes.
std::map<std::string, bool> relockTable() {
    // Builds the expected locks apart from the game's code. True means locked: even numbers are
    // locked and odd ones free, and 0 counts as even. For the grouped keys only the second number
    // decides, so Flower_3_4 is locked and Flower_3_3 is free.
    std::map<std::string, bool> keys;
    for (int n = 0; n <= 20; ++n)
        for (const char* f : {Keys::Candy_Spray_Ad_fmt, Keys::Frute_Ad_fmt, Keys::Choco_Ad_fmt, Keys::Stick_Ad_fmt})
            keys[keyFor(f, n)] = n % 2 == 0;
    for (int g = 1; g <= 6; ++g)
        for (int i = 1; i <= 10; ++i)
            for (const char* f : {Keys::Decoration_fmt, Keys::Flower_fmt}) keys[keyFor(f, g, i)] = i % 2 == 0;
    return keys;
}

class Launch : public GameRun {};

// A fresh folder must end up with each default really written, and the matching globals must hold
// the same values.
TEST_F(Launch, FirstLaunchWritesEveryDefault) {
    launch({2024, 3, 5});
    zv::Store& s = store();
    const std::pair<const char*, int> ints[] = {
        {Keys::isReviewCancle, 0}, {Keys::Prv_Day, 0},      {Keys::Start_Day, 1},  // the daily check sets 1
        {Keys::Total_spin, 0},     {Keys::Level_Number, 1}, {Keys::Total_Score, 0},
        {Keys::Coin_Total, 0},     {Keys::avalableNoOfChanceToViewVideo, 7},
        {Keys::avalableNoOfChanceToViewVideoForSpin, 7},
    };
    for (auto& [key, value] : ints) {
        // An absent integer key also reads as 0, so the value alone would not show that a default
        // of 0 was written.
        EXPECT_TRUE(s.hasKey(key)) << key;
        EXPECT_EQ(s.getIntegerForKey(key), value) << key;
    }
    for (const char* key : {Keys::isGameLaunchFirstTime, Keys::isMusicOn, Keys::isSoundOn, Keys::isSpinEnable}) {
        EXPECT_TRUE(s.getBoolForKey(key)) << key;
    }
    for (int level = 1; level <= 8; ++level) {
        EXPECT_EQ(s.getIntegerForKey(keyFor(Keys::level_complate_fmt, level)), 1);
        for (int star = 1; star <= 10; ++star) {
            ASSERT_TRUE(s.hasKey(keyFor(Keys::level_Star_fmt, level, star)));
            EXPECT_EQ(s.getIntegerForKey(keyFor(Keys::level_Star_fmt, level, star)), 0);
        }
    }
    // The table stops at level 8; a key for level 9 would mean that the loop ran one too far.
    EXPECT_FALSE(s.hasKey(keyFor(Keys::level_complate_fmt, 9)));
    // The check comes straight after the launch, before the splash has started any banner, so the
    // ratio is still the full height.
    EXPECT_FLOAT_EQ(s.getFloatForKey(Keys::AdScaleRatio), 1.0f);
    EXPECT_TRUE(isSpinEnable);
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 7);
    EXPECT_EQ(avalableNoOfChanceToViewVideoForSpin, 7);
}

TEST_F(Launch, FirstLaunchAlsoRelocksWithTodaysDateKeys) {
    launch({2024, 3, 5});
    // A first launch has no date key yet, so the daily check counts the day as new and writes the
    // whole lock table.
    for (auto& [key, locked] : relockTable()) EXPECT_EQ(store().getBoolForKey(key), locked) << key;
    // 5 March 2024: years since 1900, month from 0, day.
    EXPECT_EQ(store().getIntegerForKey("Last_Date_12425_0"), 1);
    // The key runs 124, 2 and 5 together. Under it, _0 holds a mark of 1, _1 the day, _2 the month
    // counted from 1 (so 3, although the key itself has 2) and _3 the years since 1900.
    EXPECT_EQ(store().getIntegerForKey("Last_Date_12425_1"), 5);
    EXPECT_EQ(store().getIntegerForKey("Last_Date_12425_2"), 3);
    EXPECT_EQ(store().getIntegerForKey("Last_Date_12425_3"), 124);
    EXPECT_EQ(store().getIntegerForKey(Keys::Prv_Day), 0);
    // Bottle 2 of recipe 1 starts locked, bottle 1 free.
    EXPECT_TRUE(store().getBoolForKey("Candy_Spray_Ad_2"));
    EXPECT_FALSE(store().getBoolForKey("Candy_Spray_Ad_1"));
}

// The date key decides: with today's key present, a start leaves unlocks and Start_Day alone; with
// a new date it locks the even keys again and sets Start_Day back to 1.
TEST_F(Launch, SameDayKeepsUnlocksNextDayRelocks) {
    launch({2024, 3, 5});
    // A video unlocked chocolate 2 and flower 3/4; a scene changed a default.
    store().setBoolForKey("Choco_Ad_2", false);
    store().setBoolForKey("Flower_3_4", false);
    store().setIntegerForKey(Keys::Start_Day, 7);
    // The next start reads the folder again, so the changes have to be on disk before it.
    store().flush();

    // The table is read back after the two unlocks, so the comparison below covers them together
    // with the locks nobody touched.
    std::map<std::string, bool> before;
    for (auto& [key, locked] : relockTable()) before[key] = store().getBoolForKey(key);

    relaunch({2024, 3, 5});
    for (auto& [key, locked] : before) EXPECT_EQ(store().getBoolForKey(key), locked) << key;
    EXPECT_FALSE(store().getBoolForKey("Choco_Ad_2"));
    EXPECT_FALSE(store().getBoolForKey("Flower_3_4"));
    EXPECT_EQ(store().getIntegerForKey(Keys::Start_Day), 7);

    relaunch({2024, 3, 6});
    EXPECT_TRUE(store().getBoolForKey("Choco_Ad_2"));
    EXPECT_TRUE(store().getBoolForKey("Flower_3_4"));
    EXPECT_EQ(store().getIntegerForKey(Keys::Start_Day), 1);
    // The new day has its own key, 124, 2 and 6 run together, and its mark is set so that a
    // further start on 6 March would not relock.
    EXPECT_EQ(store().getIntegerForKey("Last_Date_12426_0"), 1);
}

TEST_F(Launch, DatesSharingAKeyDoNotRelockTwice) {
    // 11 February and 1 December 2024 both give Last_Date_124111_0.
    launch({2024, 2, 11});
    // The parts are joined without a separator: 124, 1, 11 for February and 124, 11, 1 for
    // December both read 124111.
    EXPECT_EQ(store().getIntegerForKey("Last_Date_124111_0"), 1);
    // Stick_Ad_4 has an even number, so a relock would set it to true again; staying false shows
    // that none took place.
    store().setBoolForKey("Stick_Ad_4", false);
    store().flush();
    relaunch({2024, 12, 1});
    EXPECT_FALSE(store().getBoolForKey("Stick_Ad_4")) << "the shared key counts as today's";
}

// Only a stored 2 is put back to 0 at the next start. 1 stays, and so does a value outside the
// usual ones, such as 5.
TEST_F(Launch, DeclinedReviewIsOfferedAgainRatedStaysRated) {
    const std::pair<int, int> cases[] = {{2, 0}, {1, 1}, {0, 0}, {5, 5}};
    for (auto [stored, expected] : cases) {
        // The folder is kept between rows, so from the second row on this is a later start and not
        // a first one. Each row therefore writes its own value before the relaunch.
        launch();
        store().setIntegerForKey(Keys::isReviewCancle, stored);
        store().flush();
        relaunch({2024, 3, 5});
        EXPECT_EQ(store().getIntegerForKey(Keys::isReviewCancle), expected) << "stored " << stored;
    }
}

// At start-up the two switches act apart: with music off and sound on, effects still come up at
// 0.6. An on switch always gives the fixed volume, 1.0 for music and 0.6 for effects.
TEST_F(Launch, SoundSwitchesComeBackFromTheStore) {
    struct Case {
        bool music, sound;
        float musicVolume, effectsVolume;
    };
    const Case cases[] = {{true, true, 1.0f, 0.6f}, {false, true, 0.f, 0.6f}, {true, false, 1.0f, 0.f},
                          {false, false, 0.f, 0.f}};
    for (const Case& c : cases) {
        launch();
        store().setBoolForKey(Keys::isMusicOn, c.music);
        store().setBoolForKey(Keys::isSoundOn, c.sound);
        // The switches are written straight to the store, past the setters, so the globals and
        // volumes checked below can only come from the next start reading them.
        store().flush();
        relaunch({2024, 3, 5});
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", sound " + (c.sound ? "on" : "off"));
        EXPECT_EQ(isMusicOn, c.music);
        EXPECT_EQ(isSoundOn, c.sound);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), c.musicVolume);
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), c.effectsVolume);
    }
}

// Going to the background stops the loop and mutes both channels; coming back starts the loop and,
// with music on, sets both to 1.0. The effects volume thus differs from its usual 0.6 after a
// trip.
TEST_F(Launch, BackgroundAndForegroundTouchOnlyLoopAndVolumes) {
    launch();
    auto* director = zv::Director::getInstance();
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.6f);

    app().applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimationRunning());
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.f);
    app().applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimationRunning());
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f) << "not 0.6 until the next switch change";
    // Setting the switch to the value it already has still writes the volume, which is what brings
    // 0.6 back.
    GameApplication::setSoundStatus(1);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.6f);

    // Music switched off: both stay silent through the trip.
    GameApplication::setMusicStatus(0);
    GameApplication::setSoundStatus(0);
    app().applicationDidEnterBackground();
    app().applicationWillEnterForeground();
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.f);
    // The trip mutes and restores volumes but must not write the switches, so both are still off
    // in the store as the player left them.
    EXPECT_FALSE(store().getBoolForKey(Keys::isMusicOn));
    EXPECT_FALSE(store().getBoolForKey(Keys::isSoundOn));
}

TEST_F(Launch, SwitchesPersistAndSetTheirVolume) {
    launch();
    // The argument is a float used as a yes or no: 0 is off and anything else is on, -1 included.
    // It is not a volume, so 0.5 gives music at 1.0 and effects at 0.6, the same as 1 does.
    const std::pair<float, bool> cases[] = {{0.f, false}, {1.f, true}, {0.5f, true}, {-1.f, true}};
    for (auto [on, expected] : cases) {
        GameApplication::setMusicStatus(on);
        GameApplication::setSoundStatus(on);
        EXPECT_EQ(isMusicOn, expected);
        EXPECT_EQ(isSoundOn, expected);
        EXPECT_EQ(store().getBoolForKey(Keys::isMusicOn), expected);
        EXPECT_EQ(store().getBoolForKey(Keys::isSoundOn), expected);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), expected ? 1.0f : 0.f);
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), expected ? 0.6f : 0.f);
    }
}

TEST_F(Launch, ScenesArriveSquashedToTheStoredBannerRoom) {
    launch();
    EXPECT_FLOAT_EQ(zv::Director::getInstance()->arrivingSceneScaleY(), 1.0f);
    store().setFloatForKey(Keys::AdScaleRatio, 0.92f);
    // The new ratio is seen at once, without a frame or a restart, so the director asks the store
    // each time a scene arrives and keeps no copy of its own.
    EXPECT_FLOAT_EQ(zv::Director::getInstance()->arrivingSceneScaleY(), 0.92f);
    // A stale ratio from the last run is put back to 1.0 by the next start.
    store().flush();
    relaunch({2024, 3, 5});
    EXPECT_FLOAT_EQ(store().getFloatForKey(Keys::AdScaleRatio), 1.0f);
}

TEST_F(Launch, CopiesTheLevelTableOnceAndNeverOverwritesIt) {
    launch();
    auto copy = dataDir() / "LevelInfo.plist";
    // The table may be absent from the assets, and then there is nothing to copy. The second half
    // still works, because it writes the file itself.
    if (!zv::FileUtils::getInstance()->fullPathForFilename("LevelInfo.plist").empty()) {
        ASSERT_TRUE(std::filesystem::exists(copy));
        // Being there is not enough: the copy has to parse to a table with something in it.
        EXPECT_FALSE(zv::FileUtils::getValueMapFromString(
                         zv::FileUtils::getInstance()->getStringFromFile(copy.string()))
                         .empty());
    }
    { std::ofstream(copy) << "<plist><dict><key>mine</key><true/></dict></plist>"; }
    // The marked file stands for a table already in the folder; the start must leave it alone,
    // even though it differs from the asset.
    relaunch({2024, 3, 5});
    std::ifstream in(copy);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("mine"), std::string::npos);
}

// Start-up's steps one at a time, on a store in memory.
class LaunchSteps : public coretest::EngineOnly {};

TEST_F(LaunchSteps, LevelTableThatCannotBeReadIsSkippedWithAWarning) {
    auto assets = coretest::freshDir("assets");
    auto writable = coretest::freshDir("writable");
    auto* files = zv::FileUtils::getInstance();
    // The file helper is one shared object, so its search paths are kept here and put back at the
    // end for the tests that follow.
    auto oldPaths = files->getSearchPaths();
    files->setSearchPaths({assets.string()});
    files->setWritablePath(writable.string());
    struct Case {
        const char* content;  // null: no asset
        bool copied;
    };
    // A missing asset, text that is no property list and a list with an empty dictionary are all
    // refused with a logged line; only a table with an entry is copied.
    const Case cases[] = {{nullptr, false},
                          {"this is not a property list", false},
                          {"<?xml version=\"1.0\"?><plist><dict></dict></plist>", false},
                          {"<?xml version=\"1.0\"?><plist><dict><key>levels</key><integer>4</integer></dict></plist>",
                           true}};
    for (const Case& c : cases) {
        // Both files go before each row: a copy that is already there is never overwritten and
        // would pass for this row's result.
        std::filesystem::remove(assets / "LevelInfo.plist");
        std::filesystem::remove(writable / "LevelInfo.plist");
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on disk before the copy is tried.
        if (c.content) std::ofstream(assets / "LevelInfo.plist") << c.content;
        // A new capture per row means that the warning looked for below was logged by this row and
        // not by an earlier one.
        coretest::LogCapture log;
        GameApplication::copyLevelTable();
        SCOPED_TRACE(c.content ? c.content : "(missing)");
        EXPECT_EQ(std::filesystem::exists(writable / "LevelInfo.plist"), c.copied);
        if (!c.copied) {
            EXPECT_TRUE(log.contains("LevelInfo.plist"));
        }
    }
    // The last row is the one that copies, so its file is still there and must read back with the
    // same content.
    EXPECT_EQ(files->getValueMapFromFile((writable / "LevelInfo.plist").string())["levels"].asInt(), 4);
    files->setSearchPaths(oldPaths);
    std::filesystem::remove_all(assets);
    std::filesystem::remove_all(writable);
}

// The check answers true when it treats the date as new and false when the key is already marked.
// The date is given as years since 1900, month from 0 and day, so {124, 1, 12} is 12 February 2024
// with the key 124112.
TEST_F(LaunchSteps, DailyCheckRunsOncePerDateKey) {
    EXPECT_TRUE(GameApplication::dailyCheck({124, 1, 11}));
    EXPECT_FALSE(GameApplication::dailyCheck({124, 1, 11}));
    EXPECT_FALSE(GameApplication::dailyCheck({124, 11, 1}));  // same key, kept so
    EXPECT_TRUE(GameApplication::dailyCheck({124, 1, 12}));
    EXPECT_EQ(store().getIntegerForKey("Last_Date_124112_2"), 2);  // month stored from 1
}

// One stored state of the reward timer and whether a start should refill the chances. Seconds and
// time are strings because the store keeps them as strings, which is also how text that is no
// number can get in.
struct TimerCase {
    const char* name;
    std::string seconds, time;  // stored strings; "-" for absent
    int chances;
    bool expectReset;
};

class StoredTimers : public coretest::EngineOnly, public ::testing::WithParamInterface<TimerCase> {};

// The present moment is handed in and not read from a clock, so the edge can be tested to a single
// unit with kNow - 1, kNow and kNow + 1.
constexpr int64_t kNow = 1'700'000'000'000;

// A refill needs three things at once: a timer length other than 0, a due time not later than now,
// and no chances left. It then clears both timer values and sets the chances to 7, in the globals
// and in the store alike.
TEST_P(StoredTimers, RewardTimerRefillsTheChancesOnceDue) {
    const TimerCase& c = GetParam();
    // A dash leaves the key out altogether, which is a different state from a stored "0".
    if (c.seconds != "-") store().setStringForKey(Keys::nextRewardAdSeconds, c.seconds);
    if (c.time != "-") store().setStringForKey(Keys::nextRewardAdTime, c.time);
    store().setIntegerForKey(Keys::avalableNoOfChanceToViewVideo, c.chances);
    coretest::LogCapture log;
    GameApplication::restoreTimers(kNow);
    if (c.expectReset) {
        EXPECT_EQ(nextRewardAdSeconds, 0);
        EXPECT_EQ(nextRewardAdTime, 0);
        EXPECT_EQ(store().getStringForKey(Keys::nextRewardAdSeconds), "0");
        EXPECT_EQ(store().getStringForKey(Keys::nextRewardAdTime), "0");
        EXPECT_EQ(avalableNoOfChanceToViewVideo, 7);
        EXPECT_EQ(store().getIntegerForKey(Keys::avalableNoOfChanceToViewVideo), 7);
        EXPECT_TRUE(log.contains("Video Chance : 7"));
    } else {
        // Without a refill the chances must come through as stored, in the global and in the
        // store, and nothing is logged about them.
        EXPECT_EQ(avalableNoOfChanceToViewVideo, c.chances);
        EXPECT_EQ(store().getIntegerForKey(Keys::avalableNoOfChanceToViewVideo), c.chances);
        EXPECT_FALSE(log.contains("Video Chance"));
    }
}

// Due exactly now counts as due, and -2 chances count as none left. Three chances left block the
// refill even when the time is long past, and text in place of numbers causes none. The lowest
// 64-bit value must also count as past: now minus that value would overflow, while a plain
// comparison holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredTimers,
    ::testing::Values(TimerCase{"Due", "3600000", std::to_string(kNow - 1), 0, true},
                      TimerCase{"DueNow", "3600000", std::to_string(kNow), 0, true},
                      TimerCase{"NegativeChances", "5", "5", -2, true},
                      TimerCase{"NotYet", "3600000", std::to_string(kNow + 1), 0, false},
                      TimerCase{"ChancesLeft", "3600000", "5", 3, false},
                      TimerCase{"NoSeconds", "0", "5", 0, false}, TimerCase{"Absent", "-", "-", 0, false},
                      TimerCase{"NotANumber", "soon", "later", 0, false},
                      TimerCase{"Huge", "1", "-9223372036854775808", 0, true}),
    [](const auto& p) { return std::string(p.param.name); });

// A due time brings a disabled spin back and clears the stored time. A later time leaves the spin
// off and marks the timer as started. A spin already enabled keeps its old time, due or not.
TEST_F(LaunchSteps, SpinTimerEnablesTheSpinOnceDue) {
    struct Case {
        bool enabled;
        int64_t time;
        bool timerStarted, enabledAfter, cleared;
    };
    const Case cases[] = {
        {false, kNow - 10, false, true, true},   // due: the spin comes back
        {false, kNow + 10, true, false, false},  // running
        {true, kNow - 10, false, true, false},   // already enabled: untouched
    };
    for (const Case& c : cases) {
        // The flag is a global that the running row sets to true, so it has to be put back or the
        // row after it would start with it on.
        isSpinTimerStart = false;
        store().setBoolForKey(Keys::isSpinEnable, c.enabled);
        store().setStringForKey(Keys::nextSpinSeconds, "86400000");
        store().setStringForKey(Keys::nextSpinTime, std::to_string(c.time));
        GameApplication::restoreTimers(kNow);
        EXPECT_EQ(isSpinTimerStart, c.timerStarted);
        EXPECT_EQ(isSpinEnable, c.enabledAfter);
        EXPECT_EQ(store().getBoolForKey(Keys::isSpinEnable), c.enabledAfter);
        // Cleared means the text "0" in the store and 0 in the global. In the third row both keep
        // kNow - 10, so the time is loaded even though nothing is done with it.
        EXPECT_EQ(store().getStringForKey(Keys::nextSpinTime) == "0", c.cleared);
        EXPECT_EQ(nextSpinTime == 0, c.cleared);
    }
}

}  // namespace
