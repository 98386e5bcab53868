/*
 * Builds JSON text by appending to one string, with a stack of flags, one per open container, that
 * decides where commas, line breaks and indentation go. Keys, values and opening brackets pass
 * through separate() before they are written, and closing brackets pop the stack. Calls must nest
 * properly: an end call needs an open container.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

void JsonWriter::separate() {
    // A value after its key stays on the key's line; the comma and line break already came before
    // the key.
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
    // Pushed only after the brace is written, so that the brace itself is separated as an item of
    // the enclosing container.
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
    // Popped before the line break, so the closing brace is indented like the line that opened it;
    // an empty object stays "{}".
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
    // A key is written as a string value, which gives it the same separator and escaping; the flag
    // is set afterwards so that only the next value skips its separator.
    value(name);
    out_ += ": ";
    after_key_ = true;
    return *this;
}

namespace {

// The length of the well-formed UTF-8 sequence that starts `s`, or 0.
size_t utf8_length(std::string_view s) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // of the second byte: no overlong form, surrogate or past U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    // The size test must come before byte(1), which would otherwise read past the end of a
    // truncated sequence.
    if (n == 0 || s.size() < n || byte(1) < low || byte(1) > high) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    return n;
}

}  // namespace

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    out_ += '"';
    // JSON is UTF-8: a byte that starts no well-formed sequence (text from a
    // file, such as a catalogue's) is written as U+FFFD.
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const size_t n = utf8_length(text.substr(at));
            if (n == 0) {
                out_ += "\xEF\xBF\xBD";
                // Only one byte is skipped, so readable text after a broken lead survives: C3 41
                // becomes U+FFFD and then "A".
                ++at;
            } else {
                out_.append(text.substr(at, n));
                at += n;
            }
            continue;
        }
        ++at;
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
    // to_chars writes no terminator, so the returned end pointer marks the length.
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

}  // namespace

JsonWriter& JsonWriter::value(double number) {
    raw(shortest(number));
    return *this;
}

JsonWriter& JsonWriter::value(float number) {
    // Kept apart from double because widening would lengthen the text: 0.1f is written 0.1, not
    // 0.10000000149011612.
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
