/*
 * Defines the one shared copy of the four-corner hash table, aligned to 64 bytes.
 */
#include "noise/cell_hash.h"

namespace noise {

alignas(64) const std::array<std::uint16_t, kCellHashSize> kCellHash = make_cell_hash();

}  // namespace noise
