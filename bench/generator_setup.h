// What the generator benchmarks share besides the world (bench_world.h): the
// arguments every generator benchmark takes (resolution, workers with 0 for one
// per hardware thread, noise path with 0 for scalar and 1 for the best).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_world.h"
#include "kiln_native.h"
#include "noise/simd_level.h"
#include "threading/worker_count.h"

namespace bench_world {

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
