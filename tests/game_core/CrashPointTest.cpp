// First launch cut short at every point where the store file grows: a child
// process runs the launch's store steps under a file-size limit and dies at the
// first write past it, as a kill would stop it there. After each, the next start
// must find first launch either not done or complete, and the day's marker only
// with the whole relock.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "engine/services/Store.h"
#include "game/app/GameApplication.h"
#include "game/core/Globals.h"
#include "game/core/StoreKeys.h"
#include "tests/game_core/GameCoreFixture.h"

namespace {

void dieAtTheLimit(int) { _exit(9); }

// 0: finished; 9: stopped at the limit.
int launchStepsUnderLimit(const std::string& path, rlim_t limit) {
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, dieAtTheLimit);
        rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        zv::Store::getInstance()->open(path);
        GameApplication::writeFirstLaunchDefaults();
        GameApplication::dailyCheck({124, 2, 5});
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> launchDefaults() {
    std::vector<std::string> keys = {Keys::isMusicOn,   Keys::isSoundOn,     Keys::isReviewCancle,
                                     Keys::Total_spin,  Keys::Level_Number,  Keys::Total_Score,
                                     Keys::Coin_Total,  Keys::isSpinEnable,  Keys::avalableNoOfChanceToViewVideo,
                                     Keys::avalableNoOfChanceToViewVideoForSpin};
    for (int level = 1; level <= 8; ++level) {
        keys.push_back(keyFor(Keys::level_complate_fmt, level));
        for (int star = 1; star <= 10; ++star) keys.push_back(keyFor(Keys::level_Star_fmt, level, star));
    }
    return keys;
}

std::vector<std::string> relockKeys() {
    std::vector<std::string> keys;
    for (int n = 0; n <= 20; ++n)
        for (const char* f : {Keys::Candy_Spray_Ad_fmt, Keys::Frute_Ad_fmt, Keys::Choco_Ad_fmt, Keys::Stick_Ad_fmt})
            keys.push_back(keyFor(f, n));
    for (int g = 1; g <= 6; ++g)
        for (int i = 1; i <= 10; ++i)
            for (const char* f : {Keys::Decoration_fmt, Keys::Flower_fmt}) keys.push_back(keyFor(f, g, i));
    return keys;
}

}  // namespace

class CrashPoint : public coretest::EngineOnly {};

TEST_F(CrashPoint, FirstLaunchAndRelockAreAllOrNothing) {
    auto dir = coretest::freshDir("crashpoint");
    const std::string path = (dir / "store.sqlite").string();
    const auto defaults = launchDefaults();
    const auto relock = relockKeys();
    int cut = 0;
    for (rlim_t limit = 0;; limit += 2048) {
        ASSERT_LT(limit, 4u << 20) << "the launch never finished";
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
        const int status = launchStepsUnderLimit(path, limit);
        ASSERT_TRUE(status == 0 || status == 9) << "child ended with " << status;
        SCOPED_TRACE("stopped past byte " + std::to_string(limit));
        zv::Store after;
        after.open(path);
        if (after.getBoolForKey(Keys::isGameLaunchFirstTime)) {
            for (const auto& key : defaults) ASSERT_TRUE(after.hasKey(key)) << key;
            EXPECT_TRUE(after.getBoolForKey(Keys::isMusicOn));
        }
        if (after.getIntegerForKey("Last_Date_12425_0") == 1) {
            for (const auto& key : relock) ASSERT_TRUE(after.hasKey(key)) << key;
            EXPECT_EQ(after.getIntegerForKey(Keys::Start_Day), 1);
        }
        if (status == 0) break;
        ++cut;
    }
    EXPECT_GT(cut, 0) << "the limit never cut the launch short";
    std::filesystem::remove_all(dir);
}

// --- killed for real -----------------------------------------------------------------------

namespace {

using Clock = std::chrono::steady_clock;

// A child that runs `work` on the store at `path` and is killed `after` into it
// (never, when after is negative). Returns how long it ran.
std::chrono::microseconds runAndKill(const std::string& path, const std::function<void()>& work,
                                     std::chrono::microseconds after) {
    const auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        zv::Store::getInstance()->open(path);
        work();
        zv::Store::destroyInstance();
        _exit(0);
    }
    if (after.count() >= 0) {
        // Waiting on a real process: the kill has to land in its wall-clock run.
        std::this_thread::sleep_for(after);
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

constexpr int kHeavyKeys = 200;

void writeGenerations() {
    zv::Store* s = zv::Store::getInstance();
    for (int generation = 1;; ++generation) {
        for (int k = 0; k < kHeavyKeys; ++k) s->setIntegerForKey("heavy_" + std::to_string(k), generation);
        s->setStringForKey("heavy_note", "generation " + std::to_string(generation));
        s->flush();
        if (generation == 400) return;  // long enough to be killed inside
    }
}

void firstLaunch() {
    zv::Store::getInstance()->setFloatForKey(Keys::AdScaleRatio, 1.0f);
    zv::Store::getInstance()->flush();
    GameApplication::writeFirstLaunchDefaults();
    GameApplication::dailyCheck({124, 2, 5});
}

}  // namespace

// A hundred kill -9s at random moments of first launch and of heavy writing:
// each time the store opens, every value is an old one or a new one written
// with it in the same save, and first launch is either not done or complete.
TEST_F(CrashPoint, KilledAtRandomTheStoreIsAlwaysWholeAndFirstLaunchAllOrNothing) {
    auto dir = coretest::freshDir("kill");
    const std::string path = (dir / "store.sqlite").string();
    const auto defaults = launchDefaults();
    const auto relock = relockKeys();
    auto clean = [&] {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    };
    clean();
    const auto launchTime = runAndKill(path, firstLaunch, std::chrono::microseconds(-1));
    clean();
    const auto heavyTime = runAndKill(path, writeGenerations, std::chrono::microseconds(-1));
    std::mt19937 random(20240305);
    int launchesCut = 0, heavyCut = 0;
    for (int round = 0; round < 100; ++round) {
        const bool launching = round % 2 == 0;
        const auto span = launching ? launchTime : heavyTime;
        const auto after = std::chrono::microseconds(random() % (span.count() + 1));
        SCOPED_TRACE((launching ? "first launch killed at " : "heavy writing killed at ") +
                     std::to_string(after.count()) + " us");
        if (launching) clean();
        const auto ran = runAndKill(path, launching ? std::function<void()>(firstLaunch) : writeGenerations, after);
        (launching ? launchesCut : heavyCut) += ran < span;
        zv::Store reopened;
        ASSERT_TRUE(reopened.open(path));
        ASSERT_TRUE(reopened.getQuarantinedFiles().empty());
        if (reopened.getBoolForKey(Keys::isGameLaunchFirstTime)) {
            for (const auto& key : defaults) ASSERT_TRUE(reopened.hasKey(key)) << key;
            EXPECT_TRUE(reopened.getBoolForKey(Keys::isMusicOn));
        }
        if (reopened.getIntegerForKey("Last_Date_12425_0") == 1) {
            for (const auto& key : relock) ASSERT_TRUE(reopened.hasKey(key)) << key;
        }
        if (!launching) {
            // One save wrote every key of a generation: they all agree.
            const int generation = reopened.getIntegerForKey("heavy_0", 0);
            for (int k = 1; k < kHeavyKeys; ++k)
                ASSERT_EQ(reopened.getIntegerForKey("heavy_" + std::to_string(k), 0), generation) << k;
            if (generation > 0) {
                EXPECT_EQ(reopened.getStringForKey("heavy_note"), "generation " + std::to_string(generation));
            }
        }
    }
    EXPECT_GT(launchesCut, 10);
    EXPECT_GT(heavyCut, 10);
    std::filesystem::remove_all(dir);
}
