// Filling the numbered key formats.

#include <gtest/gtest.h>

#include "game/core/StoreKeys.h"

namespace {

// Checks that keyFor() puts its numbers into the %d places of a key format from left to right, and
// what comes out when numbers and places don't match.
TEST(KeyFor, FillsEachNumberInOrder) {
    EXPECT_EQ(keyFor(Keys::Choco_Ad_fmt, 3), "Choco_Ad_3");
    EXPECT_EQ(keyFor(Keys::Decoration_fmt, 2, 10), "Decoration_2_10");
    EXPECT_EQ(keyFor(Keys::Last_Date_fmt, 124, 2, 5, 0), "Last_Date_12425_0");
    // No separators: two dates, one key.
    EXPECT_EQ(keyFor(Keys::Last_Date_fmt, 124, 1, 11, 0), keyFor(Keys::Last_Date_fmt, 124, 11, 1, 0));
    EXPECT_EQ(keyFor(Keys::rewardAdSequence_fmt, size_t{1}), "rewardAdSequence_1");
    EXPECT_EQ(keyFor(Keys::Stick_Ad_fmt, -1), "Stick_Ad_-1");
}

TEST(KeyFor, WrongCallsGiveAVisiblyWrongKey) {
    EXPECT_EQ(keyFor(Keys::Flower_fmt, 3), "Flower_3_%d");
    EXPECT_EQ(keyFor(Keys::Choco_Ad_fmt, 1, 2), "Choco_Ad_1");
    // A doubled percent sign becomes one, and %s takes no number and stays, so the 7 goes to the
    // %d.
    EXPECT_EQ(keyFor("100%% %s %d", 7), "100% %s 7");
    EXPECT_EQ(keyFor("ends in %", 1), "ends in %");
    EXPECT_EQ(keyFor("", 1), "");
}

}  // namespace
