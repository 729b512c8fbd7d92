/*
 * Feeds argument lists straight to the launch option parser, with no process started, and checks
 * the options or the error it hands back. Each test goes through one small helper, and its lists
 * begin with the first real argument, not a program name. Accepted input must report ok before its
 * options are read; refused input must report not ok and an error that quotes the trouble. The
 * tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/common/LaunchOptions.h"

using zv::AdFill;
using zv::parseLaunchOptions;

namespace {
zv::ParsedLaunch parse(std::vector<std::string> args) { return parseLaunchOptions(args); }
}  // namespace

TEST(LaunchOptions, DefaultsWithNoArguments) {
    auto p = parse({});
    ASSERT_TRUE(p.ok);
    EXPECT_FALSE(p.options.headless);
    EXPECT_EQ(p.options.deviceWidth, 640);
    EXPECT_EQ(p.options.deviceHeight, 1136);
    // Seed and date stay empty rather than taking a default, so "not given" can be told from a
    // given value.
    EXPECT_FALSE(p.options.seed.has_value());
    EXPECT_FALSE(p.options.date.has_value());
    for (const char* n : {"ADMOB", "UNITY", "APPLOVIN", "STARTAPP"}) EXPECT_EQ(p.options.adFill(n), AdFill::Fill) << n;
}

TEST(LaunchOptions, EveryOptionIsRead) {
    // A lone "-" counts as a value for --script although it starts with a dash. Network names are
    // mixed in case here on purpose: admob is set in lower case and looked up in upper case below,
    // UNITY the other way round.
    auto p = parse({"--headless", "--device", "1080x2340", "--data-dir", "/tmp/d", "--assets", "/tmp/a",
                    "--script", "-", "--date", "2024-03-05", "--seed", "42", "--ads",
                    "admob=none,UNITY=fail", "--offline", "--showcase"});
    ASSERT_TRUE(p.ok) << p.error;
    const auto& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.deviceWidth, 1080);
    EXPECT_EQ(o.deviceHeight, 2340);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/tmp/a");
    EXPECT_EQ(o.script, "-");
    ASSERT_TRUE(o.date.has_value());
    EXPECT_EQ(o.date->year, 2024);
    EXPECT_EQ(o.date->month, 3);
    EXPECT_EQ(o.date->day, 5);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.adFill("ADMOB"), AdFill::None);
    EXPECT_EQ(o.adFill("unity"), AdFill::Fail);
    EXPECT_EQ(o.adFill("APPLOVIN"), AdFill::Fill);  // not named: keeps fill
    // The Fill default covers known networks only; an unknown name gets None.
    EXPECT_EQ(o.adFill("OTHER"), AdFill::None);
    EXPECT_TRUE(o.offline);
    EXPECT_TRUE(o.showcase);
    EXPECT_FALSE(o.demo);
}

TEST(LaunchOptions, EqualsFormAndHelpVersion) {
    // Neither --help nor --version ends the parse or excludes the other: both flags are set and
    // the earlier values are kept.
    auto p = parse({"--device=720x1280", "--seed=7", "--help", "--version"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.deviceWidth, 720);
    EXPECT_EQ(*p.options.seed, 7u);
    EXPECT_TRUE(p.options.help);
    EXPECT_TRUE(p.options.version);
}

TEST(LaunchOptions, BadArgumentsAreRefusedWithAMessageNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Each row needs at least one argument, because the failure messages print args[0]. The text
    // beside it is a fragment the error must contain, usually the bad value itself. Some rows sit
    // on an edge: 2023 has no 29 February, and the 23-digit seed exceeds 64 bits.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"headless"}, "headless"},
        {{"--device"}, "--device"},
        // The next option is not taken as the value: the value is missing.
        {{"--device", "--headless"}, "--device is missing its value"},
        {{"--data-dir", "--offline"}, "--data-dir needs a folder"},
        {{"--seed", "--headless"}, "--seed needs a number"},
        {{"--device", "640"}, "640"},
        {{"--device", "640x"}, "640x"},
        {{"--device", "0x1136"}, "0x1136"},
        {{"--device", "-640x1136"}, "-640x1136"},
        {{"--device", "640x1136x2"}, "640x1136x2"},
        {{"--device", "99999x1136"}, "99999x1136"},
        {{"--date", "2024-13-01"}, "2024-13-01"},
        {{"--date", "2023-02-29"}, "2023-02-29"},
        {{"--date", "2024/03/05"}, "2024/03/05"},
        {{"--date", "24-3-5"}, "24-3-5"},
        {{"--seed", "-1"}, "-1"},
        {{"--seed", "12abc"}, "12abc"},
        {{"--seed", "99999999999999999999999"}, "99999999999999999999999"},
        {{"--ads", "admob"}, "admob"},
        {{"--ads", "admob=maybe"}, "maybe"},
        {{"--ads", "facebook=fill"}, "facebook"},
        {{"--ads", "admob=fill,,unity=none"}, "NETWORK=MODE"},
        {{"--ads", ""}, "--ads"},
        {{"--script"}, "--script"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--headless=yes"}, "--headless"},
        {{"--help=1"}, "--help"},
        {{"--version=yes"}, "--version"},
        {{"--demo", "--script", "x.txt"}, "--demo"},
        {{"--demo=5"}, "--demo N"},
        {{"--demo=x"}, "--demo N"},
        {{"--demo", "0"}, "--demo N"},
    };
    for (const Case& c : cases) {
        auto p = parse(c.args);
        EXPECT_FALSE(p.ok) << c.args[0];
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << "error \"" << p.error << "\" for " << c.args[0];
    }
}

TEST(LaunchOptions, TheDemoTakesARecipe) {
    struct Case {
        std::vector<std::string> args;
        int recipe;
    };
    // The number after --demo is optional: bare, or followed by another option as in "--demo
    // --headless", the recipe is 1.
    const Case cases[] = {
        {{"--demo"}, 1}, {{"--demo", "3"}, 3}, {{"--demo=4"}, 4}, {{"--demo", "--headless"}, 1}, {{"--headless", "--demo", "2"}, 2},
    };
    for (const Case& c : cases) {
        auto p = parse(c.args);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_TRUE(p.options.demo);
        EXPECT_EQ(p.options.demoRecipe, c.recipe) << c.args.size();
    }
}

TEST(LaunchOptions, LeapDayIsAValidDate) {
    // 2024 is a leap year, so this day passes where 2023-02-29 is refused above.
    auto p = parse({"--date", "2024-02-29"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.date->day, 29);
}
