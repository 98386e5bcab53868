#include "json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

void JsonWriter::separate() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (first_.empty()) return;
    if (!first_.back()) out_ += ',';
    first_.back() = false;
    new_line();
}

void JsonWriter::new_line() {
    if (!indented_) return;
    out_ += '\n';
    out_.append(2 * first_.size(), ' ');
}

void JsonWriter::raw(std::string_view text) {
    separate();
    out_ += text;
}

JsonWriter& JsonWriter::begin_object() {
    raw("{");
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::begin_array() {
    raw("[");
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::end_object() {
    const bool empty = first_.back();
    first_.pop_back();
    if (!empty) new_line();
    out_ += '}';
    if (first_.empty()) out_ += '\n';
    return *this;
}

JsonWriter& JsonWriter::end_array() {
    const bool empty = first_.back();
    first_.pop_back();
    if (!empty) new_line();
    out_ += ']';
    if (first_.empty()) out_ += '\n';
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    value(name);
    out_ += ": ";
    after_key_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    out_ += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out_ += escape;
        } else {
            out_ += c;
        }
    }
    out_ += '"';
    return *this;
}

namespace {

// The shortest text that reads back as `v` (fixed notation unless
// scientific is shorter).
template <typename T>
std::string shortest(T v) {
    if (!std::isfinite(v)) return "null";
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

}  // namespace

JsonWriter& JsonWriter::value(double number) {
    raw(shortest(number));
    return *this;
}

JsonWriter& JsonWriter::value(float number) {
    raw(shortest(number));
    return *this;
}

JsonWriter& JsonWriter::value(int64_t number) {
    raw(std::to_string(number));
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    raw(flag ? "true" : "false");
    return *this;
}
