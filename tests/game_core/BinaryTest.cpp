// The game binary from outside: a script's dump shows the start-up figures.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "tests/game_core/GameCoreFixture.h"
#include "tests/hosts/Subprocess.h"
#include "game/host/HostSettings.h"

namespace {

// Runs the built game headless as a child process, with a script that waits 3 s and dumps its
// state to standard output, then checks that JSON: screen fit, globals, store and host calls. The
// fresh data directory makes it a first launch, and the fixed date makes the dated store key
// predictable.
TEST(GameBinary, DumpShowsTheFittedScreen) {
    const std::string binary = std::string(ZV_BINARY_DIR) + "/game/zuvirazov";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
    auto dir = coretest::freshDir("binary");
    auto script = dir / "s.txt";
    { std::ofstream(script) << "wait 3\ndump -\n"; }
    zvtest::RunResult r = zvtest::run({binary, "--headless", "--device", "1080x2340", "--data-dir",
                                       (dir / "data").string(), "--date", "2024-03-05", "--script",
                                       script.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dump = nlohmann::json::parse(r.out);
    const auto& m = dump["metrics"];
    // Fitted to a width of 640, the height is 2340 * 640 / 1080 = 1386.67. That is 250.67 above
    // the design's 1136; half of it, 125.33, centres the game layer, and 1386.67 / 1136 = 1.2207
    // scales the background.
    EXPECT_NEAR(m["ViewResolutionSize"][0].get<double>(), 640, 0.01);
    EXPECT_NEAR(m["ViewResolutionSize"][1].get<double>(), 1386.67, 0.01);
    EXPECT_NEAR(m["GameLayerPositionY"].get<double>(), 125.33, 0.01);
    EXPECT_NEAR(m["BackgroundScale"].get<double>(), 1.2207, 0.0001);
    EXPECT_EQ(m["LongdeviceScaleYDiff"].get<double>(), 45);
    EXPECT_EQ(m["GameLayerPositionX"].get<double>(), 0);
    EXPECT_EQ(m["isPad"], false);
    EXPECT_EQ(m["isiPhoneX"], true);
    EXPECT_EQ(m["CurscreenSize"], nlohmann::json::array({1080, 2340}));

    const auto& g = dump["globals"];
    EXPECT_EQ(g["Which_Level"], 1);
    EXPECT_EQ(g["Candy_3_flv"], nlohmann::json::array({0, 1, 1, 1, 1}));
    EXPECT_EQ(g["rewardAdSequence"], nlohmann::json::array({"ADMOB", "APPLOVIN", "STARTAPP"}));

    // 12425 joins 124, 2 and 5: years since 1900, month counted from 0, and day.
    EXPECT_EQ(dump["store"]["Last_Date_12425_0"], 1);
    EXPECT_EQ(dump["store"]["Candy_Spray_Ad_2"], true);
    // The splash started the plug-ins and AdMob's banner at 2.5 s.
    bool bannerShown = false;
    // && looks at args only for an admob.show record, so calls without arguments are not indexed.
    for (const auto& h : dump["host"]) bannerShown |= h["call"] == "admob.show" && h["args"][0] == "home";
    EXPECT_TRUE(bannerShown);
    EXPECT_EQ(r.out.find(host_settings::kAppLovinSdkKey), std::string::npos);
    EXPECT_EQ(r.err.find(host_settings::kAppLovinSdkKey), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
