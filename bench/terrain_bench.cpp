// Height and biome maps: each at 1024 and 4096, on one worker and on all, on
// the scalar noise path and on the best one this processor has. Compare the
// rows of one run: the scalar rows are the per-core baseline, the one-worker
// rows against the all-worker rows give the scaling.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generator_setup.h"
#include "kiln_native.h"

namespace {

using namespace bench_world;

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
