/*
 * Expands numbered key formats in one left-to-right pass, so inserted digits are never scanned
 * again.
 */
#include "game/core/StoreKeys.h"

std::string keyForList(std::string_view format, std::initializer_list<long long> numbers) {
    std::string out;
    out.reserve(format.size() + 8);
    auto next = numbers.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            char conversion = format[i + 1];
            if (conversion == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (conversion == 'd' && next != numbers.end()) {
                out += std::to_string(*next++);
                ++i;
                continue;
            }
        }
        // Whatever was not converted is copied as it is: "Decoration_%d_%d" with only the number 2
        // gives "Decoration_2_%d", and a lone % survives.
        out += c;
    }
    return out;
}
