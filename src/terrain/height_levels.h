// The normalised heights that every terrain map is built around.
#pragma once

#include <bit>

namespace terrain {

// Normalised height 0.5 is the water line: below it is sea or lake.
inline constexpr float kWaterLine = 0.5f;
// Above 0.525 (0.52499998 in single precision) the climate value rises with
// altitude, in the biome map and in the topology's climate value alike.
inline constexpr float kAltitudeStart = 0.525f;
static_assert(std::bit_cast<unsigned>(kAltitudeStart) == 0x3F066666u);
// Where the band gradient pulls the climate value: the single-precision
// 1 - 0.525.
inline constexpr float kClimateTarget = 1.0f - kAltitudeStart;
static_assert(std::bit_cast<unsigned>(kClimateTarget) == 0x3EF33334u);

}  // namespace terrain
