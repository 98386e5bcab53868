// What the generator benchmarks share: one world's parameters and the
// arguments every generator benchmark takes (resolution, workers with 0 for one
// per hardware thread, noise path with 0 for scalar and 1 for the best).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "kiln_native.h"
#include "noise/simd_level.h"
#include "threading/worker_count.h"

namespace bench_world {

inline constexpr uint32_t kSeed = 12345u;
inline constexpr Vector3 kPosition{0.0f, -500.0f, 0.0f};
inline constexpr Vector3 kSize{4000.0f, 1000.0f, 4000.0f};
inline constexpr float kBandAngle = 30.0f;
inline constexpr float kClimateAngle = 120.0f;

struct Setup {
    int res;
    threading::ScopedWorkerCount workers;
    noise::ScopedSimdLevel simd;

    explicit Setup(const benchmark::State& state)
        : res(static_cast<int>(state.range(0))), workers(static_cast<unsigned>(state.range(1))),
          simd(state.range(2) == 0 ? noise::SimdLevel::Scalar : noise::SimdLevel::Avx512) {}
};

// Texels per second, and the noise path the rows ran on.
inline void finish(benchmark::State& state, int res) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * res * res);
    state.SetLabel(noise::simd_level_name(noise::simd_level()));
}

}  // namespace bench_world
