/*
 * Turns script text into checked commands, one line at a time, and holds the two process-wide
 * hooks that serve `open`. readScriptLine takes a length-capped line from a stream;
 * parseScriptLine strips the comment, splits the words and lets the first word choose the branch
 * that fills a ScriptCommand. Values that may hold spaces are cut from the comment-free line
 * instead of the word list. Parsing carries nothing out, but an `open` line is checked through the
 * installed handler, so setScriptOpenHandler has to run before such a line is parsed.
 */
#include "platform/common/Script.h"

#include "platform/common/ScriptOpen.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zv {

namespace {

// Compares plain characters instead of calling std::isspace, so bytes above 0x7f need no cast and
// the locale plays no part.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Removes a comment: '#' at the start of the line or after whitespace. A '#'
// inside a word (a store value "a#b") is kept.
std::string stripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // This also applies inside paths and string values: "shot my #1.png" is cut to "shot my ",
        // which then fails as a name without .png.
        if (line[i] == '#' && (i == 0 || isSpace(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        // After trailing whitespace start equals i, so no empty word is added.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    const char* begin = word.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    // The whole word has to be used up, which refuses "12abc". The finite test refuses "nan" and
    // overflow such as "1e999".
    if (end != begin + word.size() || !std::isfinite(v)) return false;
    // strtod accepts hex floats and "inf"; a script means decimal numbers.
    for (char c : word)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return false;
    out = v;
    return true;
}

bool parseInteger(const std::string& word, long long& out) {
    if (word.empty()) return false;
    const char* begin = word.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    if (end != begin + word.size() || errno == ERANGE) return false;
    // strtoll skips leading whitespace; this check refuses a word that starts with it.
    if (!(std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '+')) return false;
    out = v;
    return true;
}

std::string lower(std::string text) {
    // std::tolower needs a value in the unsigned char range, hence the parameter type: a negative
    // char would be undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A function-local static is built on first use, so the hook can be set even during static
// initialisation. It is empty until then, and callers test it before calling.
ScriptOpenHandler& openHandler() {
    static ScriptOpenHandler handler;
    return handler;
}

ScriptOpenReady& openReady() {
    static ScriptOpenReady ready;
    return ready;
}

// A piece of a line as a message shows it: control bytes written as \xNN and a
// long one cut, so a bad line of any size gives one short, printable message.
std::string shown(const std::string& text) {
    constexpr size_t kShown = 120;
    std::string out;
    size_t i = 0;
    // The limit counts output characters, not input bytes. An escape adds four at once, so the
    // text can reach 123 before the size note is added.
    for (; i < text.size() && out.size() < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            // The high four bits give the first digit and the low four the second: a tab, 0x09,
            // becomes \x09.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

bool hasControlByte(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char ch) {
        const unsigned char c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7f;
    });
}

bool endsWithPng(const std::string& path) {
    // The size test keeps substr in range and refuses a bare ".png". Case is ignored, so "A.PNG"
    // passes.
    return path.size() > 4 && lower(path.substr(path.size() - 4)) == ".png";
}

// The rest of `text` after its first `skipWords` words, with the one run of
// whitespace that separates them removed; trailing whitespace dropped.
std::string restAfterWords(const std::string& text, size_t skipWords) {
    // Inner whitespace is kept: skipping 3 words of "store k string a  b " gives "a  b". With no
    // more text after the skipped words the result is empty, which is how "store k string" yields
    // "".
    size_t i = 0;
    for (size_t w = 0; w < skipWords; ++w) {
        while (i < text.size() && isSpace(text[i])) ++i;
        while (i < text.size() && !isSpace(text[i])) ++i;
    }
    while (i < text.size() && isSpace(text[i])) ++i;
    size_t end = text.size();
    while (end > i && isSpace(text[end - 1])) --end;
    return text.substr(i, end - i);
}

}  // namespace

long long framesForSeconds(double seconds) {
    // Written as a negated test so that NaN gives 0 frames too, along with zero and negative
    // durations.
    if (!(seconds > 0)) return 0;
    // Rounds to the nearest frame: 0.5 s gives 30, 0.01 s (0.6) gives 1 and 0.005 s (0.3) gives 0.
    return std::llround(seconds * 60.0);
}

void setScriptOpenHandler(ScriptOpenHandler handler) { openHandler() = std::move(handler); }
const ScriptOpenHandler& scriptOpenHandler() { return openHandler(); }
void setScriptOpenReady(ScriptOpenReady ready) { openReady() = std::move(ready); }
const ScriptOpenReady& scriptOpenReady() { return openReady(); }

bool readScriptLine(std::istream& in, std::string& line) {
    line.clear();
    // Without noskipws the sentry would swallow leading whitespace, newlines included, and blank
    // lines would vanish from the line count.
    std::istream::sentry ok(in, /*noskipws*/ true);
    if (!ok) return false;
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline still counts as a line, with only eofbit set. The
            // failbit marks the call that found nothing, as std::getline does.
            if (line.empty()) in.setstate(std::ios::failbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        line.push_back(char(c));
        // The one extra character is what lets parseScriptLine tell an overlong line from one of
        // exactly the limit. The next call would go on in the middle of the same line, so a caller
        // should stop at that error.
        if (line.size() > kMaxScriptLineLength) return true;
    }
}

ScriptParse parseScriptLine(const std::string& line, int lineNumber) {
    ScriptParse result;
    if (line.size() > kMaxScriptLineLength) {
        result.status = ScriptParse::Status::Error;
        result.error = "script line " + std::to_string(lineNumber) + ": longer than " +
                       std::to_string(kMaxScriptLineLength) + " characters; is this a script?";
        return result;
    }
    std::string text = line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Editors may start a file with a byte-order mark.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    // The byte-order mark has to be gone by now, or a '#' right behind it would not be at the
    // start of the line.
    std::string body = stripComment(text);
    std::vector<std::string> words = splitWords(body);
    if (words.empty()) {
        result.status = ScriptParse::Status::Empty;
        return result;
    }

    // Fields are filled in as the branches go, so after an error the command may be half written.
    // Use it only when the status is Command.
    ScriptCommand& c = result.command;
    c.line = lineNumber;
    c.text = text;
    // Captures result by reference and returns a copy, so each check can end the parse with a
    // single return.
    auto fail = [&](const std::string& why) {
        result.status = ScriptParse::Status::Error;
        result.error = "script line " + std::to_string(lineNumber) + ": " + why + ": \"" + shown(text) + "\"";
        return result;
    };
    // Reads exactly `count` arguments after the command word, so a missing or extra one fails.
    // `count` has to equal the number of targets, since the loop indexes words by target.
    auto numbers = [&](size_t count, std::initializer_list<double*> outs) -> bool {
        if (words.size() != count + 1) return false;
        size_t k = 1;
        for (double* out : outs) {
            if (!parseNumber(words[k++], *out)) return false;
        }
        return true;
    };

    // A NUL would cut a path or a key short where the system reads it.
    if (text.find('\0') != std::string::npos) return fail("a line holds no NUL byte");
    const std::string& name = words[0];
    if (name == "wait") {
        c.kind = ScriptCommand::Kind::Wait;
        if (!numbers(1, {&c.seconds})) return fail("expected \"wait SECONDS\"");
        if (c.seconds < 0) return fail("wait needs a duration of 0 or more seconds");
        if (c.seconds > kMaxScriptSeconds) return fail("wait takes at most a day (86400 seconds)");
    } else if (name == "tap" || name == "down" || name == "move" || name == "up") {
        c.kind = name == "tap"    ? ScriptCommand::Kind::Tap
                 : name == "down" ? ScriptCommand::Kind::Down
                 : name == "move" ? ScriptCommand::Kind::Move
                                  : ScriptCommand::Kind::Up;
        if (name != "tap" && words.size() == 4) {
            long long finger = 0;
            if (!parseInteger(words[3], finger) || finger < 0 || finger > 9)
                return fail("a finger id is a whole number from 0 to 9");
            c.finger = static_cast<int>(finger);
            // With the finger id removed, "down 10 20 3" has the same three words as "down 10 20"
            // and passes the shared X Y check below. Without an id the finger stays 0.
            words.pop_back();
        }
        if (!numbers(2, {&c.x, &c.y})) return fail("expected \"" + name + (name == "tap" ? " X Y\"" : " X Y [ID]\""));
    } else if (name == "drag") {
        c.kind = ScriptCommand::Kind::Drag;
        if (!numbers(5, {&c.x, &c.y, &c.x2, &c.y2, &c.seconds}))
            return fail("expected \"drag X1 Y1 X2 Y2 SECONDS\"");
        if (c.seconds < 0) return fail("drag needs a duration of 0 or more seconds");
        if (c.seconds > kMaxScriptSeconds) return fail("drag takes at most a day (86400 seconds)");
    } else if (name == "back" || name == "background" || name == "foreground" || name == "quit") {
        if (words.size() != 1) return fail("\"" + shown(name) + "\" takes no arguments");
        c.kind = name == "back"         ? ScriptCommand::Kind::Back
                 : name == "background" ? ScriptCommand::Kind::Background
                 : name == "foreground" ? ScriptCommand::Kind::Foreground
                                        : ScriptCommand::Kind::Quit;
    } else if (name == "store") {
        c.kind = ScriptCommand::Kind::Store;
        // A string may be empty: "store KEY string" stores "".
        if (words.size() < 4 && !(words.size() == 3 && words[2] == "string"))
            return fail("expected \"store KEY TYPE VALUE\"");
        c.key = words[1];
        std::string type = words[2];
        if (type == "bool") {
            c.storeType = ScriptCommand::StoreType::Bool;
            if (words.size() != 4) return fail("a bool value is one word");
            std::string v = lower(words[3]);
            if (v == "true" || v == "1") c.boolValue = true;
            else if (v == "false" || v == "0") c.boolValue = false;
            else return fail("a bool value is true, false, 1 or 0");
        } else if (type == "int") {
            c.storeType = ScriptCommand::StoreType::Int;
            if (words.size() != 4 || !parseInteger(words[3], c.intValue)) return fail("not a whole number");
            // The value is read as long long so this can be tested: 5000000000 parses, then is
            // refused here as too large for 32 bits.
            if (c.intValue < INT32_MIN || c.intValue > INT32_MAX) return fail("whole number out of range");
        } else if (type == "float") {
            c.storeType = ScriptCommand::StoreType::Float;
            if (words.size() != 4 || !parseNumber(words[3], c.floatValue)) return fail("not a number");
        } else if (type == "string") {
            c.storeType = ScriptCommand::StoreType::String;
            // The value is the rest of the comment-free line, spaces included.
            c.stringValue = restAfterWords(body, 3);
        } else {
            return fail("store TYPE is bool, int, float or string");
        }
    } else if (name == "shot") {
        c.kind = ScriptCommand::Kind::Shot;
        // The path is the rest of the line, so folders with spaces work.
        c.path = restAfterWords(body, 1);
        if (c.path.empty()) return fail("expected \"shot FILE.png\"");
        if (hasControlByte(c.path)) return fail("a file name holds no control characters");
        if (!endsWithPng(c.path)) return fail("a shot is saved as a .png file");
    } else if (name == "dump") {
        c.kind = ScriptCommand::Kind::Dump;
        c.path = restAfterWords(body, 1);
        // "-" is accepted like any other path, and the extension is not checked.
        if (c.path.empty()) return fail("expected \"dump FILE.json\" or \"dump -\"");
        if (hasControlByte(c.path)) return fail("a file name holds no control characters");
    } else if (name == "open") {
        c.kind = ScriptCommand::Kind::Open;
        if (words.size() < 2) return fail("expected \"open SCENE [NAME=VALUE ...]\"");
        c.key = words[1];
        for (size_t i = 2; i < words.size(); ++i) {
            const size_t eq = words[i].find('=');
            if (eq == std::string::npos || eq == 0) return fail("\"" + shown(words[i]) + "\" is not NAME=VALUE");
            // Splits at the first '=' only: "a=b=c" gives name "a" and value "b=c", and "a=" gives
            // an empty value. Repeated names are all kept, in order.
            c.assignments.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
        }
        const ScriptOpenHandler& open = scriptOpenHandler();
        std::string why;
        if (!open) return fail("this program opens no recipe scenes");
        // With `apply` false the handler only checks, so a bad scene or value is reported with its
        // line number at parse time. Its reason becomes the message.
        if (!open(c.key, c.assignments, false, why)) return fail(why);
    } else {
        return fail("unknown command \"" + shown(name) + "\"");
    }
    // Set last, so Command means that every check of the chosen branch has passed.
    result.status = ScriptParse::Status::Command;
    return result;
}

}  // namespace zv
