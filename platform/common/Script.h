#pragma once
// The input script of the automation contract: one command a line, '#' starts a
// comment, coordinates in design units of the scene layer (origin at the
// bottom-left corner of the visible area).

#include <istream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zv {

struct ScriptCommand {
    enum class Kind {
        Wait,        // seconds
        Tap,         // x y
        Down,        // x y [finger]
        Move,        // x y [finger]
        Up,          // x y [finger]
        Drag,        // x y x2 y2 seconds
        Back,
        Background,
        Foreground,
        Store,       // key, type, text
        Shot,        // path
        Dump,        // path or "-"
        Open,        // key = scene, assignments = NAME=VALUE pairs
        Quit,
    };
    enum class StoreType { Bool, Int, Float, String };

    Kind kind = Kind::Wait;
    double x = 0, y = 0, x2 = 0, y2 = 0, seconds = 0;
    int finger = 0;     // down, move, up: the finger's id (0..9)
    std::string path;   // shot, dump
    std::string key;    // store
    StoreType storeType = StoreType::Int;
    bool boolValue = false;
    long long intValue = 0;
    double floatValue = 0;
    std::string stringValue;
    std::vector<std::pair<std::string, std::string>> assignments;  // open

    int line = 0;       // 1-based line number in its script
    std::string text;   // the line as written
};

struct ScriptParse {
    enum class Status { Command, Empty, Error };
    Status status = Status::Empty;
    ScriptCommand command;
    std::string error;  // "script line 3: ..." naming the line and its text
};

// Parses one line. Blank lines and comment lines give Status::Empty.
ScriptParse parseScriptLine(const std::string& line, int lineNumber);

// The longest wait or drag a line may ask for: a typo like "wait 1e9" would
// otherwise keep a run busy for years.
constexpr double kMaxScriptSeconds = 86400.0;

// The longest script line and the most lines a script file may have: a script
// is read line by line, and a file that is no script (/dev/zero, a video) is
// refused before it fills the memory.
constexpr size_t kMaxScriptLineLength = 4096;
constexpr size_t kMaxScriptLines = 1000000;

// Reads one line (without its newline) of at most kMaxScriptLineLength + 1
// characters: a longer line stops there, one character over the limit, and
// the rest of it is not read. False at the end of the input.
bool readScriptLine(std::istream& in, std::string& line);

// round(seconds * 60): how many 1/60 s frames a duration takes.
long long framesForSeconds(double seconds);

}  // namespace zv
