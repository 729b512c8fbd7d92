// The command line: NUL-separated arguments are read or refused with a message;
// what is read is within the documented ranges.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/LaunchOptions.h"
#include "tests/fuzz/FuzzSupport.h"

// Cuts the fuzz bytes into arguments, passes them to the launch parser and checks the outcome: a
// refusal must carry a non-empty error, and an accepted result must hold a device size and demo
// recipe within their ranges.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zvfuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    // A last argument without a closing NUL still counts, but an empty tail is dropped: "a\0"
    // gives one argument, while "a\0\0b" gives "a", "" and "b".
    if (!current.empty()) args.push_back(current);
    const zv::ParsedLaunch parsed = zv::parseLaunchOptions(args);
    if (!parsed.ok) {
        zvfuzz::require(!parsed.error.empty(), "a refusal says why");
        return 0;
    }
    const zv::LaunchOptions& o = parsed.options;
    zvfuzz::require(o.deviceWidth >= 16 && o.deviceWidth <= 8192 && o.deviceHeight >= 16 && o.deviceHeight <= 8192,
                    "the device is 16 to 8192 pixels");
    zvfuzz::require(!o.demo || (o.demoRecipe >= 1 && o.demoRecipe <= 4), "a demo recipe is 1 to 4");
    return 0;
}
