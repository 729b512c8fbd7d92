// The real game binary played from outside through the painting and the
// eating scenes, each opened as the script's `open` does, with the simulated
// banner squashing the scenes: the treat brushed over the board, a board and
// a stamp picked, a stamp placed, Next to the decoration scene; then the
// redrawn treat bitten until the settings panel opens. The driver reads the
// dump to find what to touch. Pictures of every step are left in
// <build>/scene-shots/drow_eat/<device>/.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "BinaryDriver.h"

namespace {

using bintest::json;

class DrowEatBinary : public ::testing::TestWithParam<const char*> {};

std::string line(const char* verb, double x, double y) {
    std::ostringstream s;
    s << verb << " " << x << " " << y;
    return s.str();
}

TEST_P(DrowEatBinary, PaintsStampsGoesOnAndIsEatenUntilThePanelOpens) {
    const std::string device = GetParam();
    zvtest::TempDir data("drow_eat");
    const std::filesystem::path shots = std::filesystem::path(ZV_BINARY_DIR) / "scene-shots" / "drow_eat" / device;
    std::filesystem::create_directories(shots);
    int step = 0;
    bintest::Driver game;
    auto shot = [&](const std::string& name) {
        std::ostringstream path;
        path << (shots / "").string() << "0" << ++step << "-" << name << ".png";
        game.send("shot " + path.str());
    };
    auto first = [&](const json& s, const std::string& picture) -> const json* {
        auto found = bintest::onScreen(s, picture);
        return found.empty() ? nullptr : found.front();
    };
    ASSERT_TRUE(game.start(device, data.path().string()));
    game.send("wait 9");  // past the splash: the ad plug-ins and the banner are up

    game.send("open Drow_View Which_Level=1 Candy_1_flv=4 Candy_1_Chock_Int=2");
    game.send("wait 3.2");
    json s = game.dump();
    ASSERT_EQ(s["scene"], "Drow_View") << game.errors();
    shot("board");

    // Brush: hold the treat, stroke across the board, let go.
    const json* treat = first(s, "Candy_cap_up.png");
    const json* board = first(s, "Color_Bg_1.png");
    ASSERT_TRUE(treat && board);
    auto [tx, ty] = zvtest::centreOf(*treat);
    const bintest::Box b = bintest::boxOf(*board);
    game.send(line("down", tx, ty));
    game.send("wait 0.05");
    for (int i = 0; i <= 30; ++i) {
        game.send(line("move", b.x + b.w * (0.2 + 0.02 * i), b.y + b.h * 0.2));
        game.send("wait 0.0167");
    }
    game.send(line("up", b.x + b.w * 0.8, b.y + b.h * 0.2));
    game.send("wait 0.3");
    s = game.dump();
    EXPECT_GE(bintest::effectPlays(s, "Brush_Sound.mp3", 0), 1);
    shot("brushed");

    // A new board from tab 1, then tab 2 and a stamp placed on the board.
    const json* boardIcon = first(s, "Drowing_Penal_Icon_1_3.png");
    ASSERT_NE(boardIcon, nullptr);
    game.tap(*boardIcon);
    game.send("wait 0.8");
    s = game.dump();
    ASSERT_NE(first(s, "Color_Bg_3.png"), nullptr) << "the board did not change";
    const json* tab2 = first(s, "Drowing_Penal_Item_2.png");
    ASSERT_NE(tab2, nullptr);
    game.tap(*tab2);
    game.send("wait 2.2");
    s = game.dump();
    const json* stampIcon = first(s, "Drowing_Penal_Icon_2_2.png");
    ASSERT_NE(stampIcon, nullptr);
    game.tap(*stampIcon);
    game.send("wait 0.6");
    game.send(line("tap", b.x + b.w * 0.5, b.y + b.h * 0.6));
    game.send("wait 0.7");
    s = game.dump();
    EXPECT_EQ(bintest::onScreen(s, "Drowing_Use_item_2_2.png").size(), 1u);
    shot("stamped");
    const json* next = first(s, "Next_btn.png");
    ASSERT_NE(next, nullptr) << "Next did not show after both tabs";
    game.tap(*next);
    game.send("wait 1.5");
    s = game.dump();
    // The decoration scene (or its stand-in, named as the scene, while it is not built).
    EXPECT_TRUE(s["scene"] == "Decoration" || s["nodes"].dump().find("\"name\":\"Decoration\"") != std::string::npos)
        << s["scene"];

    // The eating scene, on the treat drawn again from the choices.
    game.send("open Eating_View Which_Level=1 Candy_1_flv=4 Candy_1_Chock_Int=2");
    game.send("wait 1.7");
    s = game.dump();
    ASSERT_EQ(s["scene"], "Eating_View");
    shot("tap-to-eat");
    const json* cap = first(s, "Candy_cap_up.png");
    ASSERT_NE(cap, nullptr);
    const bintest::Box c = bintest::boxOf(*cap);
    const double since = s["time"].get<double>();
    for (int i = 0; i < 31; ++i) {
        game.send(line("tap", c.x + c.w * (0.3 + 0.1 * (i % 5)), c.y + c.h * (0.45 + 0.07 * (i / 5))));
        game.send("wait 0.1");
        if (i == 6) shot("bitten");
    }
    game.send("wait 1.5");
    s = game.dump();
    EXPECT_EQ(bintest::effectPlays(s, "eat.mp3", since), 31);
    EXPECT_EQ(bintest::effectPlays(s, "start.mp3", since), 1);
    EXPECT_FALSE(bintest::onScreen(s, "setting_2.png").empty()) << "the settings panel did not open";
    shot("panel");

    zvtest::RunResult r = game.finish();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (int i = 1; i <= step; ++i) {
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(shots))
            found = found || entry.path().filename().string().rfind("0" + std::to_string(i) + "-", 0) == 0;
        EXPECT_TRUE(found) << "picture " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, DrowEatBinary, ::testing::Values("640x1136", "1536x2048"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return "screen_" + std::string(param.param);
                         });

}  // namespace
