/*
 * Settles the instruction set level as the lowest of three: what the processor runs, what
 * KILN_SIMD names, and a process-wide cap that ScopedSimdLevel lowers and puts back. The first two
 * are worked out on first use and kept in function-local statics, so changing the variable later
 * has no effect, while the cap is read afresh on each call. Every std::min here relies on
 * SimdLevel declaring its levels from lowest to highest.
 */
#include "noise/simd_level.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace noise {
namespace {

// __builtin_cpu_supports also checks that the operating system saves the
// AVX and AVX-512 register state (XGETBV), not only the CPUID bits.
SimdLevel best_supported_level() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return SimdLevel::Avx512;
    if (__builtin_cpu_supports("avx2")) return SimdLevel::Avx2;
    return SimdLevel::Sse2;  // part of x86-64
}

SimdLevel processor_level() {
    static const SimdLevel level = best_supported_level();
    return level;
}

SimdLevel environment_level() {
    static const SimdLevel level = capped_simd_level(std::getenv("KILN_SIMD"), processor_level());
    return level;
}

// Relaxed: worker threads only read it, and ScopedSimdLevel is documented
// not to overlap noise computed elsewhere.
std::atomic<SimdLevel> test_cap{SimdLevel::Avx512};

}  // namespace

SimdLevel simd_level() { return std::min(environment_level(), test_cap.load(std::memory_order_relaxed)); }

bool processor_has_avx512_vl_bw_dq() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
    }();
    return has;
}

std::vector<SimdLevel> supported_simd_levels() {
    std::vector<SimdLevel> levels;
    for (SimdLevel level : {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512}) {
        // Compared with the processor's own level, not simd_level(), so neither KILN_SIMD nor a
        // live cap shortens the list.
        if (level <= processor_level()) levels.push_back(level);
    }
    return levels;
}

const char* simd_level_name(SimdLevel level) {
    switch (level) {
        case SimdLevel::Scalar: return "scalar";
        case SimdLevel::Sse2: return "sse2";
        case SimdLevel::Avx2: return "avx2";
        case SimdLevel::Avx512: return "avx512";
    }
    return "scalar";
}

SimdLevel capped_simd_level(const char* value, SimdLevel best) {
    if (value == nullptr) return best;
    for (SimdLevel level : {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512}) {
        // The match is exact and case-sensitive: where best is Avx2, "sse2" gives Sse2 and
        // "avx512" is held to Avx2.
        if (std::strcmp(value, simd_level_name(level)) == 0) return std::min(level, best);
    }
    return best;
}

ScopedSimdLevel::ScopedSimdLevel(SimdLevel cap) : previous_(test_cap.load(std::memory_order_relaxed)) {
    // A nested cap can only tighten: under Sse2, asking for Avx2 keeps Sse2. Scopes must end in
    // reverse order, as each puts back the cap it found.
    test_cap.store(std::min(cap, previous_), std::memory_order_relaxed);
}

ScopedSimdLevel::~ScopedSimdLevel() { test_cap.store(previous_, std::memory_order_relaxed); }

}  // namespace noise
