/*
 * Builds JSON text by appending to one string, with commas placed automatically. Every value, key
 * and opening bracket first passes through separate(), which decides from the stack of open
 * containers whether a comma is due. Nesting is not checked: the caller has to pair begin with end
 * and write one value after each key. Strings go through appendEscaped and floating-point numbers
 * through formatNumber.
 */
#include "platform/common/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zv {

void JsonWriter::separate() {
    // A value that follows its key takes no comma, since key() already placed one if it was
    // needed. In {"a":1,"b":2} the comma is written by key("b"), not by either value.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasElement_.empty()) {
        if (hasElement_.back()) out_ += ',';
        hasElement_.back() = true;
    }
}

JsonWriter& JsonWriter::beginObject() {
    // Must run before the push, so that the new container is counted as an element of its parent
    // and not of itself.
    separate();
    out_ += '{';
    hasElement_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    if (!hasElement_.empty()) hasElement_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    hasElement_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    if (!hasElement_.empty()) hasElement_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    appendEscaped(out_, name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    appendEscaped(out_, text);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(int64_t number) {
    separate();
    out_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    separate();
    out_ += formatNumber(number);
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::raw(std::string_view json) {
    separate();
    out_ += json;
    return *this;
}

std::string JsonWriter::formatNumber(double number) {
    if (!std::isfinite(number)) return "null";
    if (number == 0.0) return "0";  // also folds -0
    char buffer[64];
    // Six digits hide float noise: 0.1f widened to double prints as 0.1, and 1234567.0 prints as
    // 1.23457e+06. Whole numbers passed as int64_t skip this function and keep all their digits.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number,
                                std::chars_format::general, 6);
    std::string text(buffer, result.ptr);
    if (text == "-0") return "0";
    return text;
}

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 if it is not one.
size_t utf8SequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t codepoint = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms. For C3 A9
    // the lead gives 3, and the loop below makes it (3 << 6) | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; codepoint = lead & 0x1Fu; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; codepoint = lead & 0x0Fu; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; codepoint = lead & 0x07u; }
    else return 0;
    // Checked before the loop so that a sequence cut off by the end of the text is never read past
    // it.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
        codepoint = (codepoint << 6) | (byte(i + k) & 0x3Fu);
    }
    // Rejects overlong forms, surrogates and values beyond Unicode's last code point. E0 80 80,
    // for instance, decodes to 0, which is below 0x800.
    if ((length == 3 && codepoint < 0x800) || (length == 4 && codepoint < 0x10000) ||
        codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

void JsonWriter::appendEscaped(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            // Bytes that are not UTF-8 (a store key written by hand, say) would
            // make the whole dump unreadable: replace them.
            size_t length = utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\\ufffd";
            } else {
                out.append(text.substr(i, length));
                // The loop's own ++i steps over the remaining byte.
                i += length - 1;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (u < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", u);
                    out += esc;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace zv
