#ifndef KILN_NOISE_CORNER_HASH_H
#define KILN_NOISE_CORNER_HASH_H

// The 2-D corner hash P[(P[ci & 255] + cj) & 255] & 7 depends only on the low
// 8 bits of ci and cj, so the two chained lookups fold into one 256x256 table
// read at (ci & 255) << 8 | (cj & 255). The vector kernels use it; the scalar
// noise keeps the two lookups of its definition.

#include <array>
#include <cstdint>

#include "noise/simplex_tables.h"

namespace noise {

// Four bytes of padding let a 32-bit gather read the last entry.
inline constexpr std::size_t kCornerHashSize = 256 * 256 + 4;

constexpr std::array<std::uint8_t, kCornerHashSize> make_corner_hash() {
    std::array<std::uint8_t, kCornerHashSize> table{};
    for (int ci = 0; ci < 256; ++ci) {
        for (int cj = 0; cj < 256; ++cj) {
            table[std::size_t(ci) << 8 | std::size_t(cj)] =
                static_cast<std::uint8_t>(kPermutation[(kPermutation[ci] + cj) & 255] & 7);
        }
    }
    return table;
}

// Defined in corner_hash.cpp (GCC builds it at compile time; clang's constant
// evaluator gives up on 65536 entries and fills it as the library loads).
extern const std::array<std::uint8_t, kCornerHashSize> kCornerHash;

}  // namespace noise

#endif  // KILN_NOISE_CORNER_HASH_H
