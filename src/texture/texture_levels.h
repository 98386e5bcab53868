// The mipmap chain of a block-compressed texture: stored sides of each level
// and the bytes they take.
#pragma once

#include <cstdint>

namespace texture {

// 4x4 texel blocks: BC1 holds 8 bytes of colour, BC3 8 bytes of alpha then 8
// of colour.
inline constexpr int kBlockSide = 4;
inline constexpr int kBc1BlockBytes = 8;
inline constexpr int kBc3BlockBytes = 16;

// Smallest power of two that is at least side (1 for side <= 1). Sides come
// from the image decoder, which refuses sides above 2^24.
int power_of_two_at_least(int side);

// Levels of a chain whose level 0 has the given power-of-two sides, running
// down to a nominal 1x1: max(log2 width, log2 height) + 1.
int level_count(int width, int height);

// Stored side of a level: level 0 keeps the power-of-two side, every later
// level is max(4, side >> level).
int level_side(int side, int level);

// Bytes of one level of w x h texels: ceil(w/4) * ceil(h/4) blocks, so a
// level-0 side below 4 still gets whole blocks.
int64_t level_bytes(int w, int h, int block_bytes);

// Bytes of the whole chain, level 0 first.
int64_t texture_bytes(int width, int height, int block_bytes);

}  // namespace texture
