// The real game binary played from outside through recipe 4: from the level
// select into cart 4, then the layered mold stage by stage (mold, fruit cut and
// poured, flavour, fridge; flowers, flavour, fridge; candy, flavour, stick,
// fridge) and on into the chocolate scene. The driver reads the dump
// ("dump -") to find what to tap and drag, as a person looks at the screen.
// A picture of every step is left in <build>/scene-shots/candy_view_3/.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/BinaryFixture.h"

namespace {

using nlohmann::json;

// Starts the game as a child process, feeds it text commands on its script input and checks what
// it reports back. For each step the test asks for a dump, looks a picture up in the node tree,
// sends a tap or drag aimed at that node's centre, then sends a wait long enough for the
// animation. The game must be started before any command and finished last, and the globals in the
// dump show at the end whether each choice was recorded.
bool built(const char* picture) { return std::filesystem::exists(std::filesystem::path(ZV_ASSET_DIR) / picture); }

class Game {
public:
    bool start(const std::string& device, const std::string& dataDir) {
        // Pinned date and seed and no ad networks keep the play the same from run to run; the
        // fixed waits below rely on that.
        return child_.start({zvtest::gameBinary(), "--headless", "--device", device, "--data-dir", dataDir, "--date",
                             "2024-03-05", "--seed", "1", "--ads", "admob=none,unity=none,applovin=none,startapp=none",
                             "--script", "-"},
                            {"ASAN_OPTIONS=detect_leaks=0"});
    }
    void send(const std::string& line) { child_.write(line + "\n"); }
    // When no line arrives the result is a null json and state_ keeps the previous dump. Text that
    // does not parse gives a discarded value instead of throwing.
    json dump() {
        send("dump -");
        std::string line;
        if (!child_.readLine(line, 20000)) return json();
        state_ = json::parse(line, nullptr, false);
        return state_;
    }
    zvtest::RunResult finish() {
        send("quit");
        return child_.finish(20000);
    }

    // The first shown node with `picture` whose centre is on the screen; nullptr when none.
    const json* find(const std::string& picture) {
        dump();
        const double w = state_["metrics"]["ViewResolutionSize"][0].get<double>();
        const double h = state_["metrics"]["ViewResolutionSize"][1].get<double>();
        // Depth first with the last child on top: of siblings A, B, C, the subtree of C is
        // searched before B. A node that is not shown still has its children searched.
        std::vector<const json*> stack = {&state_["nodes"]};
        while (!stack.empty()) {
            const json* n = stack.back();
            stack.pop_back();
            if (n->contains("picture") && (*n)["picture"] == picture && (*n)["shown"].get<bool>()) {
                auto [x, y] = zvtest::centreOf(*n);
                if (x > 0 && x < w && y > 0 && y < h) return n;
            }
            if (n->contains("children"))
                for (const auto& c : (*n)["children"]) stack.push_back(&c);
        }
        return nullptr;
    }
    // True means only that the tap was sent; callers check its effect in a later dump.
    bool tap(const std::string& picture) {
        const json* n = find(picture);
        if (n) send(zvtest::tapLine(*n));
        return n != nullptr;
    }
    // Drags a shown node to a point of the board (the centred game layer).
    bool dragTo(const std::string& picture, double bx, double by) {
        const json* n = find(picture);
        if (!n) return false;
        auto [x, y] = zvtest::centreOf(*n);
        const double ox = state_["metrics"]["GameLayerPositionX"].get<double>();
        const double oy = state_["metrics"]["GameLayerPositionY"].get<double>();
        // The start is already in screen coordinates but the target is in board coordinates, so
        // only the target gets the layer's offset: with an offset of (0, 20), board point (326,
        // 700) becomes (326, 720).
        std::ostringstream line;
        line << "drag " << x << " " << y << " " << bx + ox << " " << by + oy << " 0.4";
        send(line.str());
        return true;
    }
    const json& state() const { return state_; }
    const std::string& errors() const { return child_.errSoFar(); }

private:
    zvtest::Child child_;
    // Owns the nodes that find() points to, so such a pointer is good only until the next dump.
    json state_;
};

class CandyView3FromLevelSelect : public ::testing::TestWithParam<const char*> {};

TEST_P(CandyView3FromLevelSelect, CartFourBuildsALayeredCandyAndGoesOnToTheChocolate) {
    if (!built("Frute_Penal.png") || !built("knife.png") || !built("bowl_Back.png") || !built("friz.png"))
        GTEST_SKIP() << "the fruit scene's pictures (panel, knife, bowl, fridge) are not built yet";
    const std::string device = GetParam();
    zvtest::TempDir data("candy3");
    const std::filesystem::path shots = std::filesystem::path(ZV_BINARY_DIR) / "scene-shots" / "candy_view_3" / device;
    std::filesystem::create_directories(shots);
    int step = 0;
    Game game;
    auto shot = [&](const std::string& name) {
        std::ostringstream path;
        ++step;
        path << (shots / "").string() << (step < 10 ? "0" : "") << step << "-" << name << ".png";
        game.send("shot " + path.str());
    };
    ASSERT_TRUE(game.start(device, data.path().string()));

    // Splash, main menu, Play, loading, the level select; the street is dragged until cart 4 shows.
    game.send("wait 9");
    ASSERT_TRUE(game.tap("mainscreen_Play.png")) << game.errors();
    for (int i = 0; i < 10 && game.dump()["scene"] != "Level_Screen"; ++i) game.send("wait 1");
    game.send("wait 6");
    for (int i = 0; i < 10 && !game.find("cart_4.png"); ++i) {
        game.send("drag 600 700 60 700 0.5");
        game.send("wait 1");
    }
    ASSERT_TRUE(game.tap("cart_4.png")) << "cart 4 never came on screen";
    game.send("wait 1.5");
    ASSERT_EQ(game.dump()["scene"], "Candy_View_3");
    EXPECT_EQ(game.state()["globals"]["Which_Level"], 3);

    auto next = [&](double wait) {
        ASSERT_TRUE(game.tap("Next_btn.png")) << "no Next at " << game.state()["time"];
        game.send("wait " + std::to_string(wait));
    };
    auto freeze = [&] {
        next(2.2);
        shot("fridge");
        ASSERT_TRUE(game.dragTo("mold_1.png", 326, 700));
        game.send("wait 4");
        shot("freezing");
        game.send("wait 5.5");
        shot("frozen");
    };
    auto pour = [&](const std::string& bottle) {
        next(2.2);
        ASSERT_TRUE(game.tap(bottle)) << bottle;
        game.send("wait 3.5");
        shot("pouring");
        game.send("wait 3.3");
        shot("poured");
    };

    // The mold row slides past after the fade and nudges once: it rests by 2.6 s.
    game.send("wait 2.8");
    shot("molds");
    ASSERT_TRUE(game.tap("mold_1.png"));
    game.send("wait 1.2");
    shot("mold");

    next(2.6);
    shot("fruits");
    ASSERT_TRUE(game.tap("Lvel_4_penal_icon_1_3.png"));  // an apple: two slices
    for (int cut = 0; cut < 2; ++cut) {
        game.send("wait 2.6");
        const json* knife = game.find("knife.png");
        ASSERT_NE(knife, nullptr) << "cut " << cut;
        auto [x, y] = zvtest::centreOf(*knife);
        std::ostringstream swipe;
        swipe << "drag " << x << " " << y << " " << x << " " << y - 40 << " 0.2";
        game.send(swipe.str());
        game.send("wait 1");
        shot("cut");
        game.send("wait 0.7");
    }
    game.send("wait 2.5");
    shot("bowl parked");
    next(2.2);
    ASSERT_TRUE(game.dragTo("bowl_Back.png", 330, 608));
    game.send("wait 2.6");
    shot("fruit in");
    EXPECT_EQ(game.dump()["globals"]["Candy_1_selected_Frute"][1], 3);
    pour("Candy_Botal_1.png");
    freeze();

    next(2.6);
    shot("flower kinds");
    ASSERT_TRUE(game.tap("Lvel_4_penal_icon_2_3.png"));  // three small flowers on a vine
    game.send("wait 1.2");
    shot("flowers");
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(game.tap("flower_main_3_" + std::to_string(k) + ".png")) << k;
        game.send("wait 0.2");
    }
    game.send("wait 1.2");
    shot("flowers in");
    pour("Candy_Botal_3.png");
    freeze();

    next(2.6);
    shot("candies");
    ASSERT_TRUE(game.tap("Lvel_4_penal_icon_3_1.png"));
    game.send("wait 1.3");
    shot("candy in");
    pour("Candy_Botal_1.png");
    next(2.2);
    shot("sticks");
    ASSERT_TRUE(game.tap("Level_3_Stick_1.png"));
    game.send("wait 1.7");
    shot("stick in");
    freeze();

    const json& s = game.dump();
    EXPECT_EQ(s["globals"]["Candy_3_Shape"], 1);
    EXPECT_EQ(s["globals"]["Flover_Slecet_int"], 3);
    EXPECT_EQ(s["globals"]["Candy_3_Candy"], 1);
    EXPECT_EQ(s["globals"]["Candy_3_Stick"], 1);
    EXPECT_EQ(s["globals"]["Candy_3_flv"], json::array({0, 1, 3, 1, 1}));
    EXPECT_NE(game.find("mold_back_1_1.png"), nullptr) << "the candy is not out of its mold";
    next(2.2);
    const json& after = game.dump();
    const bool chocolate = after["scene"] == "Coco_Layer" ||
                           (after["scene"] == "RecipeStandIn" && zvtest::findNode(after["nodes"], "name", "Coco_Layer"));
    EXPECT_TRUE(chocolate) << after["scene"];
    shot("chocolate");

    zvtest::RunResult end = game.finish();
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_GE(std::distance(std::filesystem::directory_iterator(shots), std::filesystem::directory_iterator{}), 30);
}

// On a very tall screen the flavour-bottle panel waiting above the board once
// showed its lower edge; a finger on it before a mold was chosen reached the
// null layer sprite of layer 0 and the game died. Every bottle is touched at
// the part of it nearest the screen (on the screen where it shows, just
// outside it otherwise): nothing may happen, and the mold choice still works.
TEST(CandyView3FromLevelSelectTall, BottlesWaitingAboveTheScreenIgnoreTouchesBeforeTheMold) {
    zvtest::TempDir data("candy3-tall");
    Game game;
    ASSERT_TRUE(game.start("1080x2880", data.path().string()));
    game.send("wait 9");
    ASSERT_TRUE(game.tap("mainscreen_Play.png")) << game.errors();
    for (int i = 0; i < 10 && game.dump()["scene"] != "Level_Screen"; ++i) game.send("wait 1");
    game.send("wait 6");
    for (int i = 0; i < 10 && !game.find("cart_4.png"); ++i) {
        game.send("drag 600 700 60 700 0.5");
        game.send("wait 1");
    }
    ASSERT_TRUE(game.tap("cart_4.png")) << "cart 4 never came on screen";
    game.send("wait 1.5");
    json state = game.dump();
    ASSERT_EQ(state["scene"], "Candy_View_3");
    const json flavours = state["globals"]["Candy_3_flv"];
    const double h = state["metrics"]["ViewResolutionSize"][1].get<double>();
    std::vector<const json*> bottles;
    for (int i = 1; i <= 12; ++i) {
        const std::string picture = "Candy_Botal_" + std::to_string(i) + ".png";
        std::vector<const json*> stack = {&state["nodes"]};
        while (!stack.empty()) {
            const json* n = stack.back();
            stack.pop_back();
            if (n->contains("picture") && (*n)["picture"] == picture) bottles.push_back(n);
            if (n->contains("children"))
                for (const auto& c : (*n)["children"]) stack.push_back(&c);
        }
    }
    ASSERT_FALSE(bottles.empty());
    for (const json* b : bottles) {
        auto [x, y] = zvtest::centreOf(*b);
        const double bottom = (*b)["box"][1].get<double>();
        y = bottom < h ? (bottom + h) / 2 : bottom + 1;  // the lowest sliver, or just above the top
        std::ostringstream line;
        line << "tap " << x << " " << y;
        game.send(line.str());
        game.send("wait 0.1");
    }
    game.send("wait 1");
    state = game.dump();
    ASSERT_EQ(state["scene"], "Candy_View_3") << game.errors();
    EXPECT_EQ(state["globals"]["Candy_3_flv"], flavours) << "a bottle was taken";
    ASSERT_TRUE(game.tap("mold_1.png"));
    game.send("wait 1.2");
    EXPECT_EQ(game.dump()["globals"]["Candy_3_Shape"], 1);
    zvtest::RunResult end = game.finish();
    EXPECT_EQ(end.exitCode, 0) << end.err;
}

INSTANTIATE_TEST_SUITE_P(Devices, CandyView3FromLevelSelect, ::testing::Values("640x1136", "1536x2048"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return "screen_" + std::string(param.param);
                         });

}  // namespace
