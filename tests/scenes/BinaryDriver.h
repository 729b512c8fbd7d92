#pragma once
// The real game binary driven from outside, as a person plays it: lines go to
// its script input, "dump -" comes back as one JSON line, and the driver finds
// what to tap in the dump's node tree. Shared by the scene tests that play the
// binary from the level select on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hosts/BinaryFixture.h"

namespace bintest {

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

inline void collect(const json& node, const std::string& picture, std::vector<const json*>& out) {
    if (node.contains("picture") && node["picture"] == picture) out.push_back(&node);
    if (node.contains("children"))
        for (const auto& child : node["children"]) collect(child, picture, out);
}

// The shown nodes with a picture whose centre lies on the screen.
inline std::vector<const json*> onScreen(const json& state, const std::string& picture) {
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
inline Box boxOf(const json& n) {
    const auto& b = n["box"];
    return {b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()};
}

// Plays of an effect at or after `since` (the menus have their own sparkles and taps).
inline int effectPlays(const json& state, const std::string& file, double since) {
    int n = 0;
    for (const auto& e : state["sounds"])
        if (e["file"] == file && e["t"].get<double>() >= since - 1e-6) ++n;
    return n;
}

// From the start through the splash, the main menu's Play and the loading
// screen to the level select, then cart 1: returns with the flavour scene
// just arrived (false, with a failure recorded, when a screen did not come).
inline bool walkIntoCartOne(Driver& game) {
    game.send("wait 9");
    json s = game.dump();
    EXPECT_EQ(s["scene"], "Main_Scrren") << game.errors();
    auto play = onScreen(s, "mainscreen_Play.png");
    if (play.empty()) {
        ADD_FAILURE() << "no Play button";
        return false;
    }
    game.tap(*play.front());

    // The loading screen leads to the level select; its street pans by itself.
    for (int i = 0; i < 10 && s["scene"] != "Level_Screen"; ++i) {
        game.send("wait 1");
        s = game.dump();
    }
    EXPECT_EQ(s["scene"], "Level_Screen");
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
    if (cart.empty()) {
        ADD_FAILURE() << "cart 1 never came on screen";
        return false;
    }
    game.tap(*cart.front());
    game.send("wait 1.5");
    s = game.dump();
    EXPECT_EQ(s["scene"], "Candy_View_1");
    EXPECT_EQ(s["globals"]["Which_Level"], 1);
    return s["scene"] == "Candy_View_1";
}

}  // namespace bintest
