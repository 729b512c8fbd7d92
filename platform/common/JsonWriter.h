#pragma once
// A small streaming JSON writer for the automation dump. Output is compact (no
// spaces), keys appear in the order they are written, and numbers are printed
// the same way on every run so identical states give byte-identical text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // Inside an object: the next value belongs to this key.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(bool flag);
    JsonWriter& value(int number) { return value(static_cast<int64_t>(number)); }
    JsonWriter& value(int64_t number);
    JsonWriter& value(double number);
    JsonWriter& value(float number) { return value(static_cast<double>(number)); }
    JsonWriter& null();
    // Inserts text that is already valid JSON.
    JsonWriter& raw(std::string_view json);

    const std::string& str() const { return out_; }
    std::string take() { return std::move(out_); }

    // Six significant digits, no trailing zeros, "-0" printed as "0", never a
    // locale's decimal comma; NaN and infinities become null.
    static std::string formatNumber(double number);
    static void appendEscaped(std::string& out, std::string_view text);

private:
    void separate();

    std::string out_;
    // One entry per open container: true once it holds an element.
    std::vector<bool> hasElement_;
    bool afterKey_ = false;
};

}  // namespace zv
