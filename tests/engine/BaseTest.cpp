/*
 * Checks the engine's base services by their visible results: log lines caught by a sink, numbers
 * drawn from seeded generators, and dates read from a clock that the test moves by hand. The sink,
 * the minimum level, the shared random seed and the fixed date are global state, so a test sets
 * what it needs before it looks. The log and clock tests also undo their sink and fixed date.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

using namespace zv;

TEST(Log, SinkAndMinimumLevel) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    setLogSink([&](LogLevel l, const std::string& s) { lines.emplace_back(l, s); });
    setMinLogLevel(LogLevel::Info);
    ZV_LOG_DEBUG("dropped %d", 1);
    zv::log("Video Chance : %d", 7);  // debug too
    ZV_LOG_INFO("info %s", "x");
    ZV_LOG_WARN("warn %.1f", 1.5);
    ZV_LOG_ERROR("%s", std::string(1000, 'e').c_str());  // longer than the small buffer
    setMinLogLevel(LogLevel::Debug);
    zv::log("Video Chance : %d", 7);
    // The sink writes into the local vector by reference, so it is taken off while that vector
    // still exists.
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::make_pair(LogLevel::Info, std::string("info x")));
    EXPECT_EQ(lines[1], std::make_pair(LogLevel::Warn, std::string("warn 1.5")));
    EXPECT_EQ(lines[2].second.size(), 1000u);
    EXPECT_EQ(lines[3], std::make_pair(LogLevel::Debug, std::string("Video Chance : 7")));
    EXPECT_EQ(zv::format("%s_%d_%d", "Flower", 2, 10), "Flower_2_10");
}

TEST(Random, SameSeedSameSequence) {
    seedRandom(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(zv::rand());
    seedRandom(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(zv::rand(), first[i]);
    seedRandom(43);
    int same = 0;
    for (int i = 0; i < 50; ++i) same += zv::rand() == first[i];
    // Two different seeds may still agree by chance at a place or two.
    EXPECT_LT(same, 3);
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 0x7fffffff);
    }
}

TEST(Random, IntRangesAreInclusive) {
    // Covers a single value, bounds given in reverse (3, -3 means the seven values -3 to 3) and
    // the whole int range.
    struct Case { int lo, hi; } cases[] = {{9000, 9999}, {0, 1}, {5, 5}, {3, -3}, {INT32_MIN, INT32_MAX}};
    Random r(7);
    for (const auto& c : cases) {
        const int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int v = r.nextInt(c.lo, c.hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        // Widened first, because INT32_MAX - INT32_MIN overflows an int.
        if (static_cast<long long>(hi) - lo < 10) {
            EXPECT_EQ(seen.size(), size_t(hi - lo + 1));
        }
        if (c.lo == 9000) {
            EXPECT_TRUE(seen.count(9000) && seen.count(9999));
        }
    }
}

TEST(Clock, FixedDateRunsWithVirtualTime) {
    Clock::setFixedDate(2024, 3, 5);
    EXPECT_TRUE(Clock::hasFixedDate());
    // Years count from 1900 and months from 0, so 5 March 2024 reads 124, 2, 5.
    EXPECT_EQ(Clock::today(), (LocalDate{124, 2, 5}));
    const int64_t t0 = Clock::nowMillis();
    Clock::advance(1.5);
    EXPECT_EQ(Clock::nowMillis() - t0, 1500);
    Clock::advance(24 * 3600.0);
    EXPECT_EQ(Clock::today(), (LocalDate{124, 2, 6}));
    Clock::advance(-5.0);  // ignored
    Clock::setFixedDate(2024, 2, 30);  // normalised: 1 March
    EXPECT_EQ(Clock::today(), (LocalDate{124, 2, 1}));
    Clock::clearFixedDate();
    EXPECT_FALSE(Clock::hasFixedDate());
    EXPECT_GT(Clock::nowMillis(), int64_t(1700000000000));
}
