#pragma once
// Picture names made from a table's format: "Candy_Botal_%d.png" with 3
// gives "Candy_Botal_3.png"; two "%d" take two numbers. Only "%d" is understood (filled in order; missing
// numbers read 0); any other text, "%" included, is kept as written, so a
// malformed format gives a wrong name (and the placeholder), never a crash.

#include <initializer_list>
#include <string>

namespace mech {

std::string picture(const char* format, std::initializer_list<int> numbers);
inline std::string picture(const char* format, int n) { return picture(format, {n}); }
inline std::string picture(const char* format, int a, int b) { return picture(format, {a, b}); }

}  // namespace mech
