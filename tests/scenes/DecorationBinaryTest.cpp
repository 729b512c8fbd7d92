// The sticker scene played on the real game binary as a person plays it, on a
// phone and a tablet, for the cap and the ice-shape treats: opened with the
// script's `open`, every icon, tab, the treat and Next found through the dump,
// to the eating scene with the saved picture written. Pictures of each step
// are left in <build>/scene-shots/ for people to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "BinaryDriver.h"
#include "engine/services/Image.h"

namespace {

using bintest::Driver;
using bintest::effectPlays;
using bintest::onScreen;
using nlohmann::json;

// A treat as the chocolate scene leaves it: a screen-sized picture, a solid
// block where a treat stands (the decoration scene shifts it onto its stick).
void leaveTreat(const std::string& path) {
    zv::Image img(640, 1136);
    for (int y = 1136 - 1000; y < 1136 - 600; ++y)
        for (int x = 150; x < 490; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = 120, p[1] = 60, p[2] = 30, p[3] = 255;
        }
    ASSERT_TRUE(img.saveToFile(path));
}

struct Case {
    const char* device;
    int level;
    const char* holder;  // the stick or cap, whose middle is on the treat's body
};

class DecorationBinary : public ::testing::TestWithParam<Case> {
protected:
    std::string at(double x, double y) {
        std::ostringstream s;
        s << x << " " << y;
        return s.str();
    }
    // Taps the first shown node of `picture`; false when there is none.
    bool tapOn(const std::string& picture) {
        state = game.dump();
        auto nodes = onScreen(state, picture);
        if (nodes.empty()) return false;
        game.tap(*nodes.front());
        return true;
    }
    void shot(const std::string& step) {
        const Case c = GetParam();
        game.send("shot " + (shots / ("Decoration-" + std::to_string(c.level) + "-" + c.device + "-" + step + ".png"))
                                .string());
    }

    Driver game;
    json state;
    std::filesystem::path shots = std::filesystem::path(ZV_BINARY_DIR) / "scene-shots";
};

TEST_P(DecorationBinary, PicksFromEveryTabSticksOnTheTreatAndGoesOnToEat) {
    const Case c = GetParam();
    std::filesystem::create_directories(shots);
    zvtest::TempDir dir("decoration");
    std::filesystem::create_directories(dir.path() / "data");
    leaveTreat(dir / "data/StikerToSave_2.png");
    ASSERT_TRUE(game.start(c.device, dir / "data"));
    game.send("open Decoration Which_Level=" + std::to_string(c.level) + " Candy_2_Shape=1");
    game.send("wait 5.3");  // past the entry gate and the sticker row's nudge, whose end it taps
    state = game.dump();
    ASSERT_EQ(state["scene"], "Decoration") << game.errors();
    shot("1-panel");
    auto holder = onScreen(state, c.holder);
    ASSERT_FALSE(holder.empty()) << c.holder;
    auto [tx, ty] = zvtest::centreOf(*holder.front());

    const double t0 = state["time"].get<double>();
    const char* tabs[] = {"Penal_Btn_1.png", "Penal_Btn_2.png", "Penal_Btn_3.png"};
    for (int tab = 1; tab <= 3; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        if (tab > 1) {
            ASSERT_TRUE(tapOn(tabs[tab - 1]));
            game.send("wait 2.3");
        }
        ASSERT_TRUE(tapOn("Penal_Icon_" + std::to_string(tab) + "_1.png"));
        game.send("wait 0.6");
        game.send("tap " + at(tx + 12.0 * (tab - 2), ty + 20.0 * (tab - 2)));
        game.send("wait 0.2");
    }
    state = game.dump();
    EXPECT_EQ(effectPlays(state, "color tap.mp3", t0), 3);
    EXPECT_EQ(effectPlays(state, "Color fill tap.mp3", t0), 3);
    shot("2-decorated");

    ASSERT_TRUE(tapOn("Next_btn.png")) << "Next shows once every tab was used";
    game.send("wait 1.2");
    state = game.dump();
    // The eating scene (or its stand-in while it is not built) goes by its name.
    EXPECT_NE(zvtest::findNode(state["nodes"], "name", "Eating_View"), nullptr) << state["scene"];
    bool saved = false;
    for (const auto& f : state["files"]) saved = saved || f["name"] == "Eting_ToSave_2.png";
    EXPECT_TRUE(saved);
    const zvtest::RunResult r = game.finish();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    zv::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(dir / "data/Eting_ToSave_2.png"));
    EXPECT_GT(picture.getWidth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, DecorationBinary,
                         ::testing::Values(Case{"640x1136", 1, "Candy_cap_up.png"}, Case{"640x1136", 2, "Stick_1.png"},
                                           Case{"1536x2048", 1, "Candy_cap_up.png"},
                                           Case{"1536x2048", 2, "Stick_1.png"}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return std::string("level_") + std::to_string(p.param.level) + "_" +
                                    (std::string(p.param.device) == "640x1136" ? "phone" : "tablet");
                         });

}  // namespace
