// Arbitrary bytes as an image file: the loader must not overrun, and what it
// returns must be a consistent mipmapped block texture or nothing at all.
#include <stb/stb_image.h>

#include <algorithm>
#include <bit>
#include <climits>

#include "fuzz_file.h"
#include "kiln_native.h"

namespace {

// Bigger pictures only slow the run down: the loader resamples the decoded
// picture once per level, and instrumented resampling is slow.
constexpr long kLargestTexelCount = 1L << 14;
constexpr long kLargestTextureTexelCount = 1L << 16;
constexpr int kUnset = -7;

// The chain's byte count, from the level rules: level 0 in whole 4x4 blocks,
// later levels at least 4 on each side.
long expected_size(int width, int height, int block_bytes) {
    const int levels = std::max(std::countr_zero(unsigned(width)), std::countr_zero(unsigned(height))) + 1;
    long total = 0;
    for (int level = 0; level < levels; ++level) {
        const long w = level == 0 ? width : std::max(4, width >> level);
        const long h = level == 0 ? height : std::max(4, height >> level);
        total += (w + 3) / 4 * ((h + 3) / 4) * block_bytes;
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t length) {
    if (length > INT_MAX) return 0;
    // The decoder's header check accepts fewer files than it decodes, and
    // reports a top-down BMP's height as negative; for the files it does not
    // size, the fuzz build's cap on the decoder's sides bounds the work.
    int w = 0, h = 0, file_channels = 0;
    const bool known = stbi_info_from_memory(bytes, static_cast<int>(length), &w, &h, &file_channels) != 0 &&
                       w > 0 && h > 0;
    if (known && (static_cast<long>(w) * h > kLargestTexelCount ||
                  static_cast<long>(std::bit_ceil(unsigned(w))) * std::bit_ceil(unsigned(h)) >
                      kLargestTextureTexelCount)) {
        return 0;
    }

    const std::string& path = fuzz::scratch_path("image");
    fuzz::write_file(path, bytes, length);
    // The last byte also picks the flags, so every combination gets its turn.
    const uint8_t flags = length > 0 ? bytes[length - 1] : 0;
    uint8_t* data = nullptr;
    int size = kUnset, width = kUnset, height = kUnset, channels = kUnset;
    load_texture_from_file(path.c_str(), &data, &size, &width, &height, &channels, (flags & 1) != 0,
                           (flags & 2) != 0, (flags & 4) != 0);
    if (data == nullptr) {
        fuzz::require(size == kUnset && width == kUnset && height == kUnset && channels == kUnset);
        return 0;
    }
    fuzz::require(width > 0 && height > 0 && std::has_single_bit(unsigned(width)) &&
                  std::has_single_bit(unsigned(height)));
    if (known) fuzz::require(width >= w && width < 2 * w && height >= h && height < 2 * h);
    fuzz::require(channels == 3 || channels == 4);
    fuzz::require(size == expected_size(width, height, channels == 4 ? 16 : 8));
    // Touch every byte so that AddressSanitizer checks the buffer holds `size`.
    volatile uint8_t sink = 0;
    for (int i = 0; i < size; ++i) sink = sink ^ data[i];
    free_texture(&data);
    return 0;
}
