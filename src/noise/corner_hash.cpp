/*
 * Defines the one shared copy of the single-corner hash table, aligned to 64 bytes.
 */
#include "noise/corner_hash.h"

namespace noise {

alignas(64) const std::array<std::uint8_t, kCornerHashSize> kCornerHash = make_corner_hash();

}  // namespace noise
