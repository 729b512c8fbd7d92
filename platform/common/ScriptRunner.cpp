/*
 * Turns the lines of an input script into touches, frames and host commands, a little at a time.
 * When its queue of ops is empty, advance pulls a line from the source, parses it and has expand
 * split it into ops; it then works the queue from the front until an op needs frames to pass. The
 * caller must let that many frames go by before it calls again. A failing line or command goes
 * through fail, whose change of state ends the loop. Lines come from a whole text or from a
 * stream, read directly or by a thread.
 */
#include "platform/common/ScriptRunner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/services/SafeFile.h"
#include "platform/common/ScriptOpen.h"

namespace zv {

// --- sources -------------------------------------------------------------

TextScriptSource::TextScriptSource(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines_.push_back(line);
}

ScriptSource::Status TextScriptSource::next(std::string& line, bool) {
    if (index_ >= lines_.size()) return Status::End;
    line = lines_[index_++];
    return Status::Line;
}

StreamScriptSource::StreamScriptSource(std::istream& in, bool background) : in_(in), background_(background) {
    if (background_) {
        reader_ = std::thread([this] {
            std::string line;
            while (readScriptLine(in_, line)) {
                std::lock_guard<std::mutex> lock(mutex_);
                queue_.push_back(line);
                if (line.size() > kMaxScriptLineLength) break;  // refused when it is run
            }
            std::lock_guard<std::mutex> lock(mutex_);
            ended_ = true;
        });
        // A reader blocked on a terminal cannot be interrupted portably; the
        // process ends without waiting for it.
        reader_.detach();
    }
}

StreamScriptSource::~StreamScriptSource() = default;

ScriptSource::Status StreamScriptSource::next(std::string& line, bool wait) {
    if (!background_) {
        (void)wait;  // reading the stream directly always waits for a line
        if (!overLong_ && readScriptLine(in_, line)) {
            overLong_ = line.size() > kMaxScriptLineLength;  // refused when it is run; nothing after it is read
            return Status::Line;
        }
        return Status::End;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // The queue is looked at before ended_, so lines that came in just before the end are still
    // delivered; End is reported only once the queue is empty.
    if (!queue_.empty()) {
        line = std::move(queue_.front());
        queue_.pop_front();
        return Status::Line;
    }
    return ended_ ? Status::End : Status::NotYet;
}

// --- runner ----------------------------------------------------------------

ScriptRunner::ScriptRunner(std::unique_ptr<ScriptSource> source) : source_(std::move(source)) {
    // The default output. It captures this, so the runner must stay at its address. The newline
    // and flush calls stand before "&& ok", so they are tried even after a short write; the flush
    // matters because buffered output may report a closed pipe only there.
    dumpOutput_ = [this](const std::string& json) {
        bool ok = std::fwrite(json.data(), 1, json.size(), stdout) == json.size();
        ok = std::fputc('\n', stdout) != EOF && ok;
        ok = std::fflush(stdout) == 0 && ok;
        if (!ok) outputFailed_ = true;
    };
}

// Clearing the ops means nothing queued behind the failed step runs. The message is taken by
// value: callers may build it from an op still in the queue, and the text has to be complete
// before the clear.
void ScriptRunner::fail(int code, std::string message) {
    state_ = State::Failed;
    exitCode_ = code;
    error_ = std::move(message);
    ops_.clear();
}

void ScriptRunner::expand(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    auto push = [&](Op::Kind kind, double x = 0, double y = 0, long long frames = 0) {
        Op op;
        op.kind = kind;
        op.x = x;
        op.y = y;
        op.frames = frames;
        ops_.push_back(op);
    };
    switch (c.kind) {
        case K::Wait:
            // A wait that comes to no frames adds no op: advance must not return 0 for it, since 0
            // tells the caller that there is nothing to step.
            if (long long n = framesForSeconds(c.seconds); n > 0) push(Op::Kind::Frames, 0, 0, n);
            break;
        // The frame between the two lets the game see the finger down for one step before it
        // lifts.
        case K::Tap:
            push(Op::Kind::Down, c.x, c.y);
            push(Op::Kind::Frames, 0, 0, 1);
            push(Op::Kind::Up, c.x, c.y);
            break;
        case K::Down: push(Op::Kind::Down, c.x, c.y); ops_.back().finger = c.finger; break;
        case K::Move: push(Op::Kind::Move, c.x, c.y); ops_.back().finger = c.finger; break;
        case K::Up: push(Op::Kind::Up, c.x, c.y); ops_.back().finger = c.finger; break;
        case K::Drag: {
            push(Op::Kind::Down, c.x, c.y);
            // With no frames there is no Drag op, which also keeps advance from dividing by a zero
            // frame count; the finger goes down at the start and lifts at the end point.
            if (long long n = framesForSeconds(c.seconds); n > 0) {
                push(Op::Kind::Drag, c.x, c.y, n);
                ops_.back().x2 = c.x2;
                ops_.back().y2 = c.y2;
            }
            push(Op::Kind::Up, c.x2, c.y2);
            break;
        }
        default: {
            Op op;
            op.kind = Op::Kind::Command;
            op.command = c;
            ops_.push_back(std::move(op));
        }
    }
}

bool ScriptRunner::execute(ScriptTarget& target, const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    std::string where = "script line " + std::to_string(c.line) + " (\"" + c.text + "\"): ";
    switch (c.kind) {
        case K::Back: target.pressBack(); break;
        case K::Background: target.enterBackground(); break;
        case K::Foreground: target.enterForeground(); break;
        case K::Store: target.storeValue(c); break;
        case K::Shot: {
            std::string error;
            if (!target.saveShot(c.path, error)) {
                fail(1, where + "cannot save the picture: " + error);
                return false;
            }
            break;
        }
        case K::Dump: {
            std::string json = target.stateDump();
            if (c.path == "-") {
                dumpOutput_(json);
                if (outputFailed_) {
                    fail(1, where + "standard output is closed");
                    return false;
                }
            } else {
                std::error_code ec;
                std::filesystem::path parent = std::filesystem::path(c.path).parent_path();
                if (!parent.empty()) std::filesystem::create_directories(parent, ec);
                json += '\n';
                if (!writeFileSafely(c.path, json.data(), json.size())) {
                    fail(1, where + "cannot write " + c.path);
                    return false;
                }
            }
            break;
        }
        case K::Open: {
            std::string error;
            const ScriptOpenHandler& open = scriptOpenHandler();
            if (!open || !open(c.key, c.assignments, true, error)) {
                fail(2, where + (error.empty() ? "cannot open the scene" : error));
                return false;
            }
            break;
        }
        case K::Quit: state_ = State::Quit; ops_.clear(); return false;
        default: break;
    }
    return true;
}

// Returns 0 in two cases: the run is over, or the source has no line yet and the state is still
// Running, so callers must check state().
long long ScriptRunner::advance(ScriptTarget& target, bool wait) {
    while (state_ == State::Running) {
        if (ops_.empty()) {
            std::string line;
            ScriptSource::Status status = source_->next(line, wait);
            if (status == ScriptSource::Status::NotYet) return 0;
            if (status == ScriptSource::Status::End) {
                state_ = State::Finished;
                return 0;
            }
            ++lineNumber_;
            ScriptParse parsed = parseScriptLine(line, lineNumber_);
            if (parsed.status == ScriptParse::Status::Error) {
                fail(2, parsed.error);
                return 0;
            }
            if (parsed.status == ScriptParse::Status::Command) expand(parsed.command);
            continue;
        }
        // A drag stays at the front and alternates: one call returns 1 for a frame, the next makes
        // the move and goes on. From x 100 to 200 in 4 frames the moves go to 125, 150, 175 and
        // 200, each after its frame, and the Up follows the last one at once.
        if (ops_.front().kind == Op::Kind::Drag) {
            Op& drag = ops_.front();
            if (!drag.framed) {
                drag.framed = true;
                return 1;
            }
            drag.framed = false;
            ++drag.step;
            double f = static_cast<double>(drag.step) / static_cast<double>(drag.frames);
            target.touchMove(drag.x + (drag.x2 - drag.x) * f, drag.y + (drag.y2 - drag.y) * f, 0);
            if (drag.step >= drag.frames) ops_.pop_front();
            continue;
        }
        if (ops_.front().kind == Op::Kind::Command && ops_.front().command.kind == ScriptCommand::Kind::Open) {
            // An `open` waits, a frame at a time, until the game has started up.
            Op& open = ops_.front();
            std::string why;
            const ScriptOpenReady& ready = scriptOpenReady();
            // Without a registered check the open goes ahead at once. The op stays in the queue
            // while it waits, so waited survives between calls; the limit counts frames, not clock
            // time.
            if (ready && !ready(why)) {
                if (open.waited < framesForSeconds(kScriptOpenWaitSeconds)) {
                    ++open.waited;
                    return 1;
                }
                const ScriptCommand& c = open.command;
                fail(1, "script line " + std::to_string(c.line) + " (\"" + c.text + "\"): cannot open yet: " + why);
                return 0;
            }
        }
        // Moved out before it runs, because Quit and fail clear the queue while the command is
        // still in use.
        Op op = std::move(ops_.front());
        ops_.pop_front();
        switch (op.kind) {
            case Op::Kind::Frames: return op.frames;
            case Op::Kind::Down: target.touchDown(op.x, op.y, op.finger); break;
            case Op::Kind::Move: target.touchMove(op.x, op.y, op.finger); break;
            case Op::Kind::Up: target.touchUp(op.x, op.y, op.finger); break;
            case Op::Kind::Drag: break;  // handled above
            case Op::Kind::Command: execute(target, op.command); break;
        }
    }
    return 0;
}

std::string ScriptRunner::validate(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ScriptParse parsed = parseScriptLine(line, ++number);
        if (parsed.status == ScriptParse::Status::Error) return parsed.error;
    }
    return {};
}

bool ScriptRunner::readFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "the script " + path + " is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    // Line by line, so that a file that is no script stops at its first long line.
    text.clear();
    std::string line;
    for (size_t number = 1; readScriptLine(in, line); ++number) {
        // When this returns false, text already holds the lines before this one, so callers must
        // use it only on true.
        if (line.size() > kMaxScriptLineLength) {
            error = "the script " + path + ": line " + std::to_string(number) + " is longer than " +
                    std::to_string(kMaxScriptLineLength) + " characters; is it a script?";
            return false;
        }
        if (number > kMaxScriptLines) {
            error = "the script " + path + " has more than " + std::to_string(kMaxScriptLines) + " lines";
            return false;
        }
        text += line;
        text += '\n';
    }
    return true;
}

}  // namespace zv
