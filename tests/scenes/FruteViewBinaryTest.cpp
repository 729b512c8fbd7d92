// The real game binary played from its dump, as a person plays it, from the
// level select through the flavour scene and the whole fruit scene into the
// chocolate scene: choose the strawberry, cut both at the line, pour the bowl
// over the mold, freeze the mold in the fridge. Checks where things stand on
// the screen (slices meet at the line, pieces land in the mold and in the
// frozen candy, the candy stays on the screen) and leaves pictures of each
// step in <build>/scene-shots/.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryDriver.h"

namespace {

using bintest::Box;
using bintest::boxOf;
using bintest::collect;
using bintest::effectPlays;
using bintest::onScreen;
using nlohmann::json;

bool inside(const Box& in, const Box& out, double slack = 1.0) {
    return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
           in.y + in.h <= out.y + out.h + slack;
}

std::string dragLine(double x1, double y1, double x2, double y2, double seconds) {
    std::ostringstream out;
    out << "drag " << x1 << " " << y1 << " " << x2 << " " << y2 << " " << seconds;
    return out.str();
}

class FruteViewBinary : public ::testing::TestWithParam<const char*> {};

TEST_P(FruteViewBinary, FromTheLevelSelectThroughTheFruitSceneIntoTheChocolateScene) {
    const std::string device = GetParam();
    zvtest::TempDir data("frute");
    const std::filesystem::path shots = std::filesystem::path(ZV_BINARY_DIR) / "scene-shots";
    std::filesystem::create_directories(shots);
    auto shot = [&](const std::string& name) { return "shot " + (shots / ("frute-" + name + "-" + device + ".png")).string(); };

    bintest::Driver game;
    ASSERT_TRUE(game.start(device, data.path().string()));
    ASSERT_TRUE(bintest::walkIntoCartOne(game));

    // The flavour scene: bottle 1, then Next.
    game.send("wait 2");
    json s = game.dump();
    auto bottles = onScreen(s, "Candy_Botal_1.png");
    ASSERT_FALSE(bottles.empty());
    game.tap(*bottles.front());
    game.send("wait 7");
    s = game.dump();
    auto next = onScreen(s, "Next_btn.png");
    ASSERT_EQ(next.size(), 1u);
    game.tap(*next.front());
    game.send("wait 1.5");
    s = game.dump();
    ASSERT_EQ(s["scene"], "Frute_View");
    const double w = s["metrics"]["ViewResolutionSize"][0].get<double>();
    const double h = s["metrics"]["ViewResolutionSize"][1].get<double>();
    const double rx = w / 640.0, ry = h / 1136.0;
    const Box screen{0, 0, w, h};

    // Past the panel's opening: the strawberry is free on the first launch.
    game.send("wait 2");
    game.send(shot("panel"));
    s = game.dump();
    auto icons = onScreen(s, "Frute_Penal_1.png");
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_TRUE(inside(boxOf(*icons.front()), screen));
    game.tap(*icons.front());
    EXPECT_EQ(game.dump()["globals"]["Candy_1_selected_Frute"][1], 1);

    // Two strawberries, two seams each: swipe down on the knife whenever it is back.
    int swipes = 0;
    bool checkedSeam = false;
    for (int guard = 0; guard < 40 && swipes < 8; ++guard) {
        game.send("wait 0.5");
        s = game.dump();
        if (!onScreen(s, "Dummy_Bowl_1.png").empty()) break;
        auto knife = onScreen(s, "knife.png");
        auto line = onScreen(s, "cut_line.png");
        if (knife.empty()) continue;
        if (!checkedSeam && !line.empty()) {
            // The line stands on the seam of slices 1 and 2, the knife 50 right of it.
            std::vector<const json*> left, right;
            collect(s["nodes"], "Frute_1_1.png", left);
            collect(s["nodes"], "Frute_1_2.png", right);
            ASSERT_FALSE(left.empty());
            ASSERT_FALSE(right.empty());
            const Box a = boxOf(*left.front()), b = boxOf(*right.front()), l = boxOf(*line.front());
            const Box k = boxOf(*knife.front());
            EXPECT_NEAR(a.x + a.w, b.x, 0.5) << "the slices do not meet";
            EXPECT_NEAR(l.x + l.w / 2, b.x, 0.5) << "the line is off the seam";
            EXPECT_NEAR(k.x + k.w / 2 - 50, b.x, 0.5);
            EXPECT_TRUE(inside(a, screen) && inside(b, screen));
            game.send(shot("knife"));
            checkedSeam = true;
        }
        const auto [kx, ky] = zvtest::centreOf(*knife.front());
        game.send(dragLine(kx, ky, kx, ky - 40, 0.2));
        ++swipes;
        game.send("wait 1.7");
    }
    EXPECT_TRUE(checkedSeam);
    game.send("wait 3");
    s = game.dump();
    EXPECT_EQ(swipes, 4);
    EXPECT_EQ(effectPlays(s, "cut.mp3", 0), 4);
    ASSERT_EQ(onScreen(s, "Dummy_Bowl_1.png").size(), 1u);
    game.send(shot("parked"));

    // Next: the mold and the bowl; pour the bowl over the mold.
    next = onScreen(s, "Next_btn.png");
    ASSERT_EQ(next.size(), 1u);
    game.tap(*next.front());
    game.send("wait 2.3");
    s = game.dump();
    auto bowl = onScreen(s, "bowl_Back.png");
    ASSERT_EQ(bowl.size(), 1u);
    EXPECT_TRUE(inside(boxOf(*bowl.front()), screen));
    {
        const auto [bx, by] = zvtest::centreOf(*bowl.front());
        game.send(dragLine(bx, by, 316 * rx + 20, 556 * ry + 20, 0.4));
    }
    game.send("wait 0.9");
    game.send(shot("pouring"));
    game.send("wait 1.5");
    game.send(shot("poured"));
    s = game.dump();
    auto molds = onScreen(s, "Candy_1_mold.png");
    ASSERT_EQ(molds.size(), 1u);
    const Box mold = boxOf(*molds.front());
    EXPECT_TRUE(inside(mold, screen));
    auto pieces = onScreen(s, "Cut_Glass_Frute_1.png");
    EXPECT_EQ(pieces.size(), 4u) << "the bowl's pieces hide, the mold's row shows";
    for (const json* p : pieces) EXPECT_TRUE(inside(boxOf(*p), mold)) << "a piece landed outside the mold";

    // Next: the cap and the fridge; drag the mold in once the door is open.
    next = onScreen(s, "Next_btn.png");
    ASSERT_EQ(next.size(), 1u);
    game.tap(*next.front());
    game.send("wait 2.6");
    game.send(shot("fridge"));
    s = game.dump();
    ASSERT_EQ(onScreen(s, "friz.png").size(), 1u);
    EXPECT_TRUE(inside(boxOf(*onScreen(s, "friz.png").front()), screen));
    {
        const auto [mx, my] = zvtest::centreOf(*onScreen(s, "Candy_1_mold.png").front());
        game.send(dragLine(mx, my, 329 * rx + 20, 698 * ry + 20, 0.4));
    }
    game.send("wait 4");
    game.send(shot("freezing"));
    game.send("wait 5.6");
    game.send(shot("frozen"));
    s = game.dump();
    auto candy = onScreen(s, "Candy_cap_up.png");
    ASSERT_EQ(candy.size(), 1u);
    const Box c = boxOf(*candy.front());
    EXPECT_TRUE(inside(c, screen)) << "the frozen candy stands off the screen";
    pieces = onScreen(s, "Cut_Glass_Frute_1.png");
    EXPECT_EQ(pieces.size(), 4u);
    for (const json* p : pieces) EXPECT_TRUE(inside(boxOf(*p), c)) << "a frozen piece sticks out of the candy";
    EXPECT_TRUE(onScreen(s, "Candy_1_mold.png").empty()) << "the mold is gone";

    // Next: the chocolate scene (or its stand-in while it is not built).
    next = onScreen(s, "Next_btn.png");
    ASSERT_EQ(next.size(), 1u);
    game.tap(*next.front());
    game.send("wait 2.2");
    s = game.dump();
    const bool chocolate = s["scene"] == "Coco_Layer" ||
                           (s["scene"] == "RecipeStandIn" && zvtest::findNode(s["nodes"], "name", "Coco_Layer"));
    EXPECT_TRUE(chocolate) << s["scene"];
    EXPECT_TRUE(s["missing"].empty()) << s["missing"].dump();

    zvtest::RunResult end = game.finish();
    EXPECT_EQ(end.exitCode, 0) << end.err;
}

INSTANTIATE_TEST_SUITE_P(Devices, FruteViewBinary, ::testing::Values("640x1136", "1536x2048"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return "screen_" + std::string(param.param);
                         });

}  // namespace
