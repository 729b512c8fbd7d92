/*
 * Expands a picture format by hand, copying characters and replacing each number mark, so table
 * text never reaches a printf-style call.
 */
#include "game/core/mechanics/Pictures.h"

namespace mech {

std::string picture(const char* format, std::initializer_list<int> numbers) {
    std::string out;
    if (!format) return out;
    const int* next = numbers.begin();
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 'd') {
            out += std::to_string(next != numbers.end() ? *next++ : 0);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace mech
