#include "noise/simd_level.h"

namespace noise {
namespace {

// Placeholder until the vector kernels land: only the scalar path exists.
SimdLevel active = SimdLevel::Scalar;

}  // namespace

SimdLevel simd_level() { return active; }

std::vector<SimdLevel> supported_simd_levels() { return {SimdLevel::Scalar}; }

const char* simd_level_name(SimdLevel level) {
    switch (level) {
        case SimdLevel::Scalar: return "scalar";
        case SimdLevel::Sse2: return "sse2";
        case SimdLevel::Avx2: return "avx2";
        case SimdLevel::Avx512: return "avx512";
    }
    return "scalar";
}

ScopedSimdLevel::ScopedSimdLevel(SimdLevel cap) : previous_(active) { active = cap < active ? cap : active; }

ScopedSimdLevel::~ScopedSimdLevel() { active = previous_; }

}  // namespace noise
