// The real game binary driven from outside, as a person plays it: from the
// level select into cart 1, pour flavour 1, press Next. The driver reads the
// dump ("dump -") to find what to tap. Pictures of the scene before, during
// and after the pour are left in <build>/scene-shots/ for people to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryDriver.h"

namespace {

using bintest::boxOf;
using bintest::Box;
using bintest::collect;
using bintest::effectPlays;
using bintest::onScreen;
using nlohmann::json;

class FromLevelSelect : public ::testing::TestWithParam<const char*> {};

TEST_P(FromLevelSelect, CartOnePoursFlavourOneAndNextLeadsOn) {
    const std::string device = GetParam();
    zvtest::TempDir data("scenes");
    const std::filesystem::path shots = std::filesystem::path(ZV_BINARY_DIR) / "scene-shots";
    std::filesystem::create_directories(shots);
    auto shot = [&](const std::string& name) {
        return "shot " + (shots / (name + "-" + device + ".png")).string();
    };

    bintest::Driver game;
    ASSERT_TRUE(game.start(device, data.path().string()));
    ASSERT_TRUE(bintest::walkIntoCartOne(game));
    json s;

    // Past the opening scroll: the mold has slid in, bottle 1 rests in reach.
    game.send("wait 2");
    game.send(shot("before"));
    s = game.dump();
    std::vector<const json*> bottles = onScreen(s, "Candy_Botal_1.png");
    ASSERT_EQ(bottles.size(), 1u);  // the pouring bottle waits off screen
    const Box mold = boxOf(*onScreen(s, "Candy_1_mold.png").front());
    const Box rim = boxOf(*onScreen(s, "Candy_1_mold_up.png").front());
    EXPECT_NEAR(rim.x, mold.x, 0.5);  // the rim is drawn over the mold at its centre
    EXPECT_NEAR(rim.y, mold.y, 0.5);
    const double pourStart = s["time"].get<double>();
    game.tap(*bottles.front());

    game.send("wait 3");  // mid-pour: stream running, mold filling
    game.send(shot("during"));
    s = game.dump();
    EXPECT_EQ(s["globals"]["Candy_1_flv"], 1);
    EXPECT_EQ(effectPlays(s, "Tap-Battal.mp3", pourStart), 1);
    EXPECT_EQ(effectPlays(s, "Pouring Drink.mp3", pourStart), 1);
    std::vector<const json*> stream, fill;
    collect(s["nodes"], "Flv_1_1.png", stream);
    collect(s["nodes"], "Flv_1_2.png", stream);
    collect(s["nodes"], "Mode_Flv_1.png", fill);
    ASSERT_FALSE(stream.empty());
    ASSERT_FALSE(fill.empty());
    const Box st = boxOf(*stream.front());
    const Box fl = boxOf(*fill.front());
    // The stream falls into the mold's opening; the fill stands inside the mold.
    EXPECT_GT(st.x, mold.x);
    EXPECT_LT(st.x + st.w, mold.x + mold.w);
    EXPECT_LT(st.y, mold.y + mold.h);
    EXPECT_GE(fl.x, mold.x);
    EXPECT_LE(fl.x + fl.w, mold.x + mold.w);
    EXPECT_GE(fl.y, mold.y);

    game.send("wait 4");  // done: sparkle and Next
    game.send(shot("after"));
    s = game.dump();
    EXPECT_EQ(effectPlays(s, "particle_sparkle.mp3", pourStart), 1);
    std::vector<const json*> next = onScreen(s, "Next_btn.png");
    ASSERT_EQ(next.size(), 1u);
    const double nextTap = s["time"].get<double>();
    game.tap(*next.front());
    game.send("wait 1.5");
    s = game.dump();
    // The fruit scene (or, while it is not built, its stand-in).
    const bool fruitScene = s["scene"] == "Frute_View" ||
                            (s["scene"] == "RecipeStandIn" && zvtest::findNode(s["nodes"], "name", "Frute_View"));
    EXPECT_TRUE(fruitScene) << s["scene"];
    EXPECT_EQ(effectPlays(s, "tap button.mp3", nextTap), 1);
    EXPECT_TRUE(s["missing"].empty()) << s["missing"].dump();

    zvtest::RunResult end = game.finish();
    EXPECT_EQ(end.exitCode, 0) << end.err;
    for (const char* name : {"before", "during", "after"})
        EXPECT_TRUE(std::filesystem::exists(shots / (std::string(name) + "-" + device + ".png"))) << name;
}

INSTANTIATE_TEST_SUITE_P(Devices, FromLevelSelect, ::testing::Values("640x1136", "1536x2048"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return "screen_" + std::string(param.param);
                         });

}  // namespace
