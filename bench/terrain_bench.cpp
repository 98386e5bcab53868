// Height and biome maps: each at 1024 and 4096, on one worker and on all, on
// the scalar noise path and on the best one this processor has. Compare the
// rows of one run: the scalar rows are the per-core baseline, the one-worker
// rows against the all-worker rows give the scaling.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "kiln_native.h"
#include "noise/simd_level.h"
#include "threading/worker_count.h"

namespace {

constexpr uint32_t kSeed = 1337u;
const Vector3 kPosition{0.0f, -500.0f, 0.0f};
const Vector3 kSize{4000.0f, 1000.0f, 4000.0f};
constexpr float kBandAngle = 30.0f;
constexpr float kClimateAngle = 120.0f;

// Arguments of every benchmark here: resolution, workers (0: one per
// hardware thread), noise path (0: scalar, 1: best).
struct Setup {
    int res;
    threading::ScopedWorkerCount workers;
    noise::ScopedSimdLevel simd;

    explicit Setup(const benchmark::State& state)
        : res(static_cast<int>(state.range(0))), workers(static_cast<unsigned>(state.range(1))),
          simd(state.range(2) == 0 ? noise::SimdLevel::Scalar : noise::SimdLevel::Avx512) {}
};

void finish(benchmark::State& state, int res) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * res * res);
    state.SetLabel(noise::simd_level_name(noise::simd_level()));
}

void BM_GenerateHeight(benchmark::State& state) {
    const Setup s(state);
    std::vector<int16_t> height(static_cast<size_t>(s.res) * s.res);
    for (auto _ : state) {
        generate_height(height.data(), s.res, kSeed, kPosition, kSize, kBandAngle, kClimateAngle);
        benchmark::ClobberMemory();
    }
    finish(state, s.res);
}

void BM_GenerateBiome(benchmark::State& state) {
    const Setup s(state);
    std::vector<int16_t> height(static_cast<size_t>(s.res) * s.res);
    generate_height(height.data(), s.res, kSeed, kPosition, kSize, kBandAngle, kClimateAngle);
    std::vector<uint8_t> biome(4 * static_cast<size_t>(s.res) * s.res);
    for (auto _ : state) {
        generate_biome(biome.data(), s.res, kSeed, kPosition, kSize, height.data(), s.res, kBandAngle,
                       kClimateAngle);
        benchmark::ClobberMemory();
    }
    finish(state, s.res);
}

// One worker at 4096 takes seconds per map: one iteration is enough there.
void generator_args(benchmark::internal::Benchmark* b) {
    b->ArgNames({"res", "workers", "simd"})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

}  // namespace

BENCHMARK(BM_GenerateHeight)->Apply(generator_args)->Args({1024, 1, 0})->Args({1024, 1, 1})->Args({1024, 0, 0})->Args({1024, 0, 1});
BENCHMARK(BM_GenerateHeight)->Apply(generator_args)->Iterations(1)->Args({4096, 1, 0})->Args({4096, 1, 1});
BENCHMARK(BM_GenerateHeight)->Apply(generator_args)->Args({4096, 0, 0})->Args({4096, 0, 1});
BENCHMARK(BM_GenerateBiome)->Apply(generator_args)->Args({1024, 1, 0})->Args({1024, 1, 1})->Args({1024, 0, 0})->Args({1024, 0, 1});
BENCHMARK(BM_GenerateBiome)->Apply(generator_args)->Iterations(1)->Args({4096, 1, 0})->Args({4096, 1, 1});
BENCHMARK(BM_GenerateBiome)->Apply(generator_args)->Args({4096, 0, 0})->Args({4096, 0, 1});
