// The real game binary driven by input scripts, as a tool or a person would.

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "BinaryFixture.h"
#include "engine/services/Image.h"

using nlohmann::json;
using namespace zvtest;

namespace {

// The emptiness check does not stop the test, it puts the path in the report: a missing or empty
// file reads as an empty string, json::parse then throws, and that exception alone would not say
// which dump was absent.
json readJson(const std::string& path) {
    std::string text = readFile(path);
    EXPECT_FALSE(text.empty()) << path;
    return json::parse(text);
}

// Compares the whole file name. nlohmann's const operator[] does not add a missing key, so the
// dump must carry "sounds" and each entry "file".
bool playedSound(const json& state, const std::string& file) {
    for (const auto& s : state["sounds"])
        if (s["file"] == file) return true;
    return false;
}

}  // namespace

TEST(BinaryScript, ATapInAScriptFileReachesTheButton) {
    TempDir dir("tap");
    // First run: where is the button?
    writeFile(dir / "look.txt", "wait 0.5\ndump " + (dir / "before.json") + "\n");
    // Both runs use the same data folder, so whatever this one stores is there for the next. It
    // taps nothing, which is why the second run can expect exactly one tap in the store.
    RunResult look = run(showcaseArgs(dir / "data", {"--script", dir / "look.txt"}));
    ASSERT_EQ(look.exitCode, 0) << look.err;
    json before = readJson(dir / "before.json");
    EXPECT_EQ(before["scene"], "Showcase");
    const json* button = findNode(before["nodes"], "name", "showcase_button");
    ASSERT_NE(button, nullptr) << before.dump();
    EXPECT_EQ((*button)["tag"], 0);
    const json* marker = findNode(before["nodes"], "name", "tapped_marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE((*marker)["shown"]);
    EXPECT_FALSE(playedSound(before, "tap button.mp3"));

    // Second run: tap its centre.
    writeFile(dir / "tap.txt", "wait 0.5\n" + tapLine(*button) + "wait 0.5\ndump " + (dir / "after.json") + "\n");
    RunResult tap = run(showcaseArgs(dir / "data", {"--script", dir / "tap.txt"}));
    ASSERT_EQ(tap.exitCode, 0) << tap.err;
    json after = readJson(dir / "after.json");
    const json* tapped = findNode(after["nodes"], "name", "showcase_button");
    ASSERT_NE(tapped, nullptr);
    EXPECT_EQ((*tapped)["tag"], 1);
    EXPECT_TRUE((*findNode(after["nodes"], "name", "tapped_marker"))["shown"]);
    EXPECT_TRUE(playedSound(after, "tap button.mp3")) << after["sounds"].dump();
    EXPECT_EQ(after["store"]["showcase_taps"], 1);
    // 0.5 s, one frame of the tap, 0.5 s.
    EXPECT_NEAR(after["time"].get<double>(), 61.0 / 60.0, 1e-4);
}

TEST(BinaryScript, StandardInputIsReadLineByLineAndDumpsComeBackAsLines) {
    TempDir dir("pipe");
    Child game;
    ASSERT_TRUE(game.start(showcaseArgs(dir / "data", {"--script", "-"})));
    std::string line;
    ASSERT_TRUE(game.write("wait 0.25\ndump -\n"));
    ASSERT_TRUE(game.readLine(line, 30000)) << game.errSoFar();
    json first = json::parse(line);
    EXPECT_NEAR(first["time"].get<double>(), 0.25, 1e-4);
    const json* button = findNode(first["nodes"], "name", "showcase_button");
    ASSERT_NE(button, nullptr);

    // The driver answers what it read: tap the button it found.
    ASSERT_TRUE(game.write(tapLine(*button) + "dump -\n"));
    ASSERT_TRUE(game.readLine(line, 30000)) << game.errSoFar();
    json second = json::parse(line);
    EXPECT_EQ((*findNode(second["nodes"], "name", "showcase_button"))["tag"], 1);
    EXPECT_EQ(second["store"]["showcase_taps"], 1);
    ASSERT_TRUE(playedSound(second, "tap button.mp3"));

    ASSERT_TRUE(game.write("quit\n"));
    RunResult end = game.finish(30000);
    EXPECT_EQ(end.exitCode, 0) << end.err;
}

TEST(BinaryScript, TheDumpHasEverySectionInTheContractOrder) {
    TempDir dir("sections");
    RunResult r = run(showcaseArgs(dir / "data", {"--script", "-"}), "store note string hello world\ndump -\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Parsing the complete output as one document also proves that the game prints nothing else to
    // standard output: a stray log line would make parse throw.
    json state = json::parse(r.out);
    std::vector<std::string> keys;
    for (auto it = state.begin(); it != state.end(); ++it) keys.push_back(it.key());
    // nlohmann sorts keys; the raw text keeps ours: check the order there.
    const char* order[] = {"\"time\"",  "\"scene\"",    "\"metrics\"", "\"globals\"", "\"store\"",
                           "\"volumes\"", "\"music\"",  "\"sounds\"",  "\"host\"",    "\"messages\"",
                           "\"files\"", "\"missing\"",  "\"nodes\""};
    // Each search starts where the last key was found, so a key that stands only before that point
    // gives npos. The assertion stops the test before npos could become the next starting point.
    size_t at = 0;
    for (const char* key : order) {
        size_t found = r.out.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " missing or out of order";
        at = found;
    }
    EXPECT_EQ(state["store"]["note"], "hello world");
    EXPECT_TRUE(state["volumes"].contains("music"));
    EXPECT_TRUE(state["volumes"].contains("effects"));
    EXPECT_TRUE(state["music"].contains("playing"));
    const json& root = state["nodes"];
    for (const char* field : {"type", "name", "tag", "picture", "z", "visible", "shown", "opacity", "pos", "box",
                              "scale", "rotation", "children"})
        EXPECT_TRUE(root.contains(field)) << field;
}

TEST(BinaryScript, BadArgumentsExitWithStatusTwoAndStartNothing) {
    TempDir dir("badarg");
    // In each case the first entry is the option the error has to name. The values fail for
    // different reasons: 12 has no height, 2024-02-30 is well formed but no day of the calendar,
    // and --seed comes without a value.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"--device", "12"}, {"--date", "2024-02-30"}, {"--ads", "admob=sometimes"}, {"--seed"},
        {"--assets", "/nonexistent/zv-assets"},
        // A folder that is there but holds none of the game's files.
        {"--assets", dir / "empty-assets"},
        {"--assets", "/etc"},
    };
    std::filesystem::create_directories(dir / "empty-assets");
    for (const auto& extra : cases) {
        std::vector<std::string> args = {gameBinary(), "--headless", "--data-dir", dir / "data"};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 2) << extra[0];
        EXPECT_NE(r.err.find(extra[0]), std::string::npos) << r.err;
        // The cases share one data folder and nothing removes it between them, so a case that
        // wrongly creates it makes the later ones fail here too; the first one reported is the one
        // to look at.
        EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "the game started for " << extra[0];
        // extra[1] is read after the test of extra[0]: --bogus and --seed have one entry, and
        // reading a second would be out of bounds.
        if (extra[0] == "--assets" && extra[1] != "/nonexistent/zv-assets") {
            EXPECT_NE(r.err.find("missing LevelInfo.plist"), std::string::npos) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        }
    }
}

// A script is read line by line with a limit: a file that is no script, even
// an endless one, is refused at its first long line before anything starts.
TEST(BinaryScript, AFileThatIsNoScriptIsRefusedAtItsFirstLongLine) {
    TempDir dir("noscript");
    writeFile(dir / "long.txt", "wait 1\n" + std::string(5000, 'w') + "\nquit\n");
    // Both entries have to be std::string, or the braced list has no single type to deduce.
    // /dev/zero gives bytes without end and without a newline, so reading it whole before checking
    // would not finish.
    for (const std::string& script : {std::string("/dev/zero"), dir / "long.txt"}) {
        RunResult r = run({gameBinary(), "--headless", "--data-dir", dir / "data", "--script", script});
        EXPECT_EQ(r.exitCode, 2) << script;
        EXPECT_NE(r.err.find("longer than 4096 characters"), std::string::npos) << r.err.substr(0, 300);
        EXPECT_LT(r.err.size(), 400u) << script;
        EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "the game started for " << script;
    }
}

TEST(BinaryScript, ABadScriptLineExitsWithStatusTwoNamingTheLine) {
    TempDir dir("badline");
    // A file is checked before the game starts: nothing of it runs.
    writeFile(dir / "bad.txt", "wait 1\ntap 10 10\nfly away\nquit\n");
    RunResult file = run(showcaseArgs(dir / "data", {"--script", dir / "bad.txt"}));
    EXPECT_EQ(file.exitCode, 2);
    EXPECT_NE(file.err.find("line 3"), std::string::npos) << file.err;
    EXPECT_NE(file.err.find("fly away"), std::string::npos) << file.err;

    // Standard input runs what came before the bad line.
    RunResult piped = run(showcaseArgs(dir / "data2", {"--script", "-"}), "dump -\nwait 0.1\ntap 1\ndump -\n");
    EXPECT_EQ(piped.exitCode, 2);
    EXPECT_NE(piped.err.find("line 3"), std::string::npos) << piped.err;
    EXPECT_NE(piped.err.find("tap 1"), std::string::npos) << piped.err;
    // A dump to standard output is one line, so one newline means that the first dump ran and the
    // one after the bad line did not.
    EXPECT_EQ(std::count(piped.out.begin(), piped.out.end(), '\n'), 1) << piped.out;

    RunResult missing = run(showcaseArgs(dir / "data3", {"--script", dir / "no-such-script.txt"}));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("no-such-script.txt"), std::string::npos) << missing.err;

    // A folder is no script, not an empty one.
    std::filesystem::create_directories(dir / "scripts");
    RunResult folder = run(showcaseArgs(dir / "data4", {"--script", dir / "scripts"}));
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_NE(folder.err.find("is a folder"), std::string::npos) << folder.err;
}

TEST(BinaryScript, SameSeedDateAndScriptGiveIdenticalDumpsAndPictures) {
    struct Case {
        const char* what;
        bool showcase;
        const char* script;
    };
    // The showcase, and whatever the binary runs by default (the game).
    const Case cases[] = {
        {"showcase", true, "wait 0.3\ntap 320 300\ndrag 100 100 500 900 0.25\nwait 0.4\n"},
        {"default application", false, "wait 3\ntap 320 300\ndrag 100 100 500 900 0.25\nwait 2\n"},
    };
    for (const Case& c : cases) {
        TempDir dir("repeat");
        std::string outputs[2][2];
        // Named run_ because a variable called run would hide the function run() called in the
        // body.
        for (int run_ = 0; run_ < 2; ++run_) {
            std::string tag = std::to_string(run_);
            std::string script = std::string(c.script) + "shot " + (dir / ("shot" + tag + ".png")) + "\ndump " +
                                 (dir / ("dump" + tag + ".json")) + "\n";
            writeFile(dir / ("s" + tag + ".txt"), script);
            // Separate data folders keep the store of the first run out of the second. They also
            // mean that a dump naming its data folder would differ between the runs and fail the
            // comparison.
            std::vector<std::string> args = {gameBinary(), "--headless", "--data-dir", dir / ("data" + tag), "--seed",
                                             "7", "--date", "2024-03-05", "--script", dir / ("s" + tag + ".txt")};
            if (c.showcase) args.push_back("--showcase");
            RunResult r = run(args);
            ASSERT_EQ(r.exitCode, 0) << c.what << ": " << r.err;
            outputs[run_][0] = readFile(dir / ("dump" + tag + ".json"));
            outputs[run_][1] = readFile(dir / ("shot" + tag + ".png"));
        }
        ASSERT_FALSE(outputs[0][0].empty()) << c.what;
        ASSERT_GT(outputs[0][1].size(), 100u) << c.what;
        EXPECT_EQ(outputs[0][0], outputs[1][0]) << c.what;
        // A plain comparison inside EXPECT_TRUE keeps the bytes of both PNG files out of the
        // failure text, which EXPECT_EQ would print.
        EXPECT_TRUE(outputs[0][1] == outputs[1][1]) << c.what << ": screenshots differ";
    }
}

TEST(BinaryScript, ADriverThatStopsReadingEndsTheRunWithAMessage) {
    TempDir dir("gone");
    Child game;
    ASSERT_TRUE(game.start(showcaseArgs(dir / "data", {"--script", "-"})));
    std::string line;
    ASSERT_TRUE(game.write("dump -\n"));
    ASSERT_TRUE(game.readLine(line, 30000)) << game.errSoFar();
    game.closeOutput();
    // The result is ignored: the game may exit at its first failed dump and leave the rest unread,
    // so a write that fails here is no failure of the test.
    game.write("wait 0.1\ndump -\ndump -\nwait 100\n");
    RunResult end = game.finish(30000);
    // Writing to a pipe without a reader raises SIGPIPE, whose default action kills the process
    // silently; status 1 with a message shows that the game dealt with the failed write itself.
    EXPECT_EQ(end.exitCode, 1) << end.err;
    EXPECT_NE(end.err.find("standard output is closed"), std::string::npos) << end.err;
}

TEST(BinaryScript, TheDemoSavesItsPicturesAndSaysWhere) {
    for (bool showcase : {true, false}) {
        TempDir dir("demo");
        std::vector<std::string> args = {gameBinary(), "--headless", "--demo", "--data-dir", dir / "data"};
        if (showcase) args.push_back("--showcase");
        RunResult r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::string folder = dir / "data/demo";
        EXPECT_NE(r.out.find(folder), std::string::npos) << r.out;
        int pictures = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".png" && entry.file_size() > 100) ++pictures;
        }
        EXPECT_GE(pictures, showcase ? 3 : 1);
    }
}

TEST(BinaryScript, WithoutADisplayTheWindowedGameSaysToUseHeadless) {
    TempDir dir("nodisplay");
    // Emptied variables take away X and Wayland. XDG_RUNTIME_DIR is moved as well because a
    // Wayland client without a display name tries the default socket in that folder, and the temp
    // folder has none.
    RunResult r = run({gameBinary(), "--showcase", "--data-dir", dir / "data"}, "",
                      {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR=" + dir.path().string()},
                      30000);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

// The window and sound libraries are opened by the window only: a headless
// run, music and effects included, starts without loading them.
TEST(BinaryScript, AHeadlessRunLoadsNoWindowOrSoundLibrary) {
    TempDir dir("nosdl");
    writeFile(dir / "play.txt", "wait 3\nopen Candy_View_1\nwait 2\n");
    // LD_DEBUG=files makes the glibc loader write the libraries it handles to standard error,
    // including those opened later with dlopen, so r.err holds the log for the whole run.
    RunResult r = run({gameBinary(), "--headless", "--data-dir", dir / "data", "--script", dir / "play.txt"}, "",
                      {"LD_DEBUG=files"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Guards the check after it: with an empty log libSDL2 would be absent as well and the test
    // would pass without proving anything.
    ASSERT_NE(r.err.find("file=libEGL"), std::string::npos) << "the loader's list is missing";
    EXPECT_EQ(r.err.find("libSDL2"), std::string::npos);
}

TEST(BinaryScript, HelpAndVersionPrintAndExitZero) {
    RunResult help = run({gameBinary(), "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_NE(help.out.find("--script"), std::string::npos);
    RunResult version = run({gameBinary(), "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("zuvirazov ", 0), 0u) << version.out;
}

// The share button of the settings panel, as a player reaches it in a recipe
// scene: the picture lands in the shared folder and the game plays on (a timer
// of the host's loading veil once freed the veil twice, a second after).
TEST(BinaryScript, SharingFromTheSettingsPanelWorksAndTheGamePlaysOn) {
    TempDir dir("share");
    Child game;
    ASSERT_TRUE(game.start(gameArgs(dir / "data", {"--script", "-"})));
    std::string line;
    // Asks for a dump and waits for its line, which keeps test and game in step: the lines sent
    // earlier have run by the time it returns. It uses EXPECT because a gtest ASSERT needs a
    // function that returns void.
    auto look = [&]() {
        EXPECT_TRUE(game.write("dump -\n"));
        EXPECT_TRUE(game.readLine(line, 30000)) << game.errSoFar();
        return json::parse(line);
    };
    ASSERT_TRUE(game.write("wait 3\nopen Candy_View_1 Which_Level=1\nwait 3\n"));
    json state = look();
    const json* settings = findNode(state["nodes"], "picture", "setting_1.png");
    ASSERT_NE(settings, nullptr);
    // tapLine turns the node into text before state is assigned again. That assignment destroys
    // the tree settings points into, so settings must not be used after it; the same holds for
    // share.
    ASSERT_TRUE(game.write(tapLine(*settings) + "wait 1.5\n"));
    state = look();
    const json* share = findNode(state["nodes"], "picture", "setting_4.png");
    ASSERT_NE(share, nullptr);
    ASSERT_TRUE(game.write(tapLine(*share) + "wait 1\n"));
    state = look();
    EXPECT_EQ(state["gate"]["place"], "share_screenshot") << "a grown-up first";
    // A string of its own, so it outlives the next assignment to state. It is empty when no gate
    // is open or no button carries the right answer, which the assertion below catches before a
    // useless line is sent.
    const std::string answer = gateAnswerLine(state);
    ASSERT_FALSE(answer.empty());
    ASSERT_TRUE(game.write(answer + "wait 3\n"));
    state = look();
    bool shared = false;
    for (const auto& f : state["files"]) shared = shared || f["name"] == "shared/Saved_Image.png";
    EXPECT_TRUE(shared) << state["files"];
    // The two further seconds let timers started by the sharing fire before quit; ending at once
    // could hide a crash in them.
    ASSERT_TRUE(game.write("wait 2\nquit\n"));
    RunResult end = game.finish(30000);
    EXPECT_EQ(end.exitCode, 0) << end.err;
}

// A screen wider than 3:4 shows the game in a centred 3:4 play area: the dump
// says where, a shot shows calm bars there, and a tap on a bar does nothing.
TEST(BinaryScript, AWideScreenShowsTheGameBetweenBarsThatTakeNoTaps) {
    TempDir dir("bars");
    const std::string shot = dir / "wide.png";
    // The main menu after the splash; a tap on each bar.
    writeFile(dir / "s.txt", "wait 4\nshot " + shot + "\ndump " + (dir / "a.json") +
                                 "\ntap -200 568\ntap 1050 568\nwait 1\ndump " + (dir / "b.json") + "\n");
    RunResult r = run(gameArgs(dir / "data", {"--device", "2340x1080", "--script", dir / "s.txt"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json a = readJson(dir / "a.json"), b = readJson(dir / "b.json");
    // The height of 1080 allows a width of 1080 * 3 / 4 = 810, and the remaining 2340 - 810 = 1530
    // pixels split into two bars of 765.
    EXPECT_EQ(a["metrics"]["playArea"], json::parse("[765, 0, 810, 1080]"));
    EXPECT_EQ(a["metrics"]["screen"], json::parse("[2340, 1080]"));
    // The play area is 852 units wide for 810 pixels, so the taps at x = -200 and x = 1050 fall
    // outside 0 to 852, one on each bar.
    EXPECT_NEAR(a["metrics"]["ViewResolutionSize"][0].get<double>(), 852.0, 0.01);
    EXPECT_EQ(a["scene"], b["scene"]);

    zv::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    ASSERT_EQ(image.getWidth(), 2340);
    ASSERT_EQ(image.getHeight(), 1080);
    // Both bars are one calm colour; the play area is not.
    const uint8_t* left = image.pixel(10, 540);
    const uint8_t* right = image.pixel(2330, 20);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(left[c], right[c]);
    EXPECT_GT(left[0] + left[1] + left[2], 600) << "the bars are dark";
    int different = 0;
    for (int y = 0; y < 1080; y += 40) {
        const uint8_t* p = image.pixel(1170, y);
        // The comparison binds tighter than +=, so each row adds 1 or 0, not its colour distance.
        // 27 rows are sampled, from y = 0 to 1040, and more than five must differ.
        different += std::abs(p[0] - left[0]) + std::abs(p[1] - left[1]) + std::abs(p[2] - left[2]) > 30;
    }
    EXPECT_GT(different, 5) << "the play area looks like a bar";
    // Nothing of the game is drawn on the bars.
    for (int y = 0; y < 1080; y += 7) {
        // 764 is the last column of the left bar and 1575 (765 + 810) the first of the right one,
        // so a picture that spills over by a single pixel is caught.
        for (int x : {0, 300, 764, 1575, 2000, 2339}) {
            const uint8_t* p = image.pixel(x, y);
            ASSERT_TRUE(p[0] == left[0] && p[1] == left[1] && p[2] == left[2]) << "game pixels at " << x << "," << y;
        }
    }
}
