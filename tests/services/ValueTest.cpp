/*
 * Fixes the rules by which Value turns one type into another, limits numbers that do not fit, and
 * compares. One table checks four conversions of each input; the tests after it cover extreme
 * numbers, containers and equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Value.h"

using zv::Value;

namespace {

// One input with the result expected from asBool, asInt, asDouble and asString.
struct Conversion {
    Value in;
    bool b;
    int i;
    double d;
    std::string s;
};

TEST(Value, ConvertsAsAPersonWouldExpect) {
    // Text is read as far as it forms a number, so " 3.9kg" gives 3.9 and, cut toward zero, 3.
    // asBool is not simply asInt() != 0: 0.6f, ".5" and "yes" are true although their integer is
    // 0. 0.6f prints as "0.6" and not with the longer digits of its double.
    const Conversion table[] = {
        {Value(), false, 0, 0.0, ""},
        {Value(true), true, 1, 1.0, "true"},
        {Value(false), false, 0, 0.0, "false"},
        {Value(7), true, 7, 7.0, "7"},
        {Value(-3), true, -3, -3.0, "-3"},
        {Value(0), false, 0, 0.0, "0"},
        {Value(2.75), true, 2, 2.75, "2.75"},
        {Value(-2.75), true, -2, -2.75, "-2.75"},
        {Value(0.6f), true, 0, double(0.6f), "0.6"},
        {Value(1.0), true, 1, 1.0, "1"},
        {Value("12"), true, 12, 12.0, "12"},
        {Value(" 3.9kg"), true, 3, 3.9, " 3.9kg"},
        {Value("-8"), true, -8, -8.0, "-8"},
        {Value("+5"), true, 5, 5.0, "+5"},
        {Value("abc"), false, 0, 0.0, "abc"},
        {Value(""), false, 0, 0.0, ""},
        {Value("0"), false, 0, 0.0, "0"},
        {Value("TRUE"), true, 1, 1.0, "TRUE"},
        {Value("yes"), true, 0, 0.0, "yes"},
        {Value("false"), false, 0, 0.0, "false"},
        {Value("1e3"), true, 1000, 1000.0, "1e3"},
        {Value(".5"), true, 0, 0.5, ".5"},
        {Value(zv::ValueVector{Value(1)}), false, 0, 0.0, ""},
        {Value(zv::ValueMap{{"a", Value(1)}}), false, 0, 0.0, ""},
    };
    for (const Conversion& c : table) {
        SCOPED_TRACE(c.in.getDescription());
        EXPECT_EQ(c.in.asBool(), c.b);
        EXPECT_EQ(c.in.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.in.asDouble(), c.d);
        EXPECT_EQ(c.in.asString(), c.s);
    }
}

TEST(Value, OutOfRangeNumbersClampInsteadOfOverflowing) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Value(1e300).asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(Value(-1e300).asInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(Value(inf).asInt64(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    // Keeping only the low 32 bits of 2^40 would give 0, so this tells clamping from cutting.
    EXPECT_EQ(Value(int64_t{1} << 40).asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(Value("99999999999999999999").asInt64(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Value("1e999").asDouble(), inf);
    // Large integers in strings keep every digit (timers in milliseconds).
    EXPECT_EQ(Value("1734567890123456789").asInt64(), 1734567890123456789);
    EXPECT_EQ(Value(int64_t{1734567890123}).asString(), "1734567890123");
}

TEST(Value, ContainersAndEquality) {
    Value v;
    // Asking a null Value for its map to change turns it into a map.
    v.asValueMap()["k"] = Value(zv::ValueVector{Value(1), Value("two")});
    EXPECT_EQ(v.getType(), Value::Type::Map);
    EXPECT_TRUE(Value(1).asValueVector().empty());  // a non-vector reads as empty

    // Floats compare by their exact number as a double: 0.6f equals double(0.6f), which is not the
    // double 0.6.
    EXPECT_EQ(Value(0.6f), Value(double(0.6f)));
    EXPECT_EQ(Value(0.5f), Value(0.5));
    // Across other types equality is strict, so 1, 1.0, true and "1" stay different even though
    // they convert into each other.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(zv::ValueMap{{"a", Value("x")}}), Value(zv::ValueMap{{"a", Value("x")}}));
}

}  // namespace
