// Script lines: any bytes parse to a command, an empty line or one short,
// printable error that names the line.
#include <cstdint>
#include <string>

#include "platform/common/Script.h"
#include "tests/fuzz/FuzzSupport.h"

// Splits the fuzz bytes at newlines and parses the pieces in order under a line number that starts
// at 1, then checks the form of an error or the bounds of a command.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zvfuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    int number = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        zv::ScriptParse p = zv::parseScriptLine(text.substr(start, end - start), ++number);
        if (p.status == zv::ScriptParse::Status::Error) {
            zvfuzz::require(p.error.rfind("script line " + std::to_string(number) + ":", 0) == 0,
                            "an error names its line");
            zvfuzz::require(p.error.size() < 1000, "an error is short");
            // Where char is signed, bytes from 0x80 up would be negative and fail the test without
            // the cast.
            for (char c : p.error)
                zvfuzz::require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "an error is printable");
        }
        if (p.status == zv::ScriptParse::Status::Command) {
            const zv::ScriptCommand& c = p.command;
            zvfuzz::require(c.seconds >= 0 && c.seconds <= zv::kMaxScriptSeconds, "times are bounded");
            zvfuzz::require(c.finger >= 0 && c.finger <= 9, "fingers are 0 to 9");
        }
        start = end + 1;
    }
    return 0;
}
