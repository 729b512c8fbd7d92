// The parental gate from outside, as a script (or a grown-up) meets it: the
// real binary on a phone and a tablet shape, driven from its dump. At every
// place that leaves the game a tap opens the gate and nothing reaches the host;
// a wrong answer, the close button and the back key each close it with nothing
// further; the right answer then does what the button does, which the host
// record shows (openURL, sharePhoto).

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hosts/BinaryFixture.h"
#include "hosts/Subprocess.h"

namespace {

using nlohmann::json;

// Depth-first search that returns the first match. Only the matching node's own "shown" flag
// counts, so a picture is also found under a parent that is not shown. The result points into the
// JSON passed in, which must outlive it.
const json* findPicture(const json& node, const std::string& picture) {
    if (node.value("picture", "") == picture && node.value("shown", false)) return &node;
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (const json* found = findPicture(child, picture)) return found;
    return nullptr;
}

// Counts the entries of the host record with this call name; the comparison adds 1 or 0 per entry.
int records(const json& s, const std::string& call) {
    int n = 0;
    for (const json& r : s["host"]) n += r["call"] == call;
    return n;
}

// One place on one device shape. The place string selects the button to tap, is compared with the
// gate's dump and forms part of the test name.
struct Case {
    const char* place;  // as the gate's dump names it
    int width, height;
};

// Holds a running game and talks to it by lines: commands go in through send, the state comes back
// through dump. reach brings up the screen of a place once, and tapThePlace can then be repeated
// on it.
class GateFromOutside : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const Case& c = GetParam();
        // The fixed date and seed keep runs alike, and the script "-" lets the test feed commands
        // while the game runs. Leak detection of the address sanitizer is switched off for the
        // child, so leaks do not decide its exit code.
        ASSERT_TRUE(child_.start({zvtest::gameBinary(), "--headless", "--device",
                                  std::to_string(c.width) + "x" + std::to_string(c.height), "--data-dir",
                                  dir_ / "data", "--date", "2024-03-05", "--seed", "3", "--script", "-"},
                                 {"ASAN_OPTIONS=detect_leaks=0"}));
    }
    void send(const std::string& line) { child_.write(line + "\n"); }
    json dump() {
        send("dump -");
        std::string line;
        // A missing reply gives a null value and unparsable text a discarded one; neither throws.
        if (!child_.readLine(line, 20000)) return json();
        return json::parse(line, nullptr, false);
    }
    bool tapPicture(const std::string& picture) {
        // A fresh dump is taken for each tap, because positions from an earlier one may be out of
        // date. The node points into s, so the tap line is built before s goes away.
        const json s = dump();
        const json* node = findPicture(s["nodes"], picture);
        if (!node) return false;
        send(zvtest::tapLine(*node));
        return true;
    }
    // The rate popup comes at the fourth interstitial moment (35 s apart).
    void reachRatePopup() {
        send("wait 7.6");
        // Successive taps on Play lie 4 + 32 + 7 = 43 s apart, which clears the 35 s spacing. The
        // fourth round stops after Play, since going Home would leave the screen where the popup
        // is expected.
        for (int moment = 1; moment <= 4; ++moment) {
            ASSERT_TRUE(tapPicture("mainscreen_Play.png"));
            send("wait 4");
            if (moment == 4) break;
            send("wait 32");
            ASSERT_TRUE(tapPicture("Home.png"));
            send("wait 7");
        }
        send("wait 6");
        ASSERT_TRUE(findPicture(dump()["nodes"], "RP_Back_Panel.png"));
    }
    // Taps the button of the place; the gate is then open.
    void tapThePlace(const std::string& place) {
        if (place == "more_games") {
            ASSERT_TRUE(tapPicture("mainscreen_Setting.png"));
        } else if (place == "rate") {
            ASSERT_TRUE(tapPicture("RP_Rate.png"));
        } else if (place == "contact") {
            ASSERT_TRUE(tapPicture("RP_Contect.png"));
        } else {
            ASSERT_TRUE(tapPicture("setting_4.png"));
        }
        send("wait 0.6");  // the gate settles
    }
    // The assertions in here end this helper and not the test, so the caller has to look at
    // HasFatalFailure afterwards.
    void reach(const std::string& place) {
        if (place == "more_games") {
            send("wait 7.6");
        } else if (place == "rate" || place == "contact") {
            reachRatePopup();
            // Five stars offer Rate, one star Contact; the stars are hit by their boxes.
            const json s = dump();
            // These pointers lead into s, which therefore stays alive until the tap line is built.
            std::vector<const json*> stars;
            // A std::function, because the lambda has to call itself for the children.
            std::function<void(const json&)> collect = [&](const json& n) {
                if (n.value("picture", "") == "RP_Star_Off.png" && n.value("shown", false)) stars.push_back(&n);
                if (n.contains("children"))
                    for (const auto& c : n["children"]) collect(c);
            };
            collect(s["nodes"]);
            ASSERT_GE(stars.size(), 5u);
            const json* pick = stars.front();
            for (const json* star : stars) {
                const double x = (*star)["box"][0].get<double>(), best = (*pick)["box"][0].get<double>();
                // Looks for the outermost star: with boxes starting at x 100, 200, 300, 400 and
                // 500, "rate" ends on 500 and "contact" on 100.
                if (place == "rate" ? x > best : x < best) pick = star;
            }
            send(zvtest::tapLine(*pick) + "wait 1");
        } else {
            // Three commands in one write, separated by line breaks: wait, open the recipe scene
            // at level 1, wait again.
            send("wait 3\nopen Candy_View_1 Which_Level=1\nwait 3");
            ASSERT_TRUE(tapPicture("setting_1.png"));
            send("wait 1.5");
        }
    }

    // Declared before child_, so it is destroyed after it and the directory object outlives the
    // process object.
    zvtest::TempDir dir_{"gate_outside"};
    zvtest::Child child_;
};

}  // namespace

// The three refusals run in one process on the same screen, so each turn also shows that the
// button still works after the gate was closed. The right answer comes last because it leaves the
// game or closes the popup.
TEST_P(GateFromOutside, ATapOpensTheGateOnlyTheRightAnswerLeavesAndNothingElseDoes) {
    const std::string place = GetParam().place;
    reach(place);
    if (HasFatalFailure()) return;
    for (const char* reply : {"wrong", "close", "back"}) {
        SCOPED_TRACE(reply);
        tapThePlace(place);
        json s = dump();
        ASSERT_TRUE(s["gate"]["open"].get<bool>());
        EXPECT_EQ(s["gate"]["place"], place);
        // The host record keeps growing over the run, so a zero here also covers the earlier
        // turns.
        EXPECT_EQ(records(s, "openURL") + records(s, "sharePhoto") + records(s, "showLoadingBar"), 0);
        const std::string r = reply;
        if (r == "back") {
            send("back");
        } else {
            for (const json& b : s["gate"]["buttons"]) {
                // For "wrong" the first answer button with another value is tapped: with answer 7
                // and buttons 5, 7, 9 that is the 5.
                const bool right = b["name"] == "GateAnswer" && b["value"] == s["gate"]["answer"];
                if ((r == "close" && b["name"] == "GateClose") || (r == "wrong" && b["name"] == "GateAnswer" && !right)) {
                    send(zvtest::tapLine(b));
                    break;
                }
            }
        }
        send("wait 1.2");  // past the button's own lock
        s = dump();
        EXPECT_FALSE(s["gate"]["open"].get<bool>());
        EXPECT_EQ(records(s, "openURL") + records(s, "sharePhoto") + records(s, "showLoadingBar"), 0);
        EXPECT_EQ(records(s, "showExitPop"), 0) << "the back key was the gate's";
        // Refusing the gate must leave the rate popup standing, or the next turn would find no
        // button to tap.
        if (place == "rate" || place == "contact") {
            EXPECT_TRUE(findPicture(s["nodes"], "RP_Back_Panel.png"));
        }
        if (place == "share_screenshot") {
            EXPECT_EQ(s["scene"], "Candy_View_1");
        }
    }

    tapThePlace(place);
    json s = dump();
    // An empty line means that no answer could be worked out from the dump; sending it would just
    // wait and blur the cause of the failure.
    const std::string answer = zvtest::gateAnswerLine(s);
    ASSERT_FALSE(answer.empty());
    send(answer + "wait 2");
    s = dump();
    EXPECT_FALSE(s["gate"]["open"].get<bool>());
    if (place == "share_screenshot") {
        // Exactly one call, so the loop below is sure to check something and a doubled share
        // fails.
        ASSERT_EQ(records(s, "sharePhoto"), 1);
        for (const json& r : s["host"])
            if (r["call"] == "sharePhoto") {
                EXPECT_EQ(r["args"][0], "<data>/Saved_Image.png");
            }
    } else {
        ASSERT_EQ(records(s, "openURL"), 1);
        for (const json& r : s["host"]) {
            if (r["call"] != "openURL") continue;
            const std::string url = r["args"][0];
            if (place == "more_games") {
                EXPECT_NE(url.find("/store/apps/dev"), std::string::npos) << url;
            }
            if (place == "rate") {
                EXPECT_NE(url.find("/store/apps/details"), std::string::npos) << url;
            }
            if (place == "contact") {
                // rfind with start position 0 matches at the beginning alone, so this asks whether
                // the address starts with "mailto:".
                EXPECT_EQ(url.rfind("mailto:", 0), 0u) << url;
            }
        }
    }
    // Unlike a refusal, a passed gate closes the popup and stores the mark isReviewCancle.
    if (place == "rate" || place == "contact") {
        EXPECT_FALSE(findPicture(s["nodes"], "RP_Back_Panel.png"));
        EXPECT_EQ(s["store"]["isReviewCancle"], 1);
    }
    // A clean quit is part of the test: a crash on the way out shows as a nonzero exit code, with
    // the child's error output as the message.
    send("quit");
    zvtest::RunResult end = child_.finish(20000);
    EXPECT_EQ(end.exitCode, 0) << end.err;
}

INSTANTIATE_TEST_SUITE_P(Places, GateFromOutside,
                         ::testing::Values(Case{"more_games", 640, 1136}, Case{"rate", 640, 1136},
                                           Case{"contact", 640, 1136}, Case{"share_screenshot", 640, 1136},
                                           Case{"more_games", 1536, 2048}, Case{"rate", 1536, 2048},
                                           Case{"contact", 1536, 2048}, Case{"share_screenshot", 1536, 2048}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             // The size belongs in the name because each place occurs twice, for
                             // example rate_640x1136 and rate_1536x2048; test names must be
                             // unique.
                             return std::string(p.param.place) + "_" + std::to_string(p.param.width) + "x" +
                                    std::to_string(p.param.height);
                         });
