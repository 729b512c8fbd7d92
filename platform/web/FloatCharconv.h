#pragma once
// emscripten's C++ library has std::to_chars and std::from_chars for integers
// only; the engine also converts floating-point numbers with them. The web build
// includes this header before every C++ file to supply those overloads through
// the C library, with the same results for the numbers the game writes and reads.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std {

namespace zv_charconv {
inline to_chars_result put(char* first, char* last, const char* text) {
    size_t n = strlen(text);
    if (static_cast<size_t>(last - first) < n) return {last, errc::value_too_large};
    memcpy(first, text, n);
    return {first + n, errc()};
}
// The shortest "%g" text that reads back as the same value.
template <typename F>
inline to_chars_result shortest(char* first, char* last, F value) {
    char buffer[64];
    for (int precision = 1; precision <= 17; ++precision) {
        snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        F back = sizeof(F) == sizeof(float) ? static_cast<F>(strtof(buffer, nullptr))
                                            : static_cast<F>(strtod(buffer, nullptr));
        if (back == value) break;
    }
    return put(first, last, buffer);
}
}  // namespace zv_charconv

inline to_chars_result to_chars(char* first, char* last, double value) {
    return zv_charconv::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return zv_charconv::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    char buffer[400];
    const char* pattern = format == chars_format::fixed        ? "%.*f"
                          : format == chars_format::scientific ? "%.*e"
                                                               : "%.*g";
    snprintf(buffer, sizeof buffer, pattern, precision, value);
    return zv_charconv::put(first, last, buffer);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    // from_chars takes no leading space or '+', and no hexadecimal in general format.
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
        return {first, errc::invalid_argument};
    std::string text(first, last);
    size_t digits = text[0] == '-' ? 1 : 0;
    if (text.size() > digits + 1 && text[digits] == '0' &&
        (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        text.resize(digits + 1);
    errno = 0;
    char* end = nullptr;
    double parsed = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc()};
}

}  // namespace std
#endif
