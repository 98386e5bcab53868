#ifndef KILN_NOISE_CELL_HASH_H
#define KILN_NOISE_CELL_HASH_H

// The 2-D corner hash P[(P[ci & 255] + cj) & 255] & 7 depends only on the low
// 8 bits of ci and cj, so the vector kernels read the hashes of all four
// corners of the lattice square at (i, j) from one table entry, at
// (i & 255) << 8 | (j & 255): bits 0-3 hold the hash of (i, j), 4-7 of
// (i, j+1), 8-11 of (i+1, j) and 12-15 of (i+1, j+1). The scalar noise keeps
// the two chained lookups of its definition.

#include <array>
#include <cstddef>
#include <cstdint>

#include "noise/simplex_tables.h"

namespace noise {

// Two entries of padding let a 32-bit gather read the last entry.
inline constexpr std::size_t kCellHashSize = 256 * 256 + 2;

constexpr int corner_hash(int ci, int cj) { return kPermutation[(kPermutation[ci & 255] + cj) & 255] & 7; }

constexpr std::array<std::uint16_t, kCellHashSize> make_cell_hash() {
    std::array<std::uint16_t, kCellHashSize> table{};
    for (int i = 0; i < 256; ++i) {
        for (int j = 0; j < 256; ++j) {
            table[std::size_t(i) << 8 | std::size_t(j)] = static_cast<std::uint16_t>(
                corner_hash(i, j) | corner_hash(i, j + 1) << 4 | corner_hash(i + 1, j) << 8 |
                corner_hash(i + 1, j + 1) << 12);
        }
    }
    return table;
}

// Defined in cell_hash.cpp (GCC builds it at compile time; clang's constant
// evaluator gives up on 65536 entries and fills it as the library loads).
extern const std::array<std::uint16_t, kCellHashSize> kCellHash;

}  // namespace noise

#endif  // KILN_NOISE_CELL_HASH_H
