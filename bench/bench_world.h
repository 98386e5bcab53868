// The one world every generator benchmark builds.
#pragma once

#include <cstdint>

#include "kiln_native.h"

namespace bench_world {

inline constexpr uint32_t kSeed = 12345u;
inline constexpr Vector3 kPosition{0.0f, -500.0f, 0.0f};
inline constexpr Vector3 kSize{4000.0f, 1000.0f, 4000.0f};
inline constexpr float kBandAngle = 30.0f;
inline constexpr float kClimateAngle = 120.0f;

}  // namespace bench_world
