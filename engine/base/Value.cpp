/*
 * Converts a tagged value to whichever type the caller asks for, and compares and prints such
 * values. Each conversion switches on the stored type; text goes through the number parsers here,
 * and numbers too large for an integer are clamped to its limits. Where no conversion makes sense
 * the result is false, zero or empty, so callers who must tell a real zero from a failed
 * conversion have to check the type first.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zv {

const Value Value::Null;

namespace {

// Returned by reference from the const container accessors when the value holds something else, so
// they must outlive any call and stay empty.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Casting an out-of-range double to an integer is undefined behaviour, so the limits are tested
// before the cast. For int, hi is 2147483648.0: 2147483647.9 passes and truncates to 2147483647,
// while 3e9 gives the maximum. NaN would fail both comparisons and reach the cast, so it is sorted
// out first and becomes 0.
template <typename Int>
Int clampToInt(double d) {
    if (std::isnan(d)) return 0;
    // Compare in double: the limits of int64 are not exactly representable, so
    // use the power of two just above the maximum.
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    if (d >= hi) return std::numeric_limits<Int>::max();
    if (d <= lo) return std::numeric_limits<Int>::min();
    return static_cast<Int>(d);  // truncates toward zero
}

int clampInt64ToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// to_chars writes the fewest digits that read back as the same F. This is why it is a template:
// 0.1f prints as 0.1, but widened to double it would print the float's rounding error as well. The
// buffer gets no terminator, so res.ptr marks the end.
template <typename F>
std::string shortest(F v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// A string holding only an integer (after trimming) reads exactly, beyond the
// 53 bits a double keeps.
bool parseExactInteger(std::string_view text, int64_t& out) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up: "12" is accepted, "12.7" and "12abc" are not, and neither is
    // a number beyond int64. The caller then falls back to the double parser.
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

}  // namespace

// Reads the number at the start of the text and ignores what follows: "-3.5kg" gives -3.5. Returns
// false with out at 0 when there is none, as for an empty text, a lone sign or "abc". The sign is
// taken off first and applied at the end, so it also holds for infinity and zero.
bool parseLeadingNumber(std::string_view text, double& out) {
    out = 0;
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    std::string_view rest = text.substr(i);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) return false;
    // Words a person might store for numbers.
    auto startsWithWord = [&](std::string_view word) {
        return rest.size() >= word.size() && equalsIgnoreCase(rest.substr(0, word.size()), word);
    };
    if (startsWithWord("inf")) {
        out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (startsWithWord("nan")) {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    // from_chars takes a leading digit or '.', never a sign; it stops at the first
    // character that does not belong to the number, which is what we want.
    double v = 0;
    auto res = std::from_chars(rest.data(), rest.data() + rest.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small: saturate the way strtod does.
        bool tiny = false;
        // from_chars leaves v alone when out of range, so the sign of the exponent decides which
        // way it went: "1e-999" becomes 0 and "1e999" infinity.
        for (const char* p = rest.data(); p < res.ptr; ++p) {
            if (*p == 'e' || *p == 'E') {
                tiny = p + 1 < res.ptr && p[1] == '-';
                break;
            }
        }
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (res.ec != std::errc()) {
        return false;
    }
    out = negative ? -v : v;
    return true;
}

bool Value::isNumber() const {
    Type t = getType();
    return t == Type::Integer || t == Type::Float || t == Type::Double;
}

// Text counts as true for the three words below or a leading number other than zero, so "2" is
// true while "0.0", "nan" and "no" are false. Containers are false even when they have elements.
bool Value::asBool() const {
    switch (getType()) {
        case Type::Null: return false;
        case Type::Bool: return std::get<bool>(data_);
        case Type::Integer: return std::get<int64_t>(data_) != 0;
        case Type::Float: return std::get<float>(data_) != 0.f;
        case Type::Double: return std::get<double>(data_) != 0.0;
        case Type::String: {
            std::string_view s = trim(std::get<std::string>(data_));
            if (equalsIgnoreCase(s, "true") || equalsIgnoreCase(s, "yes") || equalsIgnoreCase(s, "on"))
                return true;
            double d = 0;
            return parseLeadingNumber(s, d) && d != 0.0 && !std::isnan(d);
        }
        case Type::Vector:
        case Type::Map: return false;
    }
    return false;
}

int64_t Value::asInt64() const {
    switch (getType()) {
        case Type::Null: return 0;
        case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
        case Type::Integer: return std::get<int64_t>(data_);
        case Type::Float: return clampToInt<int64_t>(std::get<float>(data_));
        case Type::Double: return clampToInt<int64_t>(std::get<double>(data_));
        case Type::String: {
            const std::string& s = std::get<std::string>(data_);
            int64_t exact = 0;
            // The exact parse has to come first: through a double, "9007199254740993" would come
            // back as 9007199254740992. Text that is not purely an integer, such as "12.7", ends
            // at the double parser and truncates to 12.
            if (parseExactInteger(s, exact)) return exact;
            if (equalsIgnoreCase(trim(s), "true")) return 1;
            double d = 0;
            return parseLeadingNumber(s, d) ? clampToInt<int64_t>(d) : 0;
        }
        case Type::Vector:
        case Type::Map: return 0;
    }
    return 0;
}

int Value::asInt() const {
    switch (getType()) {
        case Type::Float: return clampToInt<int>(std::get<float>(data_));
        case Type::Double: return clampToInt<int>(std::get<double>(data_));
        // Everything else goes through int64 and is then clamped, so a large stored integer or
        // numeric text saturates at the int limits and does not wrap.
        default: return clampInt64ToInt(asInt64());
    }
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::Null: return 0;
        case Type::Bool: return std::get<bool>(data_) ? 1.0 : 0.0;
        // Integers beyond 2^53 may be rounded here; asInt64() returns them unchanged.
        case Type::Integer: return static_cast<double>(std::get<int64_t>(data_));
        case Type::Float: return std::get<float>(data_);
        case Type::Double: return std::get<double>(data_);
        case Type::String: {
            std::string_view s = trim(std::get<std::string>(data_));
            if (equalsIgnoreCase(s, "true")) return 1.0;
            double d = 0;
            return parseLeadingNumber(s, d) ? d : 0.0;
        }
        case Type::Vector:
        case Type::Map: return 0;
    }
    return 0;
}

float Value::asFloat() const {
    // A stored float is returned directly; all other types take the double route and are narrowed.
    if (getType() == Type::Float) return std::get<float>(data_);
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::Null: return {};
        case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
        case Type::Integer: return std::to_string(std::get<int64_t>(data_));
        case Type::Float: return shortest(std::get<float>(data_));
        case Type::Double: return shortest(std::get<double>(data_));
        case Type::String: return std::get<std::string>(data_);
        // Containers give an empty string here; getDescription() is the one that prints their
        // contents.
        case Type::Vector:
        case Type::Map: return {};
    }
    return {};
}

// The const accessors never change the value: on a type mismatch they return a shared empty
// container.
const ValueVector& Value::asValueVector() const {
    if (auto* v = std::get_if<ValueVector>(&data_)) return *v;
    return kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    if (auto* m = std::get_if<ValueMap>(&data_)) return *m;
    return kEmptyMap;
}

// Unlike the const overload, this one turns the value into a vector, and whatever it held before
// is lost. Overload choice depends on the constness of the object, so even a mere read through a
// non-const Value replaces a stored string with an empty vector. The map accessor below works the
// same way.
ValueVector& Value::asValueVector() {
    if (!std::holds_alternative<ValueVector>(data_)) data_ = ValueVector{};
    return std::get<ValueVector>(data_);
}

ValueMap& Value::asValueMap() {
    if (!std::holds_alternative<ValueMap>(data_)) data_ = ValueMap{};
    return std::get<ValueMap>(data_);
}

// A float and a double are compared at float precision, so 0.1f equals 0.1 although the widened
// float differs. Two doubles are compared in full. Everything else needs the same stored type: the
// integer 1 does not equal the double 1.0.
bool Value::operator==(const Value& other) const {
    Type a = getType(), b = other.getType();
    bool aReal = a == Type::Float || a == Type::Double;
    bool bReal = b == Type::Float || b == Type::Double;
    if (aReal && bReal) {
        if (a == Type::Double && b == Type::Double)
            return std::get<double>(data_) == std::get<double>(other.data_);
        return asFloat() == other.asFloat();
    }
    return data_ == other.data_;
}

// Builds a readable, nested text by calling itself for each element. Only quotes and backslashes
// are escaped in strings; other characters, line breaks included, are copied as they are.
std::string Value::getDescription() const {
    switch (getType()) {
        case Type::Null: return "null";
        case Type::String: {
            std::string out = "\"";
            for (char c : std::get<std::string>(data_)) {
                if (c == '"' || c == '\\') out += '\\';
                out += c;
            }
            return out + "\"";
        }
        case Type::Vector: {
            std::string out = "[";
            bool first = true;
            for (const Value& v : std::get<ValueVector>(data_)) {
                if (!first) out += ", ";
                first = false;
                out += v.getDescription();
            }
            return out + "]";
        }
        case Type::Map: {
            std::string out = "{";
            bool first = true;
            for (const auto& [k, v] : std::get<ValueMap>(data_)) {
                if (!first) out += ", ";
                first = false;
                // Wrapping the key in a Value sends it through the string case, so it is quoted
                // and escaped like any other text.
                out += Value(k).getDescription() + ": " + v.getDescription();
            }
            return out + "}";
        }
        // The suffix tells a float from a double: 1.5f against 1.5.
        case Type::Float: return asString() + "f";
        default: return asString();
    }
}

const char* Value::typeName(Type type) {
    switch (type) {
        case Type::Null: return "null";
        case Type::Bool: return "bool";
        case Type::Integer: return "integer";
        case Type::Float: return "float";
        case Type::Double: return "double";
        case Type::String: return "string";
        case Type::Vector: return "vector";
        case Type::Map: return "map";
    }
    // Reached only by a number cast to Type that matches no enumerator.
    return "?";
}

}  // namespace zv
