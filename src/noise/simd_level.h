// Which instruction set the batch noise kernels run on. Every level gives the
// same bits; the cap exists to compare paths (KILN_SIMD) and to test them.
#pragma once

#include <vector>

namespace noise {

enum class SimdLevel { Scalar, Sse2, Avx2, Avx512 };

// The level the kernels use now: the best the processor supports, capped by
// the environment variable KILN_SIMD (read once) or a ScopedSimdLevel.
SimdLevel simd_level();

// Whether the processor has AVX-512's VL, BW and DQ extensions besides the
// AVX-512F that the Avx512 level needs (every AVX-512 processor since 2017
// does); the generators' row loops use them on that level (simd_variants.h).
bool processor_has_avx512_vl_bw_dq();

// Every level this processor can run, from Scalar up.
std::vector<SimdLevel> supported_simd_levels();

const char* simd_level_name(SimdLevel level);

// The level a KILN_SIMD value selects on a processor whose best level is
// `best`: the named level, or `best` if that is lower; `best` for a null
// (unset) or unknown value. Names are scalar, sse2, avx2 and avx512.
SimdLevel capped_simd_level(const char* value, SimdLevel best);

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
