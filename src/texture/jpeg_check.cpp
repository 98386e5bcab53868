// The JPEG structures the decoder we build against mishandles, found by
// walking the file's segments in the order the decoder reads them.
#include <array>
#include <cstdint>

#include "texture/byte_reader.h"
#include "texture/picture_checks.h"

namespace texture {
namespace {

// Marker codes (the byte after 0xFF).
constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kHuffmanTables = 0xC4;
constexpr uint8_t kBaselineFrame = 0xC0;
constexpr uint8_t kExtendedFrame = 0xC1;
constexpr uint8_t kProgressiveFrame = 0xC2;
constexpr uint8_t kFirstRestart = 0xD0;
constexpr uint8_t kLastRestart = 0xD7;
// A Huffman table holds at most 256 codes; the decoder writes a longer list
// past its arrays.
constexpr int kMaxHuffmanCodes = 256;
constexpr int kCodeLengths = 16;
// Table classes (DC, AC) and slots the decoder has.
constexpr int kTableClasses = 2;
constexpr int kTableSlots = 4;
constexpr int kMaxComponents = 4;
constexpr int kBlockSide = 8;

struct Frame {
    bool found = false;
    bool progressive = false;
    uint32_t width = 0, height = 0;
    uint32_t hmax = 1, vmax = 1;
};

bool is_frame(uint8_t m) { return m == kBaselineFrame || m == kExtendedFrame || m == kProgressiveFrame; }
bool is_restart(uint8_t m) { return m >= kFirstRestart && m <= kLastRestart; }

// The next marker: 0xFF, any fill bytes 0xFF, then the code. Strict: any other
// byte where a marker belongs ends the walk (the decoder fails there too).
bool next_marker(ByteReader& in, uint8_t& marker) {
    if (in.u8() != kMarkerPrefix) return false;
    uint8_t m = in.u8();
    while (m == kMarkerPrefix && in.ok()) m = in.u8();
    marker = m;
    return in.ok();
}

// Before the frame header the decoder scans over padding for a marker.
bool next_marker_after_padding(ByteReader& in, uint8_t& marker) {
    while (in.ok()) {
        uint8_t b = in.u8();
        if (b != kMarkerPrefix) continue;
        while (b == kMarkerPrefix && in.ok()) b = in.u8();
        marker = b;
        return in.ok();
    }
    return false;
}

bool skip_segment(ByteReader& in) {
    const uint32_t length = in.u16be();
    return in.ok() && length >= 2 && in.skip(length - 2);
}

// Every table of the segment must hold at most 256 codes and lie in the file.
bool read_huffman_tables(ByteReader& in, std::array<std::array<bool, kTableSlots>, kTableClasses>& defined) {
    const uint32_t length = in.u16be();
    if (!in.ok() || length < 2) return false;
    int64_t left = static_cast<int64_t>(length) - 2;
    while (left > 0) {
        const uint8_t q = in.u8();
        const int table_class = q >> 4;
        const int slot = q & 15;
        if (table_class >= kTableClasses || slot >= kTableSlots) return false;
        int codes = 0;
        for (int i = 0; i < kCodeLengths; ++i) codes += in.u8();
        if (!in.ok() || codes > kMaxHuffmanCodes) return false;
        if (!in.skip(static_cast<uint64_t>(codes))) return false;
        defined[table_class][slot] = true;
        left -= 1 + kCodeLengths + codes;
    }
    return left == 0;
}

bool read_frame(ByteReader& in, uint8_t marker, Frame& frame) {
    const uint32_t length = in.u16be();
    const size_t end = in.pos() + length - 2;
    in.u8();  // sample precision
    frame.height = in.u16be();
    frame.width = in.u16be();
    const uint32_t components = in.u8();
    if (!in.ok() || length < 8 || components < 1 || components > kMaxComponents) return false;
    for (uint32_t i = 0; i < components; ++i) {
        in.u8();  // id
        const uint32_t hv = in.u8();
        in.u8();  // quantisation table
        const uint32_t h = hv >> 4, v = hv & 15;
        if (h < 1 || h > 4 || v < 1 || v > 4) return false;
        frame.hmax = h > frame.hmax ? h : frame.hmax;
        frame.vmax = v > frame.vmax ? v : frame.vmax;
    }
    if (!in.ok() || in.pos() > end || !in.skip(end - in.pos())) return false;
    frame.found = true;
    frame.progressive = marker == kProgressiveFrame;
    return true;
}

// A scan may only use tables defined before it: the decoder would otherwise
// follow tables it never filled. Sets `dc` for scans that code DC values.
bool read_scan_header(ByteReader& in, const Frame& frame,
                      const std::array<std::array<bool, kTableSlots>, kTableClasses>& defined, bool& dc) {
    const uint32_t length = in.u16be();
    const size_t end = in.pos() + length - 2;
    const uint32_t components = in.u8();
    if (!in.ok() || length < 6 || components < 1 || components > kMaxComponents) return false;
    std::array<uint32_t, kMaxComponents> dc_slot{}, ac_slot{};
    for (uint32_t i = 0; i < components; ++i) {
        in.u8();  // component id
        const uint32_t q = in.u8();
        dc_slot[i] = q >> 4;
        ac_slot[i] = q & 15;
        if (dc_slot[i] >= kTableSlots || ac_slot[i] >= kTableSlots) return false;
    }
    const uint32_t spectral_start = in.u8();
    const uint32_t spectral_end = in.u8();
    const uint32_t approximation = in.u8();
    if (!in.ok() || in.pos() > end || !in.skip(end - in.pos())) return false;
    const bool dc_first = spectral_start == 0 && (approximation >> 4) == 0;
    const bool uses_dc = frame.progressive ? dc_first : true;
    const bool uses_ac = frame.progressive ? spectral_start > 0 : true;
    (void)spectral_end;
    for (uint32_t i = 0; i < components; ++i) {
        if (uses_dc && !defined[0][dc_slot[i]]) return false;
        if (uses_ac && !defined[1][ac_slot[i]]) return false;
    }
    dc = spectral_start == 0;
    return true;
}

// Bytes of entropy-coded data up to the next marker other than a restart;
// the reader is left on that marker's 0xFF. False when the file ends first.
bool skip_entropy_data(ByteReader& in, uint64_t& bytes) {
    const size_t start = in.pos();
    while (in.ok()) {
        const size_t at = in.pos();
        if (in.u8() != kMarkerPrefix) continue;
        uint8_t m = in.u8();
        while (m == kMarkerPrefix && in.ok()) m = in.u8();
        if (!in.ok()) return false;
        if (m == 0 || is_restart(m)) continue;
        bytes = at - start;
        in.seek(at);
        return true;
    }
    return false;
}

uint64_t ceil_div(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

}  // namespace

bool jpeg_is_sound(std::span<const uint8_t> file) {
    ByteReader in(file);
    uint8_t marker = 0;
    if (!next_marker(in, marker) || marker != kStartOfImage) return false;
    std::array<std::array<bool, kTableSlots>, kTableClasses> defined{};
    Frame frame;
    bool coded_dc = false;  // a DC scan long enough for every block
    if (!next_marker(in, marker)) return false;
    for (;;) {
        if (!frame.found) {
            if (is_frame(marker)) {
                if (!read_frame(in, marker, frame)) return false;
            } else if (marker == kHuffmanTables) {
                if (!read_huffman_tables(in, defined)) return false;
            } else if (marker == kStartOfScan || marker == kEndOfImage || marker == kStartOfImage ||
                       is_restart(marker) || marker < 0x02) {
                return false;
            } else if (!skip_segment(in)) {
                return false;
            }
            if (!next_marker_after_padding(in, marker)) return false;
            continue;
        }
        if (marker == kEndOfImage) return coded_dc;
        if (marker == kStartOfScan) {
            bool dc = false;
            if (!read_scan_header(in, frame, defined, dc)) return false;
            uint64_t bytes = 0;
            if (!skip_entropy_data(in, bytes)) return false;
            // Every Huffman code takes at least one bit, and a DC scan codes
            // every block of its components: at least one block per MCU of
            // the largest sampling factors.
            const uint64_t mcus = ceil_div(frame.width, kBlockSide * frame.hmax) *
                                  ceil_div(frame.height, kBlockSide * frame.vmax);
            if (dc && bytes * 8 >= mcus) coded_dc = true;
        } else if (marker == kHuffmanTables) {
            if (!read_huffman_tables(in, defined)) return false;
        } else if (is_frame(marker) || marker == kStartOfImage || is_restart(marker) || marker < 0x02) {
            return false;
        } else if (!skip_segment(in)) {
            return false;
        }
        if (!next_marker(in, marker)) return false;
    }
}

}  // namespace texture
