#pragma once
// Runs an input script against a host. The runner never blocks on the clock:
// it executes commands until one needs frames to pass and hands that number
// back, so the headless host can run them at once and the desktop host one per
// real frame. Lines are read as they arrive (a pipe on standard input works).

#include <deque>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/Script.h"

namespace zv {

// What a script drives. Coordinates are design units of the scene layer.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    // One finger by its id (the script's fingers 0..9).
    virtual void touchDown(double x, double y, int finger) = 0;
    virtual void touchMove(double x, double y, int finger) = 0;
    virtual void touchUp(double x, double y, int finger) = 0;
    virtual void pressBack() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual void storeValue(const ScriptCommand& command) = 0;
    // Saves what the screen shows now; false with a reason on failure.
    virtual bool saveShot(const std::string& path, std::string& error) = 0;
    virtual std::string stateDump() = 0;
};

// Where script lines come from.
class ScriptSource {
public:
    enum class Status { Line, NotYet, End };
    virtual ~ScriptSource() = default;
    // `wait`: block until a line or the end is there.
    virtual Status next(std::string& line, bool wait) = 0;
};

// All lines known up front (a file read at start, or a test's text).
class TextScriptSource : public ScriptSource {
public:
    explicit TextScriptSource(const std::string& text);
    Status next(std::string& line, bool wait) override;

private:
    std::vector<std::string> lines_;
    size_t index_ = 0;
};

// Lines of a stream read as they arrive. With `background` a reader thread
// fills a queue so a real-time loop can poll without blocking.
class StreamScriptSource : public ScriptSource {
public:
    StreamScriptSource(std::istream& in, bool background);
    ~StreamScriptSource() override;
    Status next(std::string& line, bool wait) override;

private:
    std::istream& in_;
    bool background_;
    std::thread reader_;
    std::mutex mutex_;
    std::deque<std::string> queue_;
    bool ended_ = false;
    bool overLong_ = false;
};

class ScriptRunner {
public:
    enum class State { Running, Finished, Quit, Failed };

    explicit ScriptRunner(std::unique_ptr<ScriptSource> source);

    // Runs commands until some frames must pass (returned, > 0) or the run is
    // over (returns 0; see state()). `wait` says whether to block for input.
    long long advance(ScriptTarget& target, bool wait);

    State state() const { return state_; }
    // 2 for a script line that cannot be parsed, 1 for a command that failed.
    int exitCode() const { return exitCode_; }
    const std::string& error() const { return error_; }
    int linesRead() const { return lineNumber_; }

    // Where "dump -" goes (standard output by default: one line, flushed).
    void setDumpOutput(std::function<void(const std::string&)> out) { dumpOutput_ = std::move(out); }

    // Checks every line of a script text: "" when all parse, else the first error.
    static std::string validate(const std::string& text);
    static bool readFile(const std::string& path, std::string& text, std::string& error);

private:
    struct Op {
        // Drag: one frame then one move, `frames` times, walked step by step so a
        // long drag takes no memory.
        enum class Kind { Frames, Down, Move, Up, Drag, Command } kind = Kind::Frames;
        double x = 0, y = 0, x2 = 0, y2 = 0;
        int finger = 0;
        long long frames = 0;
        long long step = 0;       // drag: moves done
        bool framed = false;      // drag: this step's frame has passed
        long long waited = 0;     // open: frames it has waited for the game to be ready
        ScriptCommand command;
    };
    void expand(const ScriptCommand& command);
    bool execute(ScriptTarget& target, const ScriptCommand& command);
    void fail(int code, std::string message);

    std::unique_ptr<ScriptSource> source_;
    std::deque<Op> ops_;
    State state_ = State::Running;
    int exitCode_ = 0;
    std::string error_;
    int lineNumber_ = 0;
    std::function<void(const std::string&)> dumpOutput_;
    bool outputFailed_ = false;  // the default output could not write (reader gone)
};

}  // namespace zv
