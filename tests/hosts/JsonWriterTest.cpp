/*
 * Pins down the exact text JsonWriter produces, since readers of a dump depend on it. Numbers are
 * checked through the static formatter, while containers and strings go through a writer whose
 * chained calls build one document. The finished text is then compared literally or parsed back
 * with nlohmann::json as an independent reader.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/common/JsonWriter.h"

using zv::JsonWriter;

TEST(JsonWriter, NumbersPrintStably) {
    struct Case {
        double value;
        const char* text;
    };
    // Six significant digits are kept, so 1386.6666666 becomes 1386.67 and 123456789 turns to
    // exponent form. Negative zero loses its sign.
    const Case cases[] = {
        {0.0, "0"},          {-0.0, "0"},         {640.0, "640"},        {1386.6666666, "1386.67"},
        {125.333333, "125.333"}, {0.5, "0.5"},    {-3.25, "-3.25"},      {1.0 / 60.0, "0.0166667"},
        {9999.0, "9999"},    {123456789.0, "1.23457e+08"}, {1e-7, "1e-07"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonWriter::formatNumber(c.value), c.text) << c.value;
    // JSON has no spelling for NaN or infinity, so null keeps the document valid.
    EXPECT_EQ(JsonWriter::formatNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonWriter::formatNumber(std::numeric_limits<double>::infinity()), "null");
}

TEST(JsonWriter, NestedContainersAreValidAndOrdered) {
    JsonWriter w;
    w.beginObject();
    w.key("z").value(1);
    w.key("a").beginArray().value(true).value("x").null().beginObject().endObject().endArray();
    w.key("m").beginObject().key("k").value(2.5).endObject();
    w.key("e").beginArray().endArray();
    w.endObject();
    // The keys z, a, m, e come out in the order they were written, not sorted.
    EXPECT_EQ(w.str(), R"({"z":1,"a":[true,"x",null,{}],"m":{"k":2.5},"e":[]})");
    EXPECT_TRUE(nlohmann::json::accept(w.str()));
}

TEST(JsonWriter, StringsAreEscapedSoAnyKeyParsesBack) {
    struct Case {
        std::string text;
        std::string readBack;  // what a JSON reader gets
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"quote\"s", "quote\"s"},
        {"back\\slash", "back\\slash"},
        {"new\nline\ttab", "new\nline\ttab"},
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
        {"\x01\x1f", "\x01\x1f"},
        {"caf\xc3\xa9 \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93"},
        // Bytes that are not UTF-8 become U+FFFD instead of breaking the dump.
        {"bad \xff byte", "bad \xef\xbf\xbd byte"},
        {"cut \xe2\x9c", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // an encoded surrogate
    };
    // Each text serves as both key and value, because both need escaping. A truncated sequence
    // yields one U+FFFD for each stray byte: two bytes of a three-byte character give two.
    for (const Case& c : cases) {
        JsonWriter w;
        w.beginObject().key(c.text).value(c.text).endObject();
        nlohmann::json parsed;
        ASSERT_NO_THROW(parsed = nlohmann::json::parse(w.str())) << w.str();
        ASSERT_EQ(parsed.size(), 1u);
        EXPECT_EQ(parsed.begin().key(), c.readBack);
        EXPECT_EQ(parsed.begin().value().get<std::string>(), c.readBack);
    }
}
