/*
 * Checks the plist reader and writer behind FileUtils in three ways: by reading back what the
 * engine wrote, by trading files with a python3 fixture script, and by parsing hand-written XML.
 * One sample map serves the round trips, the exchange with the script and the damage test, so they
 * are held to the same values. The PlistText tests call FileUtils on strings and need no folder,
 * while the Plist fixture gives each test its own. Input that cannot be parsed must give an empty
 * container and a logged warning.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "ServicesTestSupport.h"
#include "engine/services/FileUtils.h"

using zv::FileUtils;
using zv::Value;
using zv::ValueMap;
using zv::ValueVector;
using zvtest::TempDir;

namespace {

const std::string kTool = std::string(ZV_SOURCE_DIR) + "/tests/services/fixtures/plist_tool.py";

// Runs the fixture script with fixed arguments (no shell words from outside).
std::string runTool(const std::string& mode, const std::string& path, int* status = nullptr) {
    // The quotes keep paths with spaces in one piece for the shell, so neither path may hold a
    // single quote itself.
    std::string cmd = "python3 '" + kTool + "' " + mode + " '" + path + "'";
    // Should append throw, the deleter still closes the pipe; for a null pipe unique_ptr does not
    // call it.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    // When popen fails, status keeps the caller's value, which is why the callers start it at -1.
    if (!pipe) return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
    // release() takes the pipe from the unique_ptr so that it is closed once. The call is made by
    // hand because the deleter would drop the result, which is 0 only if the script ended normally
    // with exit code 0.
    int rc = pclose(pipe.release());
    if (status) *status = rc;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The fixture script must produce these same values, so a change here needs one there too. "large"
// does not fit in 32 bits, "whole" shows that 2.0 stays a real instead of becoming the integer 2,
// and "list" ends with an empty vector and an empty map.
ValueMap sample() {
    return ValueMap{
        {"name", Value("Candy <&> \"Pop\"")},
        {"unicode", Value("ünïcødé ✓")},
        {"count", Value(12)},
        {"negative", Value(-7)},
        {"large", Value(int64_t{1734567890123})},
        {"ratio", Value(0.85)},
        {"whole", Value(2.0)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"empty", Value("")},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(3.5), Value(ValueVector{}), Value(ValueMap{})})},
        {"levels", Value(ValueMap{{"level_1", Value(ValueMap{{"stars", Value(3)}, {"locked", Value(false)}})},
                                  {"level_2", Value(ValueMap{{"stars", Value(0)}, {"locked", Value(true)}})}})},
    };
}

class Plist : public ::testing::Test {
protected:
    // Plain names such as "LevelInfo.plist" then land in the scratch folder, where dir.file()
    // finds them too.
    void SetUp() override { files.setWritablePath(dir.path()); }
    // Declared before files, so the folder is removed only after files is destroyed.
    TempDir dir;
    FileUtils files;
};

TEST_F(Plist, WrittenByTheEngineReadsBackEqual) {
    ASSERT_TRUE(files.writeValueMapToFile(sample(), "LevelInfo.plist"));
    // Wrapping both sides in Value uses its comparison, which also tells an integer from a real or
    // a bool.
    EXPECT_EQ(Value(files.getValueMapFromFile("LevelInfo.plist")), Value(sample()));

    // 0.25 is exact in binary, and a float equals a double of the same number, so the check holds
    // whichever of the two the reader returns.
    ValueVector vec{Value(1), Value(0.25f), Value("a&b"), Value(ValueMap{{"k", Value(true)}})};
    ASSERT_TRUE(files.writeValueVectorToFile(vec, "list.plist"));
    EXPECT_EQ(Value(files.getValueVectorFromFile("list.plist")), Value(vec));
}

TEST_F(Plist, WrittenByPlistlibIsReadCorrectly) {
    std::string path = dir.file("from_python.plist");
    int status = -1;
    runTool("write", path, &status);
    ASSERT_EQ(status, 0) << "python3 with plistlib is needed";
    // This read passes the full path, where the test above passes a bare name.
    EXPECT_EQ(Value(files.getValueMapFromFile(path)), Value(sample()));
}

TEST_F(Plist, WrittenByTheEngineIsReadByPlistlib) {
    ASSERT_TRUE(files.writeValueMapToFile(sample(), "to_python.plist"));
    int status = -1;
    std::string fromPython = runTool("read", dir.file("to_python.plist"), &status);
    ASSERT_EQ(status, 0);
    // Both texts come from the script, so its own formatting cancels out and only the values can
    // differ. The dash fills the path argument that runTool passes in each call.
    EXPECT_EQ(fromPython, runTool("sample", "-"));
}

TEST(PlistText, AcceptsTheShapesOtherWritersUse) {
    struct Case {
        const char* name;
        const char* xml;
        Value expected;
    };
    // In the third row &#x41; is A and &#66; is B, so the key reads kAB. Base64 data is not
    // decoded: it stays text and loses only its whitespace. Numbers are trimmed before parsing, so
    // " -1.5e2 " gives -150.0, but strings keep their spaces.
    const Case cases[] = {
        {"bare dict without <plist>", "<dict><key>a</key><integer>1</integer></dict>", Value(ValueMap{{"a", 1}})},
        {"self-closing and empty elements",
         "<plist><dict><key>s</key><string/><key>d</key><dict/><key>t</key><true/></dict></plist>",
         Value(ValueMap{{"s", ""}, {"d", Value(ValueMap{})}, {"t", true}})},
        {"comments, CDATA and character references",
         "<?xml version='1.0'?><!-- hi --><plist version=\"1.0\"><dict><!-- c --><key>k&#x41;&#66;</key>"
         "<string><![CDATA[<raw>]]>&amp;&lt;&gt;&quot;&apos;</string></dict></plist>",
         Value(ValueMap{{"kAB", "<raw>&<>\"'"}})},
        {"date and data as strings",
         "<plist><dict><key>when</key><date>2024-03-05T10:00:00Z</date><key>bytes</key><data>\n  aGVs\n  bG8=\n"
         "</data></dict></plist>",
         Value(ValueMap{{"when", "2024-03-05T10:00:00Z"}, {"bytes", "aGVsbG8="}})},
        {"whitespace kept in strings, trimmed in numbers",
         "<plist><dict><key>s</key><string>  two  words </string><key>i</key><integer> 42 </integer>"
         "<key>r</key><real> -1.5e2 </real></dict></plist>",
         Value(ValueMap{{"s", "  two  words "}, {"i", 42}, {"r", -150.0}})},
        {"duplicate key: the last wins", "<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>",
         Value(ValueMap{{"a", 2}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Value(FileUtils::getValueMapFromString(c.xml)), c.expected);
    }
}

TEST(PlistText, MalformedListsGiveEmptyResultsAndAWarning) {
    // 5000 open arrays must stop at a depth limit before recursion can use up the stack.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key></dict></plist>",                        // key without value
        "<plist><dict><key>a</key><integer>1</integer>",                   // cut short
        "<plist><dict><string>x</string></dict></plist>",                  // value without key
        "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",  // bad number
        "<plist><dict><key>a</key><real>fast</real></dict></plist>",
        "<plist><dict><key>a</key><blob>1</blob></dict></plist>",          // unknown element
        "<plist><dict><key>a</key><string>&bogus;</string></dict></plist>",
        "<plist><dict><key>a</key><string>&#0;</string></dict></plist>",
        "<plist><dict></array></plist>",
        "<plist><dict/></plist> trailing",
        "<plist><array><integer>1</integer></array></plist>",  // an array where a dict is wanted
        "\xff\xfe\x00<\x00d",
    };
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        // A new capture for each case, so a warning from an earlier one cannot satisfy the check.
        zvtest::LogCapture log;
        EXPECT_TRUE(FileUtils::getValueMapFromString(xml).empty());
        EXPECT_FALSE(log.lines().empty());
    }
    zvtest::LogCapture log;
    EXPECT_TRUE(FileUtils::getValueVectorFromString(deep).empty());
    // The text is also cut short, so only the message proves that the depth limit ended the parse.
    EXPECT_TRUE(log.contains("nested too deeply"));
}

TEST_F(Plist, MissingOrMalformedFileGivesAnEmptyMap) {
    zvtest::LogCapture log;
    EXPECT_TRUE(files.getValueMapFromFile("absent.plist").empty());
    EXPECT_TRUE(log.contains("absent.plist"));
    // The file ends inside a key, so it can be opened but not parsed.
    zvtest::writeFile(dir.file("bad.plist"), "<plist><dict><key>x");
    EXPECT_TRUE(files.getValueMapFromFile("bad.plist").empty());
    EXPECT_TRUE(log.contains("malformed"));
}

TEST(PlistText, WriterEscapesAndSkipsNulls) {
    std::string xml = FileUtils::getStringFromValueMap(
        ValueMap{{"a<b", Value("x&y")}, {"gone", Value()}, {"r", Value(3.0)}});
    EXPECT_NE(xml.find("<key>a&lt;b</key>"), std::string::npos);
    EXPECT_NE(xml.find("<string>x&amp;y</string>"), std::string::npos);
    EXPECT_NE(xml.find("<real>3.0</real>"), std::string::npos);
    // The key has to go along with its null value, because a key without a value makes the whole
    // list malformed on reading.
    EXPECT_EQ(xml.find("gone"), std::string::npos);
}

}  // namespace

namespace {

// Every cut and every single-byte change of a real list parses without harm:
// either the whole list comes back or a map with fewer entries, never a crash.
TEST(PlistText, CutOrDamagedAnywhereNeverCrashes) {
    const std::string xml = FileUtils::getStringFromValueMap(sample());
    // Takes the warnings that the damaged texts raise; nothing checks them.
    zvtest::LogCapture quiet;
    for (size_t cut = 0; cut < xml.size(); ++cut) {
        ValueMap m = FileUtils::getValueMapFromString(xml.substr(0, cut));
        // The closing tags come last, so any real cut loses the document.
        if (cut + 1 < xml.size()) {
            // The cut that loses just the last byte is left out, since that byte may be a newline
            // after the final tag.
            EXPECT_TRUE(m.empty()) << cut;
        }
    }
    // Four characters with a meaning in XML, a zero byte, and a letter that can spoil a tag name
    // or merely change a value.
    const char replacements[] = {'<', '>', '&', '/', '\0', 'x'};
    for (size_t at = 0; at < xml.size(); ++at) {
        for (char r : replacements) {
            std::string bad = xml;
            bad[at] = r;
            ValueMap m = FileUtils::getValueMapFromString(bad);
            // A changed byte inside a text can still parse, with another key or value, so only the
            // size is checked. Two keys that become equal lower the count, and nothing may raise
            // it above the sample's 12.
            EXPECT_LE(m.size(), sample().size());
        }
    }
}

}  // namespace
