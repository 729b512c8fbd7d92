// Recipe 3 played on the real game binary as a person plays it: from the
// level select into cart 3, every step of the watermelon scene found and
// touched through the dump ("dump -"), to the eating scene. Pictures of each
// step are left in <build>/scene-shots/ for people to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryDriver.h"

namespace {

using bintest::collect;
using bintest::Driver;
using bintest::effectPlays;
using bintest::onScreen;
using nlohmann::json;

struct Point {
    double x, y;
};

Point centre(const json& node) {
    auto [x, y] = zvtest::centreOf(node);
    return {x, y};
}

std::string at(Point p) {
    std::ostringstream s;
    s << p.x << " " << p.y;
    return s.str();
}

class RecipeThree : public ::testing::TestWithParam<const char*> {
protected:
    // One finger down at `from`, one move to `to`, up.
    void press(Point from, Point to) {
        game.send("down " + at(from));
        game.send("wait 0.05");
        game.send("move " + at(to));
        game.send("wait 0.05");
        game.send("up " + at(to));
        game.send("wait 0.05");
    }
    // Taps the one shown node of `picture`; false when there is none.
    bool tapOn(const std::string& picture) {
        s = game.dump();
        auto nodes = onScreen(s, picture);
        if (nodes.empty()) return false;
        game.send("tap " + at(centre(*nodes.front())));
        return true;
    }
    bool next() { return tapOn("Next_btn.png"); }
    // The glass from where it stands onto the fridge's target square, left of
    // the fridge's middle (the square is at (316, 690), the fridge at (358, 695)).
    void glassIntoFridge() {
        s = game.dump();
        auto glass = onScreen(s, "Plastic_Glass_back.png");
        auto fridge = onScreen(s, "friz.png");
        ASSERT_FALSE(glass.empty());
        ASSERT_FALSE(fridge.empty());
        const Point f = centre(*fridge.front());
        press(centre(*glass.back()), {f.x - 42, f.y - 5});
    }
    void shot(const std::string& name) {
        game.send("shot " + (shots / (name + "-" + std::string(GetParam()) + ".png")).string());
    }

    Driver game;
    json s;
    std::filesystem::path shots = std::filesystem::path(ZV_BINARY_DIR) / "scene-shots";
};

TEST_P(RecipeThree, FromCartThreeToTheEatingScene) {
    zvtest::TempDir data("recipe3");
    std::filesystem::create_directories(shots);
    ASSERT_TRUE(game.start(GetParam(), data.path().string()));

    game.send("wait 9");
    ASSERT_TRUE(tapOn("mainscreen_Play.png")) << game.errors();
    for (int i = 0; i < 10 && s["scene"] != "Level_Screen"; ++i) {
        game.send("wait 1");
        s = game.dump();
    }
    ASSERT_EQ(s["scene"], "Level_Screen");
    game.send("wait 6");
    s = game.dump();
    for (int i = 0; i < 8 && onScreen(s, "cart_3.png").empty(); ++i) {
        game.send("drag 60 700 600 700 0.5");
        game.send("wait 1");
        s = game.dump();
    }
    ASSERT_TRUE(tapOn("cart_3.png")) << "cart 3 never came on screen";
    game.send("wait 1.5");
    s = game.dump();
    ASSERT_EQ(s["scene"], "Candy_View_4");
    EXPECT_EQ(s["globals"]["Which_Level"], 4);

    // Four balls, one hint circle each: the scoop's cup is 50 below and left of the finger.
    game.send("wait 2.2");
    shot("01-melon");
    for (int i = 0; i < 4; ++i) {
        s = game.dump();
        std::vector<const json*> circles;
        collect(s["nodes"], "circle_hint.png", circles);
        ASSERT_EQ(circles.size(), 4u);
        const Point c = centre(*circles[size_t(i)]);
        press(centre(*onScreen(s, "watermalone_Spoon.png").front()), {c.x + 50, c.y + 50});
        game.send("wait 3.6");
    }
    s = game.dump();
    EXPECT_EQ(onScreen(s, "hall.png").size(), 4u);
    EXPECT_EQ(onScreen(s, "watermalone_ball.png").size(), 4u);
    game.send("wait 0.6");
    shot("02-balls-in-the-bowl");
    ASSERT_TRUE(next());
    game.send("wait 1.6");

    // Juicer 1 comes back to the middle and runs.
    ASSERT_TRUE(tapOn("Jug_Machine_1.png"));
    game.send("wait 1.6");
    ASSERT_TRUE(tapOn("Machine_Btn_1_2.png"));
    const double run = s["time"].get<double>();
    game.send("wait 3");
    shot("03-juicing");
    game.send("wait 3.6");
    s = game.dump();
    EXPECT_EQ(effectPlays(s, "mixer.mp3", run), 1);
    ASSERT_TRUE(next());
    game.send("wait 2.7");
    shot("04-glasses");

    // Glass 1, the juice.
    ASSERT_TRUE(tapOn("Plastic_Glass_1.png"));
    game.send("wait 1.1");
    s = game.dump();
    EXPECT_EQ(s["globals"]["Candy_4_Glass"], 1);
    ASSERT_TRUE(next());
    game.send("wait 3");
    shot("05-pouring-juice");
    game.send("wait 3.1");

    // The first freeze, the milk.
    ASSERT_TRUE(next());
    game.send("wait 1.9");
    glassIntoFridge();
    game.send("wait 4");
    shot("06-freezing");
    game.send("wait 5.1");
    ASSERT_TRUE(next());
    game.send("wait 3");
    shot("07-pouring-milk");
    game.send("wait 3.1");

    // Stick 1 (odd sticks are free on the first day), the second freeze.
    ASSERT_TRUE(next());
    game.send("wait 2.6");
    shot("08-sticks");
    ASSERT_TRUE(tapOn("Level_3_Stick_1.png"));
    game.send("wait 1.6");
    s = game.dump();
    EXPECT_EQ(s["globals"]["Candy_4_Stick"], 1);
    ASSERT_TRUE(next());
    game.send("wait 1.9");
    glassIntoFridge();
    game.send("wait 9.1");

    // Three strokes of the knife, the lemon pieces into the glass.
    ASSERT_TRUE(next());
    game.send("wait 3.1");
    shot("09-lemon");
    for (int cut = 1; cut <= 3; ++cut) {
        s = game.dump();
        auto knife = onScreen(s, "knife.png");
        ASSERT_FALSE(knife.empty()) << "cut " << cut;
        const Point k = centre(*knife.front());
        press(k, {k.x, k.y - 40});
        game.send("wait 1.8");
    }
    game.send("wait 2.6");
    shot("10-lemon-pieces");
    s = game.dump();
    EXPECT_EQ(effectPlays(s, "cut.mp3", 0), 3);
    ASSERT_TRUE(next());
    game.send("wait 2.1");
    shot("11-lemon-in-the-glass");

    // The third freeze turns the treat out of its cup; Next saves it.
    ASSERT_TRUE(next());
    game.send("wait 1.9");
    glassIntoFridge();
    game.send("wait 9.8");
    shot("12-treat");
    ASSERT_TRUE(next());
    game.send("wait 1.5");
    s = game.dump();
    const bool eating = s["scene"] == "Eating_View" ||
                        (s["scene"] == "RecipeStandIn" && zvtest::findNode(s["nodes"], "name", "Eating_View"));
    EXPECT_TRUE(eating) << s["scene"];
    bool saved = false;
    for (const auto& f : s["files"]) saved = saved || f["name"] == "Eting_ToSave_2.png";
    EXPECT_TRUE(saved);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "Eting_ToSave_2.png"));
    shot("13-eating");

    EXPECT_TRUE(s["missing"].empty()) << s["missing"].dump();

    zvtest::RunResult end = game.finish();
    EXPECT_EQ(end.exitCode, 0) << end.err;
}

INSTANTIATE_TEST_SUITE_P(Devices, RecipeThree, ::testing::Values("640x1136", "1536x2048"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return "screen_" + std::string(param.param);
                         });

}  // namespace
