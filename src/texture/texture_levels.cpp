/*
 * Sizes a mip chain: the level count comes from the two sides, and each level's stored sides give
 * the blocks that are summed.
 */
#include "texture/texture_levels.h"

#include <algorithm>
#include <bit>

namespace texture {

int power_of_two_at_least(int side) {
    // The max comes before the cast, which would turn a negative side huge.
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(side, 1))));
}

int level_count(int width, int height) {
    // Trailing zeros equal log2 only for powers of two: 256x64 gives max(8, 6) + 1 = 9 levels.
    const int log2_width = std::countr_zero(static_cast<unsigned>(width));
    const int log2_height = std::countr_zero(static_cast<unsigned>(height));
    return std::max(log2_width, log2_height) + 1;
}

int level_side(int side, int level) {
    return level == 0 ? side : std::max(kBlockSide, side >> level);
}

int64_t level_bytes(int w, int h, int block_bytes) {
    const int64_t blocks_across = (w + kBlockSide - 1) / kBlockSide;
    const int64_t blocks_down = (h + kBlockSide - 1) / kBlockSide;
    return blocks_across * blocks_down * block_bytes;
}

int64_t texture_bytes(int width, int height, int block_bytes) {
    int64_t total = 0;
    const int levels = level_count(width, height);
    // An 8x8 chain of 8-byte blocks takes 32 + 8 + 8 + 8 = 56 bytes.
    for (int level = 0; level < levels; ++level)
        total += level_bytes(level_side(width, level), level_side(height, level), block_bytes);
    return total;
}

}  // namespace texture
