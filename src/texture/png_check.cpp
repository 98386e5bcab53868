// PNG files whose compressed data would inflate without end. The decoder we
// build against reads a deflate stream that ends early as zero bits, and
// under some code tables zero bits decode as copies for ever, growing its
// output until memory runs out. Its blocks grow by doubling, so a limit of
// twice what the header's rows (with the decoder's slack) and the file's data
// chunks need admits every file that inflates to its rows and stops those
// that do not, without inflating twice.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

#include "texture/byte_reader.h"
#include "texture/picture_checks.h"

namespace texture {
namespace {

constexpr uint32_t chunk_type(const char (&name)[5]) {
    return static_cast<uint32_t>(name[0]) << 24 | static_cast<uint32_t>(name[1]) << 16 |
           static_cast<uint32_t>(name[2]) << 8 | static_cast<uint32_t>(name[3]);
}
constexpr uint32_t kHeaderChunk = chunk_type("IHDR");
constexpr uint32_t kDataChunk = chunk_type("IDAT");
constexpr uint32_t kEndChunk = chunk_type("IEND");
constexpr size_t kSignatureBytes = 8;
constexpr uint32_t kChunkCrcBytes = 4;
// The decoder's first block for the gathered data chunks.
constexpr uint64_t kFirstChunkBlock = 4096;

// Adam7 passes: first column and row, then the steps between them.
struct Pass {
    uint64_t x0, y0, dx, dy;
};
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Samples per pixel of each colour type (0 grey, 2 RGB, 3 palette, 4 grey and
// alpha, 6 RGBA); 0 for others.
uint64_t samples_per_pixel(uint32_t colour_type) {
    switch (colour_type) {
        case 0:
        case 3:
            return 1;
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 0;
    }
}

// Filtered rows: one filter byte, then the row's packed samples.
uint64_t filtered_bytes(uint64_t w, uint64_t h, uint64_t bits_per_pixel) {
    if (w == 0 || h == 0) return 0;
    return h * (1 + (w * bits_per_pixel + 7) / 8);
}

}  // namespace

std::optional<size_t> png_growth_limit(std::span<const uint8_t> file) {
    ByteReader in(file, kSignatureBytes);
    uint64_t width = 0, height = 0, bits_per_pixel = 0;
    bool interlaced = false, have_header = false;
    uint64_t compressed = 0;
    for (;;) {
        const uint32_t length = in.u32be();
        const uint32_t type = in.u32be();
        if (!in.ok() || length > in.remaining()) return std::nullopt;  // the decoder fails on it too
        const size_t start = in.pos();
        if (type == kHeaderChunk) {
            width = in.u32be();
            height = in.u32be();
            const uint32_t depth = in.u8();
            bits_per_pixel = depth * samples_per_pixel(in.u8());
            in.u8();  // compression
            in.u8();  // filter
            interlaced = in.u8() != 0;
            have_header = true;
        } else if (type == kDataChunk) {
            compressed += length;
        } else if (type == kEndChunk) {
            break;
        }
        in.seek(start);
        if (!in.skip(uint64_t{length} + kChunkCrcBytes)) return std::nullopt;
    }
    if (!have_header || bits_per_pixel == 0 || compressed == 0) return std::nullopt;

    uint64_t raw = 0;
    if (interlaced) {
        for (const Pass& p : kAdam7) {
            const uint64_t w = width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
            const uint64_t h = height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
            raw += filtered_bytes(w, h, bits_per_pixel);
        }
    } else {
        raw = filtered_bytes(width, height, bits_per_pixel);
    }
    // Room for a little more than the picture, as the decoder ignores data
    // past its end; anything beyond that is no picture this header announces.
    const uint64_t rows = raw + raw / 8 + 65536;
    if (rows > static_cast<uint64_t>(INT_MAX) || compressed > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
    // A doubling block stops below twice what it has to hold; the gathered
    // chunks start at 4 KiB at least.
    return static_cast<size_t>(2 * std::max(rows, std::max(compressed, kFirstChunkBlock)));
}

}  // namespace texture
