// Height and biome map throughput, and how the height map scales with workers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "kiln_native.h"
#include "threading/worker_count.h"

namespace {

constexpr uint32_t kSeed = 1337u;
const Vector3 kPosition{0.0f, -500.0f, 0.0f};
const Vector3 kSize{4000.0f, 1000.0f, 4000.0f};
constexpr float kBandAngle = 30.0f;
constexpr float kClimateAngle = 120.0f;

void set_texel_rate(benchmark::State& state, int res) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * res * res);
}

void BM_GenerateHeight(benchmark::State& state) {
    const int res = static_cast<int>(state.range(0));
    std::vector<int16_t> height(static_cast<size_t>(res) * res);
    for (auto _ : state) {
        generate_height(height.data(), res, kSeed, kPosition, kSize, kBandAngle, kClimateAngle);
        benchmark::ClobberMemory();
    }
    set_texel_rate(state, res);
}
BENCHMARK(BM_GenerateHeight)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GenerateBiome(benchmark::State& state) {
    const int res = static_cast<int>(state.range(0));
    std::vector<int16_t> height(static_cast<size_t>(res) * res);
    generate_height(height.data(), res, kSeed, kPosition, kSize, kBandAngle, kClimateAngle);
    std::vector<uint8_t> biome(4 * static_cast<size_t>(res) * res);
    for (auto _ : state) {
        generate_biome(biome.data(), res, kSeed, kPosition, kSize, height.data(), res, kBandAngle, kClimateAngle);
        benchmark::ClobberMemory();
    }
    set_texel_rate(state, res);
}
BENCHMARK(BM_GenerateBiome)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 4096 height map with one worker and with one per hardware thread: the
// ratio of the two real times is the speed-up, and CPU time over real time
// (process-wide) how many workers were busy on average.
void BM_HeightScaling(benchmark::State& state) {
    const int res = 4096;
    const auto workers = static_cast<unsigned>(state.range(0));
    threading::ScopedWorkerCount guard(workers);
    std::vector<int16_t> height(static_cast<size_t>(res) * res);
    for (auto _ : state) {
        generate_height(height.data(), res, kSeed, kPosition, kSize, kBandAngle, kClimateAngle);
        benchmark::ClobberMemory();
    }
    set_texel_rate(state, res);
    state.counters["workers"] = workers;
}
BENCHMARK(BM_HeightScaling)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(threading::hardware_worker_count())
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
