// A small JSON writer: two-space indentation, keys in the order written,
// numbers in their shortest form that reads back as the same float or double.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
public:
    enum class Layout { indented, one_line };  // one_line: no line breaks but the final one
    explicit JsonWriter(Layout layout = Layout::indented) : indented_(layout == Layout::indented) {}

    JsonWriter& begin_object();
    JsonWriter& end_object();
    JsonWriter& begin_array();
    JsonWriter& end_array();
    // Inside an object: the key of the value (or container) that follows.
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    // The shortest text that reads back as the same number; null if not finite.
    JsonWriter& value(double number);
    JsonWriter& value(float number);
    JsonWriter& value(int64_t number);
    JsonWriter& value(int number) { return value(static_cast<int64_t>(number)); }
    JsonWriter& value(uint32_t number) { return value(static_cast<int64_t>(number)); }
    JsonWriter& value(bool flag);
    // key(name).value(v) in one call.
    template <typename T>
    JsonWriter& field(std::string_view name, T v) {
        return key(name).value(v);
    }

    // The text written so far, ending in a newline once the top level closed.
    const std::string& text() const { return out_; }

private:
    void separate();
    void raw(std::string_view text);
    void new_line();  // and the indentation of the open containers
    const bool indented_;
    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool after_key_ = false;
};
