// The rate popup as a player meets it: the real binary with the default ads,
// driven through the menus from its dump. Each visit of the loading screen at
// least 35 s after the last is an interstitial moment; the fourth one offers
// the rate popup instead, and its stars and Rate button work from there.
// A picture of the popup is left in <build>/scene-shots/ for people to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hosts/BinaryFixture.h"
#include "hosts/Subprocess.h"

namespace {

using nlohmann::json;

const json* findPicture(const json& node, const std::string& picture, bool shownOnly = true) {
    if (node.value("picture", "") == picture && (!shownOnly || node.value("shown", false))) return &node;
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (const json* found = findPicture(child, picture, shownOnly)) return found;
    return nullptr;
}

class RateInPlay : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        const auto [w, h] = GetParam();
        device_ = std::to_string(w) + "x" + std::to_string(h);
        ASSERT_TRUE(child_.start({zvtest::gameBinary(), "--headless", "--device", device_, "--data-dir",
                                  dir_ / "data", "--date", "2024-03-05", "--seed", "1", "--script", "-"},
                                 {"ASAN_OPTIONS=detect_leaks=0"}));
    }
    void send(const std::string& line) { child_.write(line + "\n"); }
    json dump() {
        send("dump -");
        std::string line;
        if (!child_.readLine(line, 20000)) return json();
        return json::parse(line, nullptr, false);
    }
    void tap(const json& node) { send(zvtest::tapLine(node)); }
    bool popupShown(const json& s) { return findPicture(s["nodes"], "RP_Back_Panel.png") != nullptr; }

    zvtest::TempDir dir_{"rate_in_play"};
    zvtest::Child child_;
    std::string device_;
};

TEST_P(RateInPlay, TheFourthInterstitialMomentOffersItAndItsButtonsWork) {
    send("wait 7.6");  // the main menu takes taps
    for (int moment = 1; moment <= 4; ++moment) {
        SCOPED_TRACE("moment " + std::to_string(moment));
        json menu = dump();
        ASSERT_EQ(menu["scene"], "Main_Scrren");
        const json* play = findPicture(menu["nodes"], "mainscreen_Play.png");
        ASSERT_NE(play, nullptr);
        tap(*play);
        send("wait 4");  // the loading screen asks for an interstitial at 2.7 s
        json loading = dump();
        EXPECT_EQ(popupShown(loading), moment == 4);
        if (moment == 4) break;
        send("wait 32");  // the test ad's card has gone; the next moment is 35 s on
        json street = dump();
        ASSERT_EQ(street["scene"], "Level_Screen");
        const json* home = findPicture(street["nodes"], "Home.png");
        ASSERT_NE(home, nullptr);
        tap(*home);
        send("wait 7");
    }
    send("wait 6");  // into the level select, the popup with it
    json s = dump();
    ASSERT_TRUE(popupShown(s));
    send("shot " + std::string(ZV_BINARY_DIR) + "/scene-shots/rate-popup-" + device_ + ".png");

    // Five stars offer the store page; Rate opens it and the popup goes for good.
    std::vector<const json*> stars;
    std::function<void(const json&)> collect = [&](const json& n) {
        if (n.value("picture", "") == "RP_Star_Off.png" && n.value("shown", false)) stars.push_back(&n);
        if (n.contains("children"))
            for (const auto& c : n["children"]) collect(c);
    };
    collect(s["nodes"]);
    ASSERT_GE(stars.size(), 5u);
    const json* fifth = stars.front();
    for (const json* star : stars)
        if ((*star)["box"][0].get<double>() > (*fifth)["box"][0].get<double>()) fifth = star;
    tap(*fifth);
    send("wait 1");
    s = dump();
    const json* rate = findPicture(s["nodes"], "RP_Rate.png");
    ASSERT_NE(rate, nullptr) << "five stars offer Rate";
    tap(*rate);
    send("wait 1");
    s = dump();
    // A grown-up answers the gate's sum; only then does the store page open.
    ASSERT_TRUE(s["gate"]["open"].get<bool>());
    EXPECT_EQ(s["gate"]["place"], "rate");
    EXPECT_TRUE(popupShown(s));
    for (const json& b : s["gate"]["buttons"]) {
        if (b["name"] == "GateAnswer" && b["value"] == s["gate"]["answer"]) {
            const json& box = b["box"];
            send("tap " + std::to_string(box[0].get<double>() + box[2].get<double>() / 2) + " " +
                 std::to_string(box[1].get<double>() + box[3].get<double>() / 2));
        }
    }
    send("wait 1");
    s = dump();
    EXPECT_FALSE(s["gate"]["open"].get<bool>());
    EXPECT_FALSE(popupShown(s));
    EXPECT_EQ(s["store"]["isReviewCancle"], 1);
    zvtest::RunResult end = (send("quit"), child_.finish(20000));
    EXPECT_EQ(end.exitCode, 0) << end.err;
}

INSTANTIATE_TEST_SUITE_P(Devices, RateInPlay,
                         ::testing::Values(std::make_pair(640, 1136), std::make_pair(1536, 2048)),
                         [](const auto& p) {
                             return "screen_" + std::to_string(p.param.first) + "x" +
                                    std::to_string(p.param.second);
                         });

}  // namespace
