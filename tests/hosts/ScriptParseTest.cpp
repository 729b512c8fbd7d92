/*
 * Feeds single lines of script text, each with a line number, to parseScriptLine and checks the
 * three outcomes it can report: a command, an empty line or an error. Accepted lines are compared
 * field by field with tables, so a value that lands in the wrong field is noticed. Refused lines
 * are judged by their message, which has to name the line and stay short and printable whatever
 * the input was. The last test covers framesForSeconds, which turns script times into whole
 * frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/common/Script.h"

using zv::parseScriptLine;
using zv::ScriptCommand;
using zv::ScriptParse;
using Kind = ScriptCommand::Kind;

TEST(ScriptParse, EveryCommandParses) {
    struct Case {
        const char* line;
        Kind kind;
        double x, y, x2, y2, seconds;
        const char* path;
    };
    // Each row gives the numbers in the order x, y, x2, y2, seconds, and all of them are compared,
    // so a field the command does not use must stay 0 and an unused path empty. `down 1 2 3` takes
    // an optional third number, which must not end up in x2. The last rows allow a carriage return
    // at the end and a UTF-8 byte order mark at the start.
    const Case cases[] = {
        {"wait 1.5", Kind::Wait, 0, 0, 0, 0, 1.5, ""},
        {"wait 0", Kind::Wait, 0, 0, 0, 0, 0, ""},
        {"tap 320 568", Kind::Tap, 320, 568, 0, 0, 0, ""},
        {"  tap\t-10.5  +3e2 ", Kind::Tap, -10.5, 300, 0, 0, 0, ""},
        {"down 1 2", Kind::Down, 1, 2, 0, 0, 0, ""},
        {"down 1 2 3", Kind::Down, 1, 2, 0, 0, 0, ""},
        {"move 3 4", Kind::Move, 3, 4, 0, 0, 0, ""},
        {"up 5 6", Kind::Up, 5, 6, 0, 0, 0, ""},
        {"drag 10 20 30 40 0.5", Kind::Drag, 10, 20, 30, 40, 0.5, ""},
        {"back", Kind::Back, 0, 0, 0, 0, 0, ""},
        {"background", Kind::Background, 0, 0, 0, 0, 0, ""},
        {"foreground", Kind::Foreground, 0, 0, 0, 0, 0, ""},
        {"shot out/a.PNG", Kind::Shot, 0, 0, 0, 0, 0, "out/a.PNG"},
        {"dump state.json", Kind::Dump, 0, 0, 0, 0, 0, "state.json"},
        {"dump -", Kind::Dump, 0, 0, 0, 0, 0, "-"},
        {"dump /tmp/my folder/state.json  # later", Kind::Dump, 0, 0, 0, 0, 0, "/tmp/my folder/state.json"},
        {"shot my shots/a.png", Kind::Shot, 0, 0, 0, 0, 0, "my shots/a.png"},
        {"quit # and a comment", Kind::Quit, 0, 0, 0, 0, 0, ""},
        {"tap 1 2\r", Kind::Tap, 1, 2, 0, 0, 0, ""},
        {"\xEF\xBB\xBFtap 1 2", Kind::Tap, 1, 2, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        ScriptParse p = parseScriptLine(c.line, 7);
        ASSERT_EQ(p.status, ScriptParse::Status::Command) << c.line << ": " << p.error;
        const ScriptCommand& cmd = p.command;
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        EXPECT_DOUBLE_EQ(cmd.x, c.x) << c.line;
        EXPECT_DOUBLE_EQ(cmd.y, c.y) << c.line;
        EXPECT_DOUBLE_EQ(cmd.x2, c.x2) << c.line;
        EXPECT_DOUBLE_EQ(cmd.y2, c.y2) << c.line;
        EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds) << c.line;
        EXPECT_EQ(cmd.path, c.path) << c.line;
        // The number passed in must come back in the command, because later errors such as a
        // failed shot name the script line.
        EXPECT_EQ(cmd.line, 7);
    }
}

// Each store type has its own value field in the command, so storeType has to be checked before
// the matching value is read.
TEST(ScriptParse, StoreValuesKeepTheirType) {
    using T = ScriptCommand::StoreType;
    auto p = parseScriptLine("store isMusicOn bool false", 1);
    ASSERT_EQ(p.status, ScriptParse::Status::Command);
    EXPECT_EQ(p.command.key, "isMusicOn");
    EXPECT_EQ(p.command.storeType, T::Bool);
    EXPECT_FALSE(p.command.boolValue);

    p = parseScriptLine("store Level_Number int -12", 1);
    ASSERT_EQ(p.status, ScriptParse::Status::Command);
    EXPECT_EQ(p.command.storeType, T::Int);
    EXPECT_EQ(p.command.intValue, -12);

    p = parseScriptLine("store AdScaleRatio float 0.9", 1);
    ASSERT_EQ(p.status, ScriptParse::Status::Command);
    EXPECT_EQ(p.command.storeType, T::Float);
    EXPECT_DOUBLE_EQ(p.command.floatValue, 0.9);

    // A string keeps inner spaces and a '#' inside a word; a comment after
    // whitespace is still a comment.
    p = parseScriptLine("store name string  hello  big#world   # note", 1);
    ASSERT_EQ(p.status, ScriptParse::Status::Command);
    EXPECT_EQ(p.command.storeType, T::String);
    EXPECT_EQ(p.command.stringValue, "hello  big#world");
}

TEST(ScriptParse, AStringMayBeEmpty) {
    // The value may end with the type word, with blanks or with a comment. Only strings allow
    // this: `store k int` and `store k bool` are among the bad lines below.
    for (const char* line : {"store note string", "store note string   ", "store note string # none"}) {
        auto p = parseScriptLine(line, 1);
        ASSERT_EQ(p.status, ScriptParse::Status::Command) << line << ": " << p.error;
        EXPECT_EQ(p.command.storeType, ScriptCommand::StoreType::String);
        EXPECT_EQ(p.command.stringValue, "");
    }
}

// Bytes that would cut a name short where the system reads it, and lines of any
// size or content: one short, printable message.
TEST(ScriptParse, ControlBytesAndHugeLinesGiveOneShortPrintableMessage) {
    using namespace std::string_literals;
    // A std::string, not a const char*, because a NUL inside the line would otherwise end it
    // before the parser saw it. The s suffix on the literals keeps the bytes after the NUL.
    struct Case {
        std::string line;
        const char* why;
    };
    // The length limit comes before the look at the content: the last row is full of control bytes
    // and is still refused as too long. The row of 200 escape bytes is under 4096, so it gets as
    // far as the command name.
    const Case cases[] = {
        {"dump -\0/tmp/x.json"s, "NUL"},
        {"shot a\0.png"s, "NUL"},
        {"store k\0ey int 1"s, "NUL"},
        {"dump state\x01.json", "control characters"},
        {"shot out\x1b[2J.png", "control characters"},
        {"\x1b[31mjump\x07 1", "unknown command"},
        {std::string(10 << 20, 'z'), "longer than 4096 characters"},
        {std::string(200, '\x1b'), "unknown command"},
        {"tap 1 " + std::string(10 << 20, '\x02'), "longer than 4096 characters"},
    };
    for (const Case& c : cases) {
        ScriptParse p = parseScriptLine(c.line, 4);
        ASSERT_EQ(p.status, ScriptParse::Status::Error) << c.why;
        // Only the first 300 characters are printed, so a message that did repeat a huge line
        // would not flood the test output.
        EXPECT_NE(p.error.find(c.why), std::string::npos) << p.error.substr(0, 300);
        EXPECT_LT(p.error.size(), 600u) << c.why;
        // Without the cast, a platform with signed char would see bytes from 0x80 up as negative,
        // below 0x20, and take UTF-8 text for control characters.
        for (char ch : p.error) ASSERT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << c.why;
    }
}

TEST(ScriptParse, BlankAndCommentLinesAreEmpty) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"})
        EXPECT_EQ(parseScriptLine(line, 1).status, ScriptParse::Status::Empty) << '"' << line << '"';
}

TEST(ScriptParse, BadLinesNameTheLineAndItsText) {
    // Besides wrong argument counts, these cover numbers that are not plain finite decimals (0x10,
    // inf, nan), an int that does not fit 32 bits, times that are negative or too long, a third
    // touch number of 10 or -1, picture names without a stem or with another ending, and a command
    // in capitals.
    const char* bad[] = {
        "jump 1 2",           "tap 1",          "tap 1 2 3",        "tap x 2",     "tap 0x10 2",
        "tap inf 2",          "tap nan 2",      "wait",             "wait -1",     "wait soon",
        "drag 1 2 3 4",       "drag 1 2 3 4 -1", "back now",        "quit 1",      "shot",
        "shot picture.jpg",   "shot .png",      "dump",             "dump   ",    "store k",
        "store k int",        "store k int 1.5", "store k int 99999999999", "store k bool yes",
        "store k float abc",  "store k date 1",   "store k bool", "TAP 1 2",  "wait 1e9",  "drag 1 2 3 4 90000",
        "down 1 2 10",        "move 1 2 x",     "up 1 2 -1",        "down 1 2 3 4",  "open",
    };
    for (const char* line : bad) {
        ScriptParse p = parseScriptLine(line, 12);
        ASSERT_EQ(p.status, ScriptParse::Status::Error) << line;
        EXPECT_NE(p.error.find("line 12"), std::string::npos) << p.error;
        // The line is looked for exactly as typed, so the message for `dump   ` must keep the
        // trailing blanks.
        EXPECT_NE(p.error.find(line), std::string::npos) << p.error;
    }
}

TEST(ScriptParse, FramesForSecondsRounds) {
    struct Case {
        double seconds;
        long long frames;
    };
    // At 60 frames a second, 0.008 s is 0.48 frames and gives 0, 0.0084 s is 0.504 and gives 1,
    // and 2.51 s is 150.6 and gives 151. A negative time gives 0, not a negative count.
    const Case cases[] = {{0, 0}, {1, 60}, {0.5, 30}, {1.0 / 60, 1}, {0.008, 0}, {0.0084, 1}, {2.51, 151}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(zv::framesForSeconds(c.seconds), c.frames) << c.seconds;
}
