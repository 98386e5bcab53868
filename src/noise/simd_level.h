// Which instruction set the batch noise kernels run on. Every level gives the
// same bits; the cap exists to compare paths (KILN_SIMD) and to test them.
#pragma once

#include <vector>

namespace noise {

enum class SimdLevel { Scalar, Sse2, Avx2, Avx512 };

// The level the kernels use now: the best the processor supports, capped by
// the environment variable KILN_SIMD (read once) or a ScopedSimdLevel.
SimdLevel simd_level();

// Every level this processor can run, from Scalar up.
std::vector<SimdLevel> supported_simd_levels();

const char* simd_level_name(SimdLevel level);

// Test hook: caps the level for its lifetime (process-wide; not for use while
// another thread computes noise).
class ScopedSimdLevel {
public:
    explicit ScopedSimdLevel(SimdLevel cap);
    ~ScopedSimdLevel();
    ScopedSimdLevel(const ScopedSimdLevel&) = delete;
    ScopedSimdLevel& operator=(const ScopedSimdLevel&) = delete;

private:
    SimdLevel previous_;
};

}  // namespace noise
