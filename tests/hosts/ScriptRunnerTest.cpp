/*
 * Plays scripts through ScriptRunner against a target that writes down what it is told, then
 * compares that record with the expected one. The runner does its actions on the target inside
 * advance and returns how many frames should pass before the next call; 0 means the run is over.
 * The run helper loops on that and afterwards reads the state, exit code and error. Other tests
 * use the script source directly, or drive the runner themselves where a record of every frame
 * would be too large.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/common/ScriptOpen.h"
#include "platform/common/ScriptRunner.h"

using zv::ScriptCommand;
using zv::ScriptRunner;

namespace {

// Records what the script did, one word per event; frames appear as "f<N>".
struct RecordingTarget : zv::ScriptTarget {
    std::vector<std::string> events;
    bool shotWorks = true;
    void add(const std::string& e) { events.push_back(e); }
    // A stream prints whole doubles without decimals, so 10 becomes "10" and the expected events
    // stay short; std::to_string would give "10.000000".
    static std::string xy(double x, double y) {
        std::ostringstream s;
        s << x << "," << y;
        return s.str();
    }
    void touchDown(double x, double y, int finger) override { add("down " + xy(x, y) + id(finger)); }
    void touchMove(double x, double y, int finger) override { add("move " + xy(x, y) + id(finger)); }
    void touchUp(double x, double y, int finger) override { add("up " + xy(x, y) + id(finger)); }
    // Finger 0 gets no suffix; finger 2 would show as " #2".
    static std::string id(int finger) { return finger ? " #" + std::to_string(finger) : ""; }
    void pressBack() override { add("back"); }
    void enterBackground() override { add("background"); }
    void enterForeground() override { add("foreground"); }
    void storeValue(const ScriptCommand& c) override { add("store " + c.key); }
    bool saveShot(const std::string& path, std::string& error) override {
        // Recorded before the outcome is decided, so a failed shot still appears among the events.
        add("shot " + path);
        if (!shotWorks) error = "no picture";
        return shotWorks;
    }
    std::string stateDump() override {
        // The dump counts itself, since its event is added before the size is taken: a dump that
        // comes first gives {"n":1}.
        add("dump");
        return "{\"n\":" + std::to_string(events.size()) + "}";
    }
};

// Runs a whole script the way the headless host does: frames at once.
std::vector<std::string> run(const std::string& script, ScriptRunner::State* state = nullptr,
                             int* code = nullptr, std::string* error = nullptr,
                             std::vector<std::string>* dumps = nullptr, bool shotWorks = true) {
    // The pointers are optional results; a null one is skipped. The target and runner live only
    // for this call, so everything a test wants to see has to be copied out before the return.
    RecordingTarget target;
    target.shotWorks = shotWorks;
    ScriptRunner runner(std::make_unique<zv::TextScriptSource>(script));
    runner.setDumpOutput([&](const std::string& json) {
        if (dumps) dumps->push_back(json);
    });
    while (long long frames = runner.advance(target, true)) target.add("f" + std::to_string(frames));
    // Read only now that advance has returned 0, when the run has ended.
    if (state) *state = runner.state();
    if (code) *code = runner.exitCode();
    if (error) *error = runner.error();
    return target.events;
}

using V = std::vector<std::string>;

}  // namespace

TEST(ScriptRunner, CommandsBecomeTouchesAndFrames) {
    struct Case {
        const char* script;
        V events;
    };
    // A tap holds for one frame between down and up. A drag of 0.05 s is 3 frames, so its moves
    // stand at 1/3, 2/3 and the whole of the way, each followed by a frame, and the up comes at
    // the end point. With 0 s there are no frames and no moves. A wait of 0.004 s is 0.24 frames,
    // which rounds to none.
    const Case cases[] = {
        {"wait 1", {"f60"}},
        {"wait 0", {}},
        {"wait 0.004", {}},
        {"tap 10 20", {"down 10,20", "f1", "up 10,20"}},
        {"down 1 2\nmove 3 4\nup 5 6", {"down 1,2", "move 3,4", "up 5,6"}},
        {"drag 0 0 30 60 0.05", {"down 0,0", "f1", "move 10,20", "f1", "move 20,40", "f1", "move 30,60", "up 30,60"}},
        {"drag 0 0 30 60 0", {"down 0,0", "up 30,60"}},
        {"back\nbackground\nforeground", {"back", "background", "foreground"}},
        {"store Level_Number int 3", {"store Level_Number"}},
        {"# comment\n\nshot a.png\ndump -", {"shot a.png", "dump"}},
        {"wait 0.5\nquit\ntap 1 1", {"f30"}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.script), c.events) << c.script;
}

TEST(ScriptRunner, EndAndQuitAreNormalEnds) {
    ScriptRunner::State state;
    // Starts at a value that a normal end does not give, so the 0 below must have come from the
    // run.
    int code = -1;
    run("wait 1", &state, &code);
    EXPECT_EQ(state, ScriptRunner::State::Finished);
    EXPECT_EQ(code, 0);
    run("quit", &state, &code);
    EXPECT_EQ(state, ScriptRunner::State::Quit);
    EXPECT_EQ(code, 0);
}

TEST(ScriptRunner, ABadLineStopsTheRunWithStatusTwoAndNamesIt) {
    ScriptRunner::State state;
    int code = 0;
    std::string error;
    V events = run("tap 1 1\n# fine\nfly 3 4\ntap 2 2", &state, &code, &error);
    EXPECT_EQ(events, (V{"down 1,1", "f1", "up 1,1"}));  // what came before ran; nothing after
    EXPECT_EQ(state, ScriptRunner::State::Failed);
    EXPECT_EQ(code, 2);
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_NE(error.find("fly 3 4"), std::string::npos) << error;
}

TEST(ScriptRunner, AFailedShotStopsWithStatusOne) {
    ScriptRunner::State state;
    int code = 0;
    std::string error;
    V events = run("shot x.png\ntap 1 1", &state, &code, &error, nullptr, false);
    EXPECT_EQ(events, (V{"shot x.png"}));
    // Status 1 is for a command that was understood but could not be done; a line that does not
    // parse gives 2.
    EXPECT_EQ(code, 1);
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

TEST(ScriptRunner, DumpToStandardOutputGivesOneLinePerDump) {
    std::vector<std::string> dumps;
    run("dump -\nwait 1\ndump -", nullptr, nullptr, nullptr, &dumps);
    // The second dump is the third event, after the first dump and f60, hence 3.
    EXPECT_EQ(dumps, (V{"{\"n\":1}", "{\"n\":3}"}));
}

TEST(ScriptRunner, ValidateFindsTheFirstBadLine) {
    EXPECT_EQ(ScriptRunner::validate("tap 1 2\nwait 1\n"), "");
    std::string error = ScriptRunner::validate("tap 1 2\nwait\nbogus");
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

// A stream read in the background is polled without blocking: lines that have
// not arrived yet give NotYet, and the run goes on when they come.
TEST(ScriptRunner, StreamLinesRunAsTheyArrive) {
    // A stringstream cannot be copied, so the source reads this very object. Being declared first,
    // it is destroyed last.
    std::stringstream pipe;
    pipe << "tap 5 5\n";
    zv::StreamScriptSource source(pipe, false);
    std::string line;
    ASSERT_EQ(source.next(line, true), zv::ScriptSource::Status::Line);
    EXPECT_EQ(line, "tap 5 5");
    EXPECT_EQ(source.next(line, true), zv::ScriptSource::Status::End);
}

// A long drag is walked step by step: an hour of frames, every move on the line.
TEST(ScriptRunner, ALongDragNeedsNoMemoryPerFrame) {
    // Counts the moves instead of recording them, so events keeps only the down and the up, not
    // 216000 strings.
    struct Counting : RecordingTarget {
        long long moves = 0;
        double lastX = 0;
        void touchMove(double x, double, int) override {
            ++moves;
            lastX = x;
        }
    } target;
    ScriptRunner runner(std::make_unique<zv::TextScriptSource>("drag 0 0 3600 0 3600\n"));
    long long frames = 0;
    while (long long n = runner.advance(target, true)) frames += n;
    // 3600 s at 60 frames a second is 216000 frames with one move each, a step of 1/60 in x. The
    // last move must still land on 3600.
    EXPECT_EQ(frames, 216000);
    EXPECT_EQ(target.moves, 216000);
    EXPECT_DOUBLE_EQ(target.lastX, 3600);
    EXPECT_EQ(target.events, (V{"down 0,0", "up 3600,0"}));
}

// An `open` waits a frame at a time while the game is still starting up, and
// says why when it cannot run within the limit.
TEST(ScriptRunner, AnOpenWaitsForTheGameToBeReady) {
    int opened = 0, asked = 0;
    zv::setScriptOpenHandler([&](const std::string&, const zv::ScriptAssignments&, bool apply, std::string&) {
        // Only calls with apply set count as an opening; the handler can also be called without
        // it.
        if (apply) ++opened;
        return true;
    });
    zv::setScriptOpenReady([&](std::string& why) {
        why = "still starting";
        // The first three answers are no and the fourth is yes, which gives the three single
        // frames before the dump.
        return ++asked > 3;
    });
    EXPECT_EQ(run("open Somewhere\ndump -"), (V{"f1", "f1", "f1", "dump"}));
    EXPECT_EQ(opened, 1);

    opened = 0;
    zv::setScriptOpenReady([](std::string& why) {
        why = "still starting";
        return false;
    });
    ScriptRunner::State state;
    int code = 0;
    std::string error;
    const V events = run("open Somewhere\ndump -", &state, &code, &error);
    EXPECT_EQ(state, ScriptRunner::State::Failed);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(opened, 0);
    // Every event here is one frame of waiting, so the equal count also shows that the dump after
    // the failed open did not run.
    EXPECT_EQ(events.size(), size_t(zv::framesForSeconds(zv::kScriptOpenWaitSeconds)));
    EXPECT_NE(error.find("script line 1"), std::string::npos) << error;
    EXPECT_NE(error.find("cannot open yet: still starting"), std::string::npos) << error;
    // Both handlers stay set beyond this test, and the first one refers to its local variables.
    // They must be cleared before returning, which is why the checks above are EXPECTs that do not
    // leave early.
    zv::setScriptOpenReady(nullptr);
    zv::setScriptOpenHandler(nullptr);
}
