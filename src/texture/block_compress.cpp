/*
 * Cuts a picture into 4x4 blocks, gathers each into a small buffer and has stb_dxt encode it
 * straight into the output.
 */
#include "texture/block_compress.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <stb/stb_dxt.h>

#include "texture/texture_levels.h"

namespace texture {

namespace {

constexpr int kTexelBytes = 4;  // R, G, B, A

}  // namespace

uint8_t* compress_picture(const uint8_t* rgba, int w, int h, bool alpha, int mode, uint8_t* dest) {
    const int block_bytes = alpha ? kBc3BlockBytes : kBc1BlockBytes;
    unsigned char block[kBlockSide * kBlockSide * kTexelBytes];
    for (int by = 0; by < h; by += kBlockSide) {
        for (int bx = 0; bx < w; bx += kBlockSide) {
            for (int row = 0; row < kBlockSide; ++row) {
                // Clamping repeats the edge: with w = 5 the second block reads column 4 four
                // times. A picture passed in bands needs whole block rows in all but the last, or
                // this padding would land inside it.
                const int y = std::min(by + row, h - 1);
                for (int col = 0; col < kBlockSide; ++col) {
                    const int x = std::min(bx + col, w - 1);
                    const std::size_t texel = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                              static_cast<std::size_t>(x);
                    std::memcpy(block + (row * kBlockSide + col) * kTexelBytes, rgba + texel * kTexelBytes,
                                kTexelBytes);
                }
            }
            stb_compress_dxt_block(dest, block, alpha ? 1 : 0, mode);
            // The step must match what stb_dxt just wrote, which the same alpha flag decides.
            dest += block_bytes;
        }
    }
    return dest;
}

}  // namespace texture
