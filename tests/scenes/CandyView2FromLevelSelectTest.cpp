// Recipe 2 played on the real game binary from outside, as a person plays it:
// from the level select into cart 2, through every step of the kitchen and the
// ice-shape scene, on to the chocolate scene. The driver reads the dump
// ("dump -") to find where each thing is drawn and touches it there, so the
// banner's squash and the game layer's offset on wide screens are taken as
// they come. A picture of every step is left in <build>/scene-shots/kitchen/.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/BinaryFixture.h"

namespace {

using nlohmann::json;

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    // The point at fractions (fx, fy) of the box, from its lower-left corner.
    std::string at(double fx, double fy) const {
        std::ostringstream out;
        out << x + fx * w << " " << y + fy * h;
        return out.str();
    }
};

class Player {
  public:
    bool start(const std::string& device, const std::string& dataDir) {
        return child_.start({zvtest::gameBinary(), "--headless", "--device", device, "--data-dir",
                             dataDir, "--date", "2024-03-05", "--seed", "1", "--script", "-"},
                            {"ASAN_OPTIONS=detect_leaks=0"});
    }
    void send(const std::string& line) { child_.write(line + "\n"); }
    void wait(double s) { send("wait " + std::to_string(s)); }
    json dump() {
        send("dump -");
        std::string line;
        if (!child_.readLine(line, 30000)) return json();
        state_ = json::parse(line, nullptr, false);
        return state_;
    }
    // The box of the first shown node with `picture` whose centre is on the screen.
    bool find(const std::string& picture, Box& box) {
        std::vector<const json*> all;
        collect(state_["nodes"], picture, all);
        const double w = state_["metrics"]["ViewResolutionSize"][0].get<double>();
        const double h = state_["metrics"]["ViewResolutionSize"][1].get<double>();
        for (const json* n : all) {
            const auto& b = (*n)["box"];
            Box c{b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()};
            const double cx = c.x + c.w / 2, cy = c.y + c.h / 2;
            if ((*n)["shown"].get<bool>() && c.w > 0 && cx > 0 && cx < w && cy > 0 && cy < h) {
                box = c;
                return true;
            }
        }
        return false;
    }
    Box box(const std::string& picture) {
        Box b;
        EXPECT_TRUE(find(picture, b)) << picture << " is not on the screen in " << state_["scene"];
        return b;
    }
    void tap(const std::string& point) { send("tap " + point); }
    void drag(const std::string& from, const std::string& to, double s = 0.3) {
        send("drag " + from + " " + to + " " + std::to_string(s));
    }
    // Down at `from`, then one move a frame between two points, `moves` times: a sweep.
    void sweep(const std::string& from, const std::string& a, const std::string& b, int moves) {
        send("down " + from);
        for (int i = 0; i < moves; ++i) send("wait 0.0167\nmove " + (i % 2 ? a : b));
        send("wait 0.0167\nup " + a);
        wait(0.0167);
    }
    int plays(const std::string& file) const {
        int n = 0;
        for (const auto& e : state_["sounds"])
            if (e["file"] == file) ++n;
        return n;
    }
    zvtest::RunResult finish() {
        send("quit");
        return child_.finish(30000);
    }
    const json& state() const { return state_; }
    const std::string& errors() const { return child_.errSoFar(); }

  private:
    static void collect(const json& node, const std::string& picture,
                        std::vector<const json*>& out) {
        if (node.contains("picture") && node["picture"] == picture) out.push_back(&node);
        if (node.contains("children"))
            for (const auto& child : node["children"]) collect(child, picture, out);
    }
    zvtest::Child child_;
    json state_;
};

class RecipeTwo : public ::testing::TestWithParam<const char*> {};

TEST_P(RecipeTwo, FromTheLevelSelectThroughTheKitchenAndTheIceShape) {
    const std::string device = GetParam();
    zvtest::TempDir data("kitchen");
    const std::filesystem::path shots =
        std::filesystem::path(ZV_BINARY_DIR) / "scene-shots" / "kitchen";
    std::filesystem::create_directories(shots);
    int shotNo = 0;
    Player p;
    auto shot = [&](const std::string& name) {
        char num[16];
        std::snprintf(num, sizeof num, "%02d", ++shotNo);
        p.send("shot " + (shots / (device + "-" + num + "-" + name + ".png")).string());
    };
    auto phase = [&]() -> int {
        const json* next = zvtest::findNode(p.state()["nodes"], "picture", "Next_btn.png");
        return next ? (*next)["tag"].get<int>() : -1;
    };
    ASSERT_TRUE(p.start(device, data.path().string()));

    // Splash, main menu, loading, level select; cart 2 is the second along the street.
    p.wait(9);
    json s = p.dump();
    ASSERT_EQ(s["scene"], "Main_Scrren") << p.errors();
    p.tap(p.box("mainscreen_Play.png").at(0.5, 0.5));
    for (int i = 0; i < 10 && s["scene"] != "Level_Screen"; ++i) {
        p.wait(1);
        s = p.dump();
    }
    ASSERT_EQ(s["scene"], "Level_Screen");
    p.wait(6);
    s = p.dump();
    Box cart;
    for (int i = 0; i < 8 && !p.find("cart_2.png", cart); ++i) {
        p.drag("60 700", "600 700", 0.5);
        p.wait(1);
        s = p.dump();
    }
    ASSERT_TRUE(p.find("cart_2.png", cart)) << "cart 2 never came on screen";
    p.tap(cart.at(0.5, 0.5));
    p.wait(3.5);
    s = p.dump();
    ASSERT_EQ(s["scene"], "Candy_View_2");
    EXPECT_EQ(s["globals"]["Which_Level"], 2);

    // Two carrots, two cuts each: a stroke down from the knife.
    shot("carrot");
    for (int cut = 1; cut <= 4; ++cut) {
        s = p.dump();
        const Box knife = p.box("knife.png");
        p.drag(knife.at(0.5, 0.5), knife.at(0.5, -0.6), 0.2);
        p.wait(cut % 2 ? 1.8 : 4.5);
        if (cut == 1) shot("cut");
    }
    s = p.dump();
    EXPECT_EQ(phase(), 10);
    shot("carrots-cut");

    // Water: Next, then the tub's tap button.
    p.tap(p.box("Next_btn.png").at(0.5, 0.5));
    p.wait(1.2);
    s = p.dump();
    p.tap(p.box("Woter_Tub.png").at(200.0 / 300, 360.0 / 520));
    p.wait(2.5);
    shot("filling");
    p.wait(1.7);
    s = p.dump();
    EXPECT_EQ(phase(), 20);

    // Boiling: the lid onto the kettle, the knob.
    p.tap(p.box("Next_btn.png").at(0.5, 0.5));
    p.wait(1.7);
    s = p.dump();
    const Box kettle = p.box("kitli_back.png");
    p.drag(p.box("kitli_cap.png").at(0.5, 0.5), kettle.at(200.0 / 270, 173.0 / 230));
    p.wait(0.2);
    s = p.dump();
    p.tap(p.box("burner_btn_1.png").at(0.5, 0.5));
    p.wait(3.5);
    shot("boiling");
    p.wait(0.7);
    s = p.dump();
    EXPECT_EQ(phase(), 30);

    // Soaking: the kettle over the bowl of carrots, then the clock.
    p.tap(p.box("Next_btn.png").at(0.5, 0.5));
    p.wait(1.2);
    s = p.dump();
    Box bowl = p.box("Level_2_Bowl.png");
    p.drag(p.box("kitli_back.png").at(0.5, 0.5), bowl.at(158.0 / 256, 140.0 / 200));
    p.wait(2);
    shot("hot-water");
    p.wait(6);
    shot("clock");
    p.wait(4.2);
    s = p.dump();
    EXPECT_EQ(phase(), 40);

    // Blending: the blender swept through the bowl.
    p.tap(p.box("Next_btn.png").at(0.5, 0.5));
    p.wait(1.2);
    s = p.dump();
    bowl = p.box("Level_2_Bowl.png");
    p.sweep(p.box("Penal_blender.png").at(0.5, 0.5), bowl.at(0.5, 1.15), bowl.at(0.578, 1.15), 430);
    s = p.dump();
    EXPECT_EQ(phase(), 50);
    shot("blended");

    // Straining: the bowl over the sieve, three passes of the masher.
    p.tap(p.box("Next_btn.png").at(0.5, 0.5));
    p.wait(1.2);
    s = p.dump();
    const Box grillBowl = p.box("Grill_Bowl.png");
    p.drag(p.box("Level_2_Bowl.png").at(0.5, 0.5), grillBowl.at(0.61, 0.94));
    p.wait(2);
    shot("straining");
    p.wait(2.7);
    for (int pass = 1; pass <= 3; ++pass) {
        s = p.dump();
        p.drag(p.box("grill.png").at(0.5, 0.5), grillBowl.at(0.61, 1.47));
        p.wait(pass < 3 ? 7.2 : 8.7);
        if (pass == 1) shot("pressed");
    }

    // Orange juice, the lemon squeezed three times, sugar.
    s = p.dump();
    p.drag(p.box("oange_Juice.png").at(0.5, 0.5), grillBowl.at(0.576, 0.626));
    p.wait(2);
    shot("orange-juice");
    p.wait(2.7);
    s = p.dump();
    p.drag(p.box("Penal_lemon.png").at(0.5, 0.5), grillBowl.at(0.576, 0.626));
    p.wait(0.7);
    for (int squeeze = 1; squeeze <= 3; ++squeeze) {
        s = p.dump();
        p.tap(p.box("lemon_down.png").at(0.5, 0.5));
        p.wait(1.7);
    }
    p.wait(1);
    s = p.dump();
    p.drag(p.box("suger.png").at(0.5, 0.5), grillBowl.at(0.576, 0.626));
    p.wait(2);
    shot("sugar");
    p.wait(3.2);

    // Stirring with the spoon until the chocolate is in.
    s = p.dump();
    p.sweep(p.box("Choko_Spoon.png").at(0.5, 0.5), grillBowl.at(0.748, 1.047),
            grillBowl.at(0.783, 1.1), 260);
    s = p.dump();
    EXPECT_EQ(phase(), 60);
    shot("stirred");

    // The stick panel comes down; stick 2.
    p.tap(p.box("Next_btn.png").at(0.5, 0.5));
    p.wait(3.7);
    s = p.dump();
    shot("sticks");
    p.tap(p.box("Stick_2.png").at(0.5, 0.5));
    p.wait(1.7);
    s = p.dump();
    EXPECT_EQ(s["globals"]["Candy_2_Shape"], 2);
    EXPECT_EQ(phase(), 70);
    shot("stick-chosen");
    p.tap(p.box("Next_btn.png").at(0.5, 0.5));
    p.wait(1.2);
    s = p.dump();
    ASSERT_EQ(s["scene"], "Candy_View_2_1");

    // The ice shape: the jug pours, the fridge opens, the stick goes in.
    p.wait(4);
    shot("jug");
    p.wait(6.5);
    s = p.dump();
    shot("fridge-open");
    p.drag(p.box("Stick_2.png").at(0.5, 0.5), p.box("friz.png").at(0.5, 0.5));
    p.wait(3);
    shot("freezing");
    p.wait(6.3);
    s = p.dump();
    shot("frozen");
    Box frozen;
    EXPECT_TRUE(p.find("Ice_Shape_Change_2.png", frozen));
    p.tap(p.box("Next_btn.png").at(0.5, 0.5));
    p.wait(2.2);
    s = p.dump();
    // The chocolate scene (or, while it is not built, its stand-in).
    const bool chocolate =
        s["scene"] == "Coco_Layer" ||
        (s["scene"] == "RecipeStandIn" && zvtest::findNode(s["nodes"], "name", "Coco_Layer"));
    EXPECT_TRUE(chocolate) << s["scene"];

    zvtest::RunResult end = p.finish();
    EXPECT_EQ(end.exitCode, 0) << end.err;
    int saved = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        if (entry.path().filename().string().rfind(device + "-", 0) == 0) ++saved;
    EXPECT_GE(saved, shotNo) << "a picture of a step was not saved";
}

INSTANTIATE_TEST_SUITE_P(Devices, RecipeTwo, ::testing::Values("640x1136", "1536x2048"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return "screen_" + std::string(param.param);
                         });

}  // namespace
