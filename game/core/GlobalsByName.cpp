/*
 * Turns a name and a text into a checked write to one of the choice globals. Setting and checking
 * share one path: apply looks the name up in kSettable, parse turns the text into range-checked
 * numbers, and the globals are written only in the setting case. The whole text is checked before
 * the first write, so a refused one changes nothing. The error string is touched only on failure.
 */
#include "game/core/GlobalsByName.h"

#include <cerrno>
#include <cstdlib>

#include <array>

#include "game/core/Globals.h"

namespace {

// Each row fills exactly one of value and slots and leaves the other null; parse and apply choose
// between single number and list by that. The limits are inclusive and hold for each slot of an
// array.
struct Settable {
    const char* name;
    int* value;                                   // a single whole number, or
    std::array<int, kMoldSlots>* slots;           // an array filled from slot 0
    int min, max;
};

// The choice globals, with the numbers of the items they count (flavours 1-12,
// fruits 1-10, ...); a fruit or flavour slot may also be 0, "none chosen".
const Settable kSettable[] = {
    {"Which_Level", &Which_Level, nullptr, 1, 4},
    {"Candy_1_flv", &Candy_1_flv, nullptr, 1, 12},
    {"Candy_1_Chock_Int", &Candy_1_Chock_Int, nullptr, 1, 10},
    {"Candy_1_selected_Frute", nullptr, &Candy_1_selected_Frute, 0, 10},
    {"Candy_2_Shape", &Candy_2_Shape, nullptr, 1, 4},
    {"Candy_3_Shape", &Candy_3_Shape, nullptr, 1, 3},
    {"Candy_3_Stick", &Candy_3_Stick, nullptr, 1, 10},
    {"Candy_3_Candy", &Candy_3_Candy, nullptr, 1, 10},
    {"Candy_3_flv", nullptr, &Candy_3_flv, 0, 12},
    {"Flover_Slecet_int", &Flover_Slecet_int, nullptr, 1, 10},
    {"Candy_4_Glass", &Candy_4_Glass, nullptr, 1, 11},
    {"Candy_4_Stick", &Candy_4_Stick, nullptr, 0, 10},
};

const Settable* find(const std::string& name) {
    for (const Settable& s : kSettable)
        if (name == s.name) return &s;
    return nullptr;
}

bool wholeNumber(const std::string& text, int& out) {
    // Eleven characters hold the longest 32-bit number, "-2147483648".
    if (text.empty() || text.size() > 11) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // strtol alone would skip leading blanks and accept a plus sign, so the first character is
    // tested too: " 5" and "+5" are refused. The end test refuses "5x" and a lone "-".
    if (errno != 0 || end != text.c_str() + text.size() || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9')))
        return false;
    out = static_cast<int>(v);
    // Where long is wider than int, "9999999999" passes strtol but changes in the cast, and this
    // comparison refuses it. out has been written by then, so it counts only when the result is
    // true.
    return static_cast<long>(out) == v;
}

// Parses `text` for `s` into values (one, or up to kMoldSlots slots).
bool parse(const Settable& s, const std::string& text, std::vector<int>& values, std::string& error) {
    std::vector<std::string> parts;
    if (s.slots) {
        size_t start = 0;
        while (true) {
            const size_t comma = text.find(',', start);
            // "3,,5" and "3," yield an empty part, which wholeNumber refuses. An empty text still
            // gives one empty part, so a successful parse leaves at least one value for apply to
            // use.
            parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (parts.size() > static_cast<size_t>(kMoldSlots)) {
            error = std::string(s.name) + " has " + std::to_string(kMoldSlots) + " slots";
            return false;
        }
    } else {
        parts.push_back(text);
    }
    for (const std::string& part : parts) {
        int v = 0;
        if (!wholeNumber(part, v)) {
            error = std::string(s.name) + ": \"" + text + "\" is not " +
                    (s.slots ? "a comma-separated list of whole numbers" : "a whole number");
            return false;
        }
        if (v < s.min || v > s.max) {
            error = std::string(s.name) + " takes " + std::to_string(s.min) + " to " + std::to_string(s.max) +
                    ", not " + std::to_string(v);
            return false;
        }
        values.push_back(v);
    }
    return true;
}

bool apply(const std::string& name, const std::string& text, bool set, std::string& error) {
    const Settable* s = find(name);
    if (!s) {
        error = "\"" + name + "\" is not a global a script can set";
        return false;
    }
    std::vector<int> values;
    if (!parse(*s, text, values, error)) return false;
    if (!set) return true;
    if (s->value) {
        *s->value = values.front();
    } else {
        // Clearing first keeps a shorter list from leaving old choices behind: "0,4" gives 0, 4,
        // 0, 0, 0 whatever was there before.
        s->slots->fill(0);
        for (size_t i = 0; i < values.size(); ++i) (*s->slots)[i] = values[i];
    }
    return true;
}

}  // namespace

bool setGlobalByName(const std::string& name, const std::string& text, std::string& error) {
    return apply(name, text, true, error);
}

bool checkGlobalByName(const std::string& name, const std::string& text, std::string& error) {
    return apply(name, text, false, error);
}

std::vector<std::string> settableGlobalNames() {
    std::vector<std::string> names;
    for (const Settable& s : kSettable) names.emplace_back(s.name);
    return names;
}
