// Which decoder takes a file, and whether the file holds as much picture as
// its header announces.
#include "texture/picture_checks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "texture/byte_reader.h"

namespace texture {
namespace {

bool starts_with(std::span<const uint8_t> file, const char* signature, size_t at = 0) {
    const size_t n = std::strlen(signature);
    return file.size() >= at + n && std::memcmp(file.data() + at, signature, n) == 0;
}

// Sides beyond any the caller lets through, so that products stay small.
constexpr uint64_t kLargestSide = 1 << 24;

uint64_t ceil_div(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// Bytes of one pixel (or palette index) of a TGA file's bits per pixel.
uint64_t tga_pixel_bytes(uint32_t bits) { return bits == 15 ? 2 : bits / 8; }

// Run-length packets (TGA, PSD) cover at most 128 pixels each.
constexpr uint64_t kPixelsPerPacket = 128;

// An LZW code takes at least 3 bits (GIF's smallest code size is 2, plus one)
// and stands for at most 4096 pixels, the size of the code table.
constexpr uint64_t kLzwMinCodeBits = 3;
constexpr uint64_t kLzwMaxPixelsPerCode = 4096;

struct BmpHeader {
    int64_t data_offset;  // where the pixels start
    uint32_t header_size;
    uint64_t width, height, bits;
};

// False when the header cannot be read or announces sides beyond any the
// caller lets through.
bool read_bmp_header(std::span<const uint8_t> file, BmpHeader& bmp) {
    ByteReader in(file, 10);
    bmp.data_offset = static_cast<int32_t>(in.u32le());
    bmp.header_size = in.u32le();
    if (bmp.header_size == 12) {
        bmp.width = in.u16le();
        bmp.height = in.u16le();
    } else {
        bmp.width = static_cast<uint64_t>(std::abs(static_cast<int64_t>(static_cast<int32_t>(in.u32le()))));
        bmp.height = static_cast<uint64_t>(std::abs(static_cast<int64_t>(static_cast<int32_t>(in.u32le()))));
    }
    in.u16le();  // planes
    bmp.bits = in.u16le();
    return in.ok() && bmp.width <= kLargestSide && bmp.height <= kLargestSide;
}

bool bmp_holds(const BmpHeader& bmp, std::span<const uint8_t> file) {
    // Rows are padded to 4 bytes; the last row's padding may be missing.
    const uint64_t row = ceil_div(bmp.width * bmp.bits, 8);
    const uint64_t padded = (row + 3) & ~uint64_t{3};
    const uint64_t pixels = bmp.height == 0 ? 0 : (bmp.height - 1) * padded + row;
    return pixels <= file.size();
}

// The decoder keeps a palette-indexed picture's palette in an uninitialised
// array of 256 entries and fills only as many as fit before the pixel data
// (counted as it counts them, 24 header bytes for the 12-byte header); an
// index past those would copy stale stack bytes into the picture. Bytes past
// the end of the file read as index 0, as the decoder reads them.
bool bmp_indices_within_palette(const BmpHeader& bmp, std::span<const uint8_t> file) {
    const bool os2 = bmp.header_size == 12;
    if (bmp.bits >= (os2 ? 24u : 16u)) return true;  // no palette
    const int64_t entries = os2 ? (bmp.data_offset - 14 - 24) / 3 : (bmp.data_offset - 14 - bmp.header_size) >> 2;
    // The decoder refuses these itself.
    if (entries <= 0 || entries > 256 || (bmp.bits != 1 && bmp.bits != 4 && bmp.bits != 8)) return true;
    if (entries >= int64_t{1} << bmp.bits) return true;

    const uint64_t row = ceil_div(bmp.width * bmp.bits, 8);
    const uint64_t padded = (row + 3) & ~uint64_t{3};
    const uint64_t per_byte = 8 / bmp.bits;
    const uint32_t mask = (1u << bmp.bits) - 1;
    for (uint64_t y = 0; y < bmp.height; ++y) {
        const uint64_t start = static_cast<uint64_t>(bmp.data_offset) + y * padded;
        if (start >= file.size()) break;  // the rest reads as index 0
        for (uint64_t x = 0; x < bmp.width; ++x) {
            const uint64_t at = start + x / per_byte;
            if (at >= file.size()) break;
            const uint32_t shift = static_cast<uint32_t>((per_byte - 1 - x % per_byte) * bmp.bits);
            if (((file[at] >> shift) & mask) >= static_cast<uint64_t>(entries)) return false;
        }
    }
    return true;
}

bool tga_holds(std::span<const uint8_t> file, uint64_t pixels) {
    ByteReader in(file, 2);
    const uint32_t type = in.u8();
    in.skip(13);
    const uint64_t bytes = tga_pixel_bytes(in.u8());
    if (!in.ok()) return false;
    const bool run_length = type >= 8;
    const uint64_t least = run_length ? ceil_div(pixels, kPixelsPerPacket) * (1 + bytes) : pixels * bytes;
    return least <= file.size();
}

bool psd_holds(std::span<const uint8_t> file, uint64_t pixels, uint64_t height) {
    ByteReader in(file, 12);
    const uint64_t channels = in.u16be();
    in.skip(8);  // rows, columns
    const uint64_t depth = in.u16be();
    in.skip(2);                                  // colour mode
    for (int section = 0; section < 3; ++section) in.skip(in.u32be());  // mode data, resources, layers
    const uint32_t compression = in.u16be();
    if (!in.ok() || channels == 0) return false;
    // The decoder reads the first four channels.
    const uint64_t read = std::min<uint64_t>(channels, 4);
    const uint64_t least = compression == 0
                               ? read * pixels * (depth / 8)
                               : height * channels * 2 + read * 2 * ceil_div(pixels, kPixelsPerPacket);
    return least <= in.remaining();
}

bool pnm_holds(std::span<const uint8_t> file, uint64_t pixels) {
    const uint64_t channels = file[1] == '5' ? 1 : 3;
    return pixels * channels <= file.size();
}

// The LZW data of the first frame, which is what the decoder returns.
bool gif_holds(std::span<const uint8_t> file) {
    ByteReader in(file, 10);
    const uint32_t flags = in.u8();
    in.skip(2);  // background, aspect
    if (flags & 0x80) in.skip(3u * (2u << (flags & 7)));
    while (in.ok()) {
        const uint8_t tag = in.u8();
        if (tag == 0x2C) {
            in.skip(4);  // frame position
            const uint64_t w = in.u16le();
            const uint64_t h = in.u16le();
            const uint32_t local = in.u8();
            if (local & 0x80) in.skip(3u * (2u << (local & 7)));
            in.u8();  // code size
            uint64_t data = 0;
            // A frame cut short is the decoder's to read as zeros; only what
            // the file holds counts.
            for (uint32_t n = in.u8(); n != 0 && in.ok(); n = in.u8()) {
                const uint64_t held = std::min<uint64_t>(n, in.remaining());
                data += held;
                in.skip(held);
            }
            const uint64_t codes = ceil_div(w * h, kLzwMaxPixelsPerCode);
            return codes * kLzwMinCodeBits <= data * 8;
        }
        if (tag != 0x21) return false;  // the trailer or junk: no frame
        // Extensions as the decoder skips them: a graphic control block of
        // another length than 4 is skipped by that length alone.
        const uint8_t label = in.u8();
        if (label == 0xF9) {
            const uint32_t n = in.u8();
            if (n != 4) {
                in.skip(n);
                continue;
            }
            in.skip(4);
        }
        for (uint32_t n = in.u8(); n != 0 && in.ok(); n = in.u8()) in.skip(n);
    }
    return false;
}

}  // namespace

PictureFormat picture_format(std::span<const uint8_t> file) {
    if (starts_with(file, "\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
    if (starts_with(file, "BM") && file.size() >= 18) {
        ByteReader in(file, 14);
        const uint32_t header = in.u32le();
        if (header == 12 || header == 40 || header == 56 || header == 108 || header == 124) return PictureFormat::Bmp;
    }
    if (starts_with(file, "GIF87a") || starts_with(file, "GIF89a")) return PictureFormat::Gif;
    if (starts_with(file, "8BPS")) return PictureFormat::Psd;
    if (starts_with(file, "\x53\x80\xF6\x34") && starts_with(file, "PICT", 88)) return PictureFormat::Pic;
    // The JPEG decoder skips fill bytes before the start-of-image marker.
    size_t at = 0;
    while (at < file.size() && file[at] == 0xFF) ++at;
    if (at > 0 && at < file.size() && file[at] == 0xD8) return PictureFormat::Jpeg;
    if (starts_with(file, "P5") || starts_with(file, "P6")) return PictureFormat::Pnm;
    if (starts_with(file, "#?RADIANCE\n") || starts_with(file, "#?RGBE\n")) return PictureFormat::Hdr;
    return PictureFormat::Tga;
}

bool holds_announced_picture(PictureFormat format, std::span<const uint8_t> file, int width, int height) {
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    switch (format) {
        case PictureFormat::Bmp: {
            BmpHeader bmp;
            return read_bmp_header(file, bmp) && bmp_holds(bmp, file) && bmp_indices_within_palette(bmp, file);
        }
        case PictureFormat::Tga:
            return tga_holds(file, pixels);
        case PictureFormat::Psd:
            return psd_holds(file, pixels, static_cast<uint64_t>(height));
        case PictureFormat::Pnm:
            return pnm_holds(file, pixels);
        case PictureFormat::Gif:
            return gif_holds(file);
        case PictureFormat::Png:  // its decode's growth limit bounds the data
        case PictureFormat::Jpeg:
        case PictureFormat::Hdr:  // their structure checks bound the data
        case PictureFormat::Pic:  // the decoder refuses data that ends early
            return true;
    }
    return true;
}

}  // namespace texture
