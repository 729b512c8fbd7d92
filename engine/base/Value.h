#pragma once
// A dynamically typed value: what the store hands back, what a property list
// holds, what the automation dump prints. Conversions between the kinds follow
// what a person would expect ("12" reads as 12, 7 reads as "7") and never throw.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace zv {

class Value;
using ValueVector = std::vector<Value>;
// Ordered by key so that anything printed from a map comes out the same every run.
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Float, Double, String, Vector, Map };

    static const Value Null;

    Value() = default;
    Value(bool v) : data_(v) {}
    // Every integer type except bool; kept as a 64-bit integer.
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    Value(T v) : data_(static_cast<int64_t>(v)) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v ? v : "")) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(std::string_view v) : data_(std::string(v)) {}
    Value(ValueVector v) : data_(std::move(v)) {}
    Value(ValueMap v) : data_(std::move(v)) {}

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::Null; }
    // Integer, Float or Double.
    bool isNumber() const;

    // Bool: numbers are true when not 0; strings "true", "yes", "on" (any case) or a
    // non-zero number; anything else is false.
    bool asBool() const;
    // Integers: floats are truncated toward 0 and clamped; strings are read by their
    // leading number ("12" -> 12, " 3.9kg" -> 3, "abc" -> 0); true is 1.
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    // Strings: true/false, decimal integers, the shortest decimal that reads back as
    // the same float or double; "" for null, vectors and maps.
    std::string asString() const;

    // The held vector or map; an empty one when the value holds something else.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // Mutable access: a value of another kind becomes an empty vector or map first.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    // Equal kinds with equal contents. Float and Double compare as floats, so a
    // float written to a property list reads back equal; other kinds never match.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // A one-line readable form for logs and test failures.
    std::string getDescription() const;

    static const char* typeName(Type type);

private:
    std::variant<std::monostate, bool, int64_t, float, double, std::string, ValueVector, ValueMap>
        data_;
};

// Reads a number the way asInt/asDouble do: optional spaces, sign, digits, an
// optional fraction and exponent. False (and 0) when the text starts with no number.
bool parseLeadingNumber(std::string_view text, double& out);

}  // namespace zv
