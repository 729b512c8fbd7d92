// Property lists in XML: a small reader that accepts what Apple's tools and
// Python's plistlib write, and a writer in the same layout.

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace zv {

namespace {

// Deep enough for any real list, shallow enough that hostile nesting cannot
// exhaust the stack.
constexpr int kMaxDepth = 200;

// A recursive-descent reader over one string: read() steps over the prolog, then readValue() turns
// each element into a Value and calls readDict() and readArray(), which call it back for their
// children. The methods share one cursor, pos_, which moves forward only, so each one starts
// exactly where the last stopped. A failure is recorded once by fail() and travels up as nullopt
// or false with the cursor left in place, which lets line() tell where reading stopped. The reader
// keeps a view of the text, so the string must outlive it, and one reader serves one read().
class PlistReader {
public:
    explicit PlistReader(std::string_view text) : s_(text) {}

    // The root value; nullopt (with error() set) when the text is not a plist.
    std::optional<Value> read() {
        // The declaration and DOCTYPE are optional, and so is the <plist> wrapper: a bare <dict>
        // or <array> root is read as well. Only a wrapped root must be followed by </plist>.
        skipMisc();
        bool wrapped = false;
        if (startsWith("<plist")) {
            Tag tag;
            if (!readTag(tag)) return std::nullopt;
            if (tag.selfClosing) return fail("empty <plist>");
            wrapped = true;
        }
        skipMisc();
        std::optional<Value> root = readValue(0);
        if (!root) return std::nullopt;
        skipMisc();
        if (wrapped) {
            if (!consume("</plist>")) return fail("expected </plist>");
            skipMisc();
        }
        // A second root element, or stray text after the first, makes the whole list malformed
        // rather than being ignored.
        if (pos_ != s_.size()) return fail("unexpected text after the root element");
        return root;
    }

    const std::string& error() const { return error_; }
    // Counted from the start on each call, which is fine for the one warning that needs it. With
    // two newlines before the cursor the answer is 3.
    int line() const {
        int n = 1;
        for (size_t i = 0; i < pos_ && i < s_.size(); ++i) n += s_[i] == '\n';
        return n;
    }

private:
    struct Tag {
        std::string name;
        bool closing = false;
        bool selfClosing = false;
    };

    // Keeps the first message only, since that one is nearest the cause. The nullopt it returns
    // converts to any optional result; methods that return bool write "fail(...), false", where
    // the comma drops the nullopt and yields false.
    std::nullopt_t fail(const std::string& what) {
        if (error_.empty()) error_ = what;
        return std::nullopt;
    }

    // Needs pos_ <= s_.size(), because substr throws beyond the end. At the end itself it gives an
    // empty view, so the answer is simply false.
    bool startsWith(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }

    // Moves the cursor only on a match, so callers can try one alternative after another without
    // restoring it.
    bool consume(std::string_view p) {
        if (!startsWith(p)) return false;
        pos_ += p.size();
        return true;
    }

    void skipSpace() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }

    // Spaces, comments, the XML declaration and the DOCTYPE.
    void skipMisc() {
        // Loops because these pieces may follow each other in any order and number, with spaces
        // between; it returns at the first thing that is none of them.
        for (;;) {
            skipSpace();
            if (consume("<!--")) {
                size_t end = s_.find("-->", pos_);
                pos_ = end == std::string_view::npos ? s_.size() : end + 3;
            } else if (startsWith("<?")) {
                size_t end = s_.find("?>", pos_);
                pos_ = end == std::string_view::npos ? s_.size() : end + 2;
            } else if (startsWith("<!DOCTYPE")) {
                // A DOCTYPE may hold an internal subset in brackets.
                int bracket = 0;
                // Only a '>' outside the brackets ends the DOCTYPE. In <!DOCTYPE plist [<!ELEMENT
                // a ANY>]> the first '>' is met with bracket at 1 and passed over, the second at 0
                // and taken.
                while (pos_ < s_.size()) {
                    char c = s_[pos_++];
                    if (c == '[') ++bracket;
                    if (c == ']') --bracket;
                    if (c == '>' && bracket <= 0) break;
                }
            } else {
                return;
            }
        }
    }

    // Reads one opening, closing or self-closing tag and leaves the cursor just after its '>'.
    // Whether that kind of tag fits here is for the caller to decide.
    bool readTag(Tag& tag) {
        if (!consume("<")) return fail("expected an element"), false;
        tag = {};
        if (consume("/")) tag.closing = true;
        size_t start = pos_;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_' ||
                                    s_[pos_] == '-' || s_[pos_] == ':'))
            ++pos_;
        tag.name = std::string(s_.substr(start, pos_ - start));
        if (tag.name.empty()) return fail("an element without a name"), false;
        // Attributes (such as version="1.0") are skipped, quotes respected.
        char quote = 0;
        // While quote is set, only the same quote character matters, so a '>' or "/>" inside an
        // attribute value does not end the tag.
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                ++pos_;
                return true;
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '>') {
                if (tag.closing) return fail("malformed closing tag"), false;
                tag.selfClosing = true;
                pos_ += 2;
                return true;
            } else if (c == '<') {
                // A '<' outside quotes means this tag never got its '>'. Stopping here reports it
                // by name instead of swallowing the next element.
                break;
            }
            ++pos_;
        }
        return fail("unterminated <" + tag.name + ">"), false;
    }

    // Character data up to the closing tag of name, entities decoded.
    std::optional<std::string> readText(const std::string& name) {
        // Comments are dropped and the text around them joined, so "a<!-- x -->b" gives "ab".
        // CDATA is copied as it stands, without decoding entities. Spaces are kept; callers that
        // do not want them trim the result.
        std::string out;
        for (;;) {
            if (pos_ >= s_.size()) return fail("unterminated <" + name + ">");
            char c = s_[pos_];
            if (c == '<') {
                if (consume("<![CDATA[")) {
                    size_t end = s_.find("]]>", pos_);
                    if (end == std::string_view::npos) return fail("unterminated CDATA");
                    out.append(s_.substr(pos_, end - pos_));
                    pos_ = end + 3;
                    continue;
                }
                if (consume("<!--")) {
                    size_t end = s_.find("-->", pos_);
                    if (end == std::string_view::npos) return fail("unterminated comment");
                    pos_ = end + 3;
                    continue;
                }
                // Any other '<' must begin the element's own closing tag, as the elements read
                // through here hold text only. Space before the '>' is allowed, as in "</string
                // >".
                std::string close = "</" + name;
                if (!consume(close)) return fail("<" + name + "> holds an element");
                skipSpace();
                if (!consume(">")) return fail("malformed </" + name + ">");
                return out;
            }
            if (c == '&') {
                if (!readEntity(out)) return std::nullopt;
                continue;
            }
            out += c;
            ++pos_;
        }
    }

    bool readEntity(std::string& out) {
        size_t end = s_.find(';', pos_);
        // pos_ is still on the '&'. The longest valid reference, such as "&#x10FFFF;", has its ';'
        // 9 places on, so the limit of 12 leaves room for little more and stops a bare '&' from
        // pairing with a ';' far down the text.
        if (end == std::string_view::npos || end - pos_ > 12) return fail("bad character reference"), false;
        std::string_view ent = s_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (ent == "lt") out += '<';
        else if (ent == "gt") out += '>';
        else if (ent == "amp") out += '&';
        else if (ent == "quot") out += '"';
        else if (ent == "apos") out += '\'';
        else if (!ent.empty() && ent[0] == '#') {
            uint32_t cp = 0;
            std::string_view digits = ent.substr(1);
            int base = 10;
            if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
                base = 16;
                digits.remove_prefix(1);
            }
            auto res = std::from_chars(digits.data(), digits.data() + digits.size(), cp, base);
            // The number must use up all the digits, so "&#65z;" is refused while "&#65;" and
            // "&#x41;" both give 'A'. Zero, surrogate halves and values above 0x10FFFF are not
            // characters that UTF-8 can carry in a text.
            if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size() || cp == 0 ||
                cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return fail("bad character reference"), false;
            appendUtf8(out, cp);
        } else {
            return fail("unknown entity &" + std::string(ent) + ";"), false;
        }
        return true;
    }

    // The lead byte tells the length and each later byte carries six bits under 0x80. For U+20AC,
    // the three-byte case, the parts are 0x2, 0x02 and 0x2C, giving E2 82 AC. The caller has
    // already checked the range.
    static void appendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    // Narrows the view without copying, so the result is valid only as long as the text it was
    // given.
    static std::string_view trimmed(std::string_view t) {
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
        return t;
    }

    // Reads one whole element, from its opening tag through its closing one. The root has depth 0
    // and each dict or array passes depth + 1 to its children, so a value at depth 200 is read and
    // one at 201 is refused before its tag is looked at.
    std::optional<Value> readValue(int depth) {
        if (depth > kMaxDepth) return fail("nested too deeply");
        Tag tag;
        if (!readTag(tag)) return std::nullopt;
        if (tag.closing) return fail("unexpected </" + tag.name + ">");
        const std::string& n = tag.name;
        if (n == "true" || n == "false") {
            // Both <true/> and <true></true> are accepted, with nothing but space between the
            // tags.
            if (!tag.selfClosing) {
                skipSpace();
                if (!consume("</" + n + ">")) return fail("malformed <" + n + ">");
            }
            return Value(n == "true");
        }
        if (n == "dict") return tag.selfClosing ? std::optional<Value>(Value(ValueMap{})) : readDict(depth);
        if (n == "array") return tag.selfClosing ? std::optional<Value>(Value(ValueVector{})) : readArray(depth);
        if (n == "string" || n == "integer" || n == "real" || n == "date" || n == "data") {
            std::string text;
            if (!tag.selfClosing) {
                auto t = readText(n);
                if (!t) return std::nullopt;
                text = std::move(*t);
            }
            // Strings keep their leading and trailing spaces. A self-closing <string/> gets here
            // with empty text and gives an empty string, whereas an empty <integer/> is refused
            // below.
            if (n == "string" || n == "date") return Value(std::move(text));
            if (n == "data") {
                // The encoded characters stay encoded; only the line breaks and indentation that
                // lists put among them are removed.
                std::string compact;
                for (char c : text)
                    if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
                return Value(std::move(compact));
            }
            std::string_view t = trimmed(text);
            if (n == "integer") {
                int64_t v = 0;
                std::string_view digits = t;
                // from_chars takes a leading '-' but not a '+', and skips no spaces, hence the
                // trimming and this step.
                if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
                auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
                // On overflow from_chars still moves ptr past all the digits, so this clamps only
                // when the whole text is a number: 9223372036854775808 becomes INT64_MAX, while
                // the same digits followed by a letter fall through to the error below.
                if (!digits.empty() && res.ptr == digits.data() + digits.size() &&
                    res.ec == std::errc::result_out_of_range) {
                    ZV_LOG_WARN("plist: integer %.*s out of range, clamped", int(t.size()), t.data());
                    return Value(digits[0] == '-' ? INT64_MIN : INT64_MAX);
                }
                // Partial numbers are refused: "0x10" parses as 0 and stops at the 'x', so ptr is
                // short of the end.
                if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size())
                    return fail("bad <integer> \"" + std::string(t) + "\"");
                return Value(v);
            }
            double d = 0;
            if (!parseLeadingNumber(t, d)) return fail("bad <real> \"" + std::string(t) + "\"");
            return Value(d);
        }
        return fail("unknown element <" + n + ">");
    }

    std::optional<Value> readDict(int depth) {
        ValueMap map;
        for (;;) {
            skipMisc();
            // The end is looked for before each key, so a dict with no entries ends here on the
            // first pass. readDict starts after the opening tag and consumes the closing one
            // itself.
            if (consume("</dict")) {
                skipSpace();
                if (!consume(">")) return fail("malformed </dict>");
                return Value(std::move(map));
            }
            Tag tag;
            if (!readTag(tag)) return std::nullopt;
            if (tag.closing || tag.name != "key") return fail("<dict> holds <" + tag.name + "> where a <key> belongs");
            std::string key;
            if (!tag.selfClosing) {
                auto k = readText("key");
                if (!k) return std::nullopt;
                key = std::move(*k);
            }
            skipMisc();
            // readValue would refuse a closing tag too, but here the message can name the key that
            // lacks its value.
            if (startsWith("</")) return fail("<key>" + key + "</key> has no value");
            auto v = readValue(depth + 1);
            if (!v) return std::nullopt;
            // When a key appears twice the later value replaces the earlier one.
            map[key] = std::move(*v);
        }
    }

    std::optional<Value> readArray(int depth) {
        ValueVector vec;
        for (;;) {
            skipMisc();
            // Must come before readValue, which treats any closing tag as an error. A wrong one,
            // such as </dict>, is left for it to report.
            if (consume("</array")) {
                skipSpace();
                if (!consume(">")) return fail("malformed </array>");
                return Value(std::move(vec));
            }
            auto v = readValue(depth + 1);
            if (!v) return std::nullopt;
            vec.push_back(std::move(*v));
        }
    }

    std::string_view s_;
    // Never beyond s_.size(): each step either matches the text it skips or checks the end first.
    size_t pos_ = 0;
    std::string error_;
};

// Gives a value only when the text is well formed and its root has the wanted type; each other
// outcome is logged here, so callers need only fall back to an empty container.
std::optional<Value> parse(const std::string& xml, Value::Type want) {
    if (xml.empty()) {
        ZV_LOG_WARN("plist: empty property list");
        return std::nullopt;
    }
    PlistReader reader(xml);
    std::optional<Value> root = reader.read();
    if (!root) {
        ZV_LOG_WARN("plist: malformed property list (line %d: %s); using an empty one", reader.line(),
                    reader.error().c_str());
        return std::nullopt;
    }
    if (root->getType() != want) {
        ZV_LOG_WARN("plist: the root is a %s, not a %s; using an empty one", Value::typeName(root->getType()),
                    Value::typeName(want));
        return std::nullopt;
    }
    return root;
}

// Works character by character, so the '&' of an entity just written is not escaped again: "a<b&c"
// becomes "a&lt;b&amp;c". Quotes can stay, because the result is used as element text and not
// inside an attribute.
void escapeInto(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            default: out += c;
        }
    }
}

void writeValue(std::string& out, const Value& v, int depth);

void indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }

// Appends one element with its own indentation and line end, calling itself one level deeper for
// children. Dates and data were read as strings, so they are written back as <string>.
void writeValue(std::string& out, const Value& v, int depth) {
    switch (v.getType()) {
        case Value::Type::Null: return;  // a property list has no null; callers skip it
        case Value::Type::Bool: indent(out, depth); out += v.asBool() ? "<true/>\n" : "<false/>\n"; return;
        case Value::Type::Integer:
            indent(out, depth);
            out += "<integer>" + std::to_string(v.asInt64()) + "</integer>\n";
            return;
        case Value::Type::Float:
        case Value::Type::Double: {
            indent(out, depth);
            double d = v.asDouble();
            // Integral reals keep a ".0" so that every reader sees a real.
            std::string text = v.asString();
            // "3" becomes "3.0", while text with a point or an exponent is left alone. The
            // isfinite test keeps the suffix off infinities and NaN.
            if (std::isfinite(d) && text.find_first_of(".eE") == std::string::npos) text += ".0";
            out += "<real>" + text + "</real>\n";
            return;
        }
        case Value::Type::String:
            indent(out, depth);
            out += "<string>";
            escapeInto(out, v.asString());
            out += "</string>\n";
            return;
        case Value::Type::Vector: {
            indent(out, depth);
            const ValueVector& vec = v.asValueVector();
            if (vec.empty()) {
                out += "<array/>\n";
                return;
            }
            out += "<array>\n";
            // Nulls are left out and leave no gap, so the items after one move up: 1, null, 2 is
            // read back as two items.
            for (const Value& item : vec)
                if (!item.isNull()) writeValue(out, item, depth + 1);
            indent(out, depth);
            out += "</array>\n";
            return;
        }
        case Value::Type::Map: {
            indent(out, depth);
            const ValueMap& map = v.asValueMap();
            if (map.empty()) {
                out += "<dict/>\n";
                return;
            }
            out += "<dict>\n";
            for (const auto& [key, item] : map) {
                // Skipped before the key is written; a key without a value would make the reader
                // refuse the whole list.
                if (item.isNull()) continue;
                indent(out, depth + 1);
                out += "<key>";
                escapeInto(out, key);
                out += "</key>\n";
                writeValue(out, item, depth + 1);
            }
            indent(out, depth);
            out += "</dict>\n";
            return;
        }
    }
}

// The root is written at depth 0, level with the <plist> tag around it. The callers pass a map or
// a vector, so the root is never the null that writeValue leaves out.
std::string document(const Value& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace

// parse has checked the root's type, so asValueMap fits, and the contents can be moved out because
// root dies here. An empty map may mean <dict/> or a refused text; only the logged warning tells
// them apart.
ValueMap FileUtils::getValueMapFromString(const std::string& xml) {
    std::optional<Value> root = parse(xml, Value::Type::Map);
    return root ? std::move(root->asValueMap()) : ValueMap{};
}

// Works as the map version does, but wants an <array> root: a list whose root is a <dict> gives an
// empty vector and a warning.
ValueVector FileUtils::getValueVectorFromString(const std::string& xml) {
    std::optional<Value> root = parse(xml, Value::Type::Vector);
    return root ? std::move(root->asValueVector()) : ValueVector{};
}

std::string FileUtils::getStringFromValueMap(const ValueMap& map) { return document(Value(map)); }

std::string FileUtils::getStringFromValueVector(const ValueVector& vector) { return document(Value(vector)); }

}  // namespace zv
