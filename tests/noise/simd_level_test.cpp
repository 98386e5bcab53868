#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "noise/simd_level.h"

namespace {

using noise::SimdLevel;

// KILN_SIMD names a cap: a level the processor lacks, an unknown name or no
// variable at all leave the best level the processor has.
TEST(KilnSimd, ValueSelectsTheLevelAtOrBelowIt) {
    struct Case {
        const char* value;
        SimdLevel best;
        SimdLevel expected;
    };
    const Case cases[] = {
        {nullptr, SimdLevel::Avx2, SimdLevel::Avx2},
        {"scalar", SimdLevel::Avx2, SimdLevel::Scalar},
        {"sse2", SimdLevel::Avx2, SimdLevel::Sse2},
        {"avx2", SimdLevel::Avx2, SimdLevel::Avx2},
        {"avx512", SimdLevel::Avx2, SimdLevel::Avx2},
        {"avx512", SimdLevel::Avx512, SimdLevel::Avx512},
        {"avx2", SimdLevel::Sse2, SimdLevel::Sse2},
        {"scalar", SimdLevel::Avx512, SimdLevel::Scalar},
        {"", SimdLevel::Avx2, SimdLevel::Avx2},
        {"AVX2", SimdLevel::Avx512, SimdLevel::Avx512},
        {"sse4", SimdLevel::Avx2, SimdLevel::Avx2},
        {"avx2 ", SimdLevel::Avx512, SimdLevel::Avx512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        EXPECT_EQ(noise::capped_simd_level(c.value, c.best), c.expected);
    }
}

TEST(KilnSimd, SupportedLevelsRunFromScalarUp) {
    const auto levels = noise::supported_simd_levels();
    ASSERT_GE(levels.size(), 2u) << "every x86-64 processor has SSE2";
    for (std::size_t k = 0; k < levels.size(); ++k) EXPECT_EQ(levels[k], SimdLevel(k));
}

// The level in force is the processor's best under the variable's cap (ctest
// also runs this with KILN_SIMD set), and a ScopedSimdLevel caps it further
// for its lifetime only.
TEST(KilnSimd, ProcessLevelFollowsTheVariableAndTheScopedCap) {
    const SimdLevel best = noise::supported_simd_levels().back();
    const SimdLevel start = noise::capped_simd_level(std::getenv("KILN_SIMD"), best);
    EXPECT_EQ(noise::simd_level(), start);
    {
        noise::ScopedSimdLevel cap(SimdLevel::Sse2);
        EXPECT_EQ(noise::simd_level(), std::min(start, SimdLevel::Sse2));
        {
            noise::ScopedSimdLevel inner(SimdLevel::Avx512);
            EXPECT_EQ(noise::simd_level(), std::min(start, SimdLevel::Sse2)) << "a cap never raises the level";
        }
        EXPECT_EQ(noise::simd_level(), std::min(start, SimdLevel::Sse2));
    }
    EXPECT_EQ(noise::simd_level(), start);
}

}  // namespace
