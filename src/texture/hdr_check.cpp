// Radiance HDR files walked scanline by scanline the way the decoder reads
// them, without decoding a pixel.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "texture/byte_reader.h"
#include "texture/picture_checks.h"

namespace texture {
namespace {

// The decoder's header lines hold at most this many bytes (its buffer less
// the terminator); the rest of a longer line is skipped.
constexpr size_t kHeaderLineBytes = 1023;
// Widths outside [8, 32768) are stored flat, 4 bytes a pixel.
constexpr int64_t kMinRunLengthWidth = 8;
constexpr int64_t kMaxRunLengthWidth = 32768;
constexpr int kRgbeBytes = 4;
// The decoder refuses sides above 2^24 itself.
constexpr int64_t kDecoderMaxSide = 1 << 24;
constexpr uint8_t kRunFlag = 128;

// One header line as the decoder reads it: up to a newline, which is consumed;
// a last byte that ends the file is not part of the line.
std::string header_line(ByteReader& in) {
    std::string line;
    if (in.at_end()) return line;
    char c = static_cast<char>(in.u8());
    while (!in.at_end() && c != '\n') {
        line.push_back(c);
        if (line.size() == kHeaderLineBytes) {
            while (!in.at_end() && in.u8() != '\n') {
            }
            break;
        }
        c = static_cast<char>(in.u8());
    }
    return line;
}

}  // namespace

bool hdr_is_sound(std::span<const uint8_t> file) {
    ByteReader in(file);
    const std::string magic = header_line(in);
    if (magic != "#?RADIANCE" && magic != "#?RGBE") return false;
    while (!header_line(in).empty()) {
    }
    const std::string resolution = header_line(in);
    if (resolution.compare(0, 3, "-Y ") != 0) return false;
    char* rest = nullptr;
    const int64_t height = std::strtol(resolution.c_str() + 3, &rest, 10);
    while (*rest == ' ') ++rest;
    if (std::strncmp(rest, "+X ", 3) != 0) return false;
    const int64_t width = std::strtol(rest + 3, nullptr, 10);
    if (width < 1 || height < 1 || width > kDecoderMaxSide || height > kDecoderMaxSide) return false;

    const uint64_t flat_bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * kRgbeBytes;
    if (width < kMinRunLengthWidth || width >= kMaxRunLengthWidth) return flat_bytes <= in.remaining();

    for (int64_t row = 0; row < height; ++row) {
        const uint8_t c1 = in.u8();
        const uint8_t c2 = in.u8();
        const uint8_t length_high = in.u8();
        if (!in.ok()) return false;
        if (c1 != 2 || c2 != 2 || (length_high & 0x80)) {
            // Not run-length coded: the decoder reads the whole picture flat
            // from here, these four bytes being its first pixel.
            return in.skip(1) && flat_bytes - kRgbeBytes <= in.remaining();
        }
        const int64_t length = static_cast<int64_t>(length_high) << 8 | in.u8();
        if (!in.ok() || length != width) return false;
        for (int channel = 0; channel < kRgbeBytes; ++channel) {
            int64_t filled = 0;
            while (filled < width) {
                uint8_t count = in.u8();
                if (!in.ok()) return false;
                if (count > kRunFlag) {
                    count = static_cast<uint8_t>(count - kRunFlag);
                    if (!in.skip(1)) return false;
                } else if (count == 0 || !in.skip(count)) {
                    return false;
                }
                if (count > width - filled) return false;
                filled += count;
            }
        }
    }
    return true;
}

}  // namespace texture
