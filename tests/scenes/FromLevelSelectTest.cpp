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

#include "hosts/BinaryFixture.h"

namespace {

using nlohmann::json;

class Driver {
public:
    bool start(const std::string& device, const std::string& dataDir) {
        // In a sanitizer build the GL driver's own allocations would fail the
        // run at exit; the game's code is leak-checked by the in-process tests.
        return child_.start({zvtest::gameBinary(), "--headless", "--device", device, "--data-dir", dataDir,
                             "--date", "2024-03-05", "--seed", "1", "--script", "-"},
                            {"ASAN_OPTIONS=detect_leaks=0"});
    }
    void send(const std::string& line) { child_.write(line + "\n"); }
    json dump() {
        send("dump -");
        std::string line;
        if (!child_.readLine(line, 20000)) return json();
        return json::parse(line, nullptr, false);
    }
    zvtest::RunResult finish() {
        send("quit");
        return child_.finish(20000);
    }
    void tap(const json& node) { send(zvtest::tapLine(node)); }
    const std::string& errors() const { return child_.errSoFar(); }

private:
    zvtest::Child child_;
};

void collect(const json& node, const std::string& picture, std::vector<const json*>& out) {
    if (node.contains("picture") && node["picture"] == picture) out.push_back(&node);
    if (node.contains("children"))
        for (const auto& child : node["children"]) collect(child, picture, out);
}

// The shown nodes with a picture whose centre lies on the screen.
std::vector<const json*> onScreen(const json& state, const std::string& picture) {
    std::vector<const json*> all, seen;
    collect(state["nodes"], picture, all);
    const double w = state["metrics"]["ViewResolutionSize"][0].get<double>();
    const double h = state["metrics"]["ViewResolutionSize"][1].get<double>();
    for (const json* n : all) {
        auto [x, y] = zvtest::centreOf(*n);
        if ((*n)["shown"].get<bool>() && x > 0 && x < w && y > 0 && y < h) seen.push_back(n);
    }
    return seen;
}

struct Box {
    double x, y, w, h;
};
Box boxOf(const json& n) {
    const auto& b = n["box"];
    return {b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()};
}

// Plays of an effect at or after `since` (the menus have their own sparkles and taps).
int effectPlays(const json& state, const std::string& file, double since) {
    int n = 0;
    for (const auto& e : state["sounds"])
        if (e["file"] == file && e["t"].get<double>() >= since - 1e-6) ++n;
    return n;
}

class FromLevelSelect : public ::testing::TestWithParam<const char*> {};

TEST_P(FromLevelSelect, CartOnePoursFlavourOneAndNextLeadsOn) {
    const std::string device = GetParam();
    zvtest::TempDir data("scenes");
    const std::filesystem::path shots = std::filesystem::path(ZV_BINARY_DIR) / "scene-shots";
    std::filesystem::create_directories(shots);
    auto shot = [&](const std::string& name) {
        return "shot " + (shots / (name + "-" + device + ".png")).string();
    };

    Driver game;
    ASSERT_TRUE(game.start(device, data.path().string()));

    // Splash, then the main menu; Play once its opening lock is over.
    game.send("wait 9");
    json s = game.dump();
    ASSERT_EQ(s["scene"], "Main_Scrren") << game.errors();
    auto play = onScreen(s, "mainscreen_Play.png");
    ASSERT_FALSE(play.empty());
    game.tap(*play.front());

    // The loading screen leads to the level select; its street pans by itself.
    for (int i = 0; i < 10 && s["scene"] != "Level_Screen"; ++i) {
        game.send("wait 1");
        s = game.dump();
    }
    ASSERT_EQ(s["scene"], "Level_Screen");
    game.send("wait 6");
    s = game.dump();

    // Drag the street back until cart 1 stands on the screen, then tap it.
    std::vector<const json*> cart = onScreen(s, "cart_1.png");
    for (int i = 0; i < 8 && cart.empty(); ++i) {
        game.send("drag 60 700 600 700 0.5");
        game.send("wait 1");
        s = game.dump();
        cart = onScreen(s, "cart_1.png");
    }
    ASSERT_FALSE(cart.empty()) << "cart 1 never came on screen";
    game.tap(*cart.front());
    game.send("wait 1.5");
    s = game.dump();
    ASSERT_EQ(s["scene"], "Candy_View_1");
    EXPECT_EQ(s["globals"]["Which_Level"], 1);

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
