// Topology and splat maps, the topology stages one by one, and a whole world:
// each on one worker and on all, on the scalar noise path and on the best one
// (arguments as in generator_setup.h). Compare rows of one run only.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generator_setup.h"
#include "kiln_native.h"
#include "topology/topology_pipeline.h"

namespace {

using namespace bench_world;

size_t cells(int res) { return static_cast<size_t>(res) * static_cast<size_t>(res); }

// Height, biome and topology maps of one world, built once per resolution.
struct WorldInputs {
    int res;
    std::vector<int16_t> height;
    std::vector<uint8_t> biome;
    std::vector<int32_t> topology;

    explicit WorldInputs(int resolution)
        : res(resolution), height(cells(res)), biome(4 * cells(res), 0), topology(cells(res), 0) {
        generate_height(height.data(), res, kSeed, kPosition, kSize, kBandAngle, kClimateAngle);
        generate_biome(biome.data(), res, kSeed, kPosition, kSize, height.data(), res, kBandAngle, kClimateAngle);
        generate_topology(topology.data(), res, kSeed, kPosition, kSize, height.data(), res, biome.data(), res,
                          kBandAngle, kClimateAngle);
    }
};

WorldInputs& world(int res) {
    static std::map<int, std::unique_ptr<WorldInputs>> worlds;
    std::unique_ptr<WorldInputs>& w = worlds[res];
    if (!w) w = std::make_unique<WorldInputs>(res);
    init_terrain_utils(kSize, kSeed);  // another world may have been built since
    return *w;
}

void BM_GenerateTopology(benchmark::State& state) {
    WorldInputs& w = world(static_cast<int>(state.range(0)));
    const Setup s(state);
    std::vector<int32_t> map(cells(w.res));
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(map.begin(), map.end(), 0);
        state.ResumeTiming();
        generate_topology(map.data(), w.res, kSeed, kPosition, kSize, w.height.data(), w.res, w.biome.data(), w.res,
                          kBandAngle, kClimateAngle);
        benchmark::DoNotOptimize(map.data());
    }
    finish(state, s.res);
}

void BM_GenerateSplat(benchmark::State& state) {
    WorldInputs& w = world(static_cast<int>(state.range(0)));
    const Setup s(state);
    std::vector<uint8_t> splat(8 * cells(w.res));
    for (auto _ : state) {
        generate_splat(splat.data(), w.res, kSeed, kPosition, kSize, w.height.data(), w.res, w.biome.data(), w.res,
                       w.topology.data(), w.res);
        benchmark::DoNotOptimize(splat.data());
    }
    finish(state, s.res);
}

// A whole world in host order through the exports.
void BM_WorldBuild(benchmark::State& state) {
    const Setup s(state);
    const int res = s.res;
    std::vector<int16_t> height(cells(res));
    std::vector<uint8_t> biome(4 * cells(res));
    std::vector<int32_t> topology(cells(res));
    std::vector<uint8_t> splat(8 * cells(res));
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(biome.begin(), biome.end(), 0);
        std::fill(topology.begin(), topology.end(), 0);
        state.ResumeTiming();
        generate_height(height.data(), res, kSeed, kPosition, kSize, kBandAngle, kClimateAngle);
        generate_biome(biome.data(), res, kSeed, kPosition, kSize, height.data(), res, kBandAngle, kClimateAngle);
        generate_topology(topology.data(), res, kSeed, kPosition, kSize, height.data(), res, biome.data(), res,
                          kBandAngle, kClimateAngle);
        generate_splat(splat.data(), res, kSeed, kPosition, kSize, height.data(), res, biome.data(), res,
                       topology.data(), res);
        benchmark::DoNotOptimize(splat.data());
    }
    finish(state, res);
}

// The map as it stands before stage `stage`, advanced one stage at a time as
// the stage benchmarks run in pipeline order.
const std::vector<int32_t>& map_before_stage(int res, size_t stage) {
    struct Progress {
        int res = 0;
        size_t next = 0;
        std::vector<int32_t> map;
    };
    static Progress progress;
    WorldInputs& w = world(res);
    if (progress.res != res || progress.next > stage) progress = Progress{res, 0, std::vector<int32_t>(cells(res), 0)};
    const topology::TopologyJob job = topology::make_topology_job(progress.map.data(), res, kSize, w.height.data(), res,
                                                                  w.biome.data(), res, kBandAngle, kClimateAngle);
    if (progress.next < stage) topology::run_topology_stages(job, progress.next, stage);
    progress.next = stage;
    return progress.map;
}

void BM_TopologyStages(benchmark::State& state, int res, size_t stage, size_t end, unsigned workers) {
    WorldInputs& w = world(res);
    const std::vector<int32_t>& before = map_before_stage(res, stage);
    const threading::ScopedWorkerCount guard(workers);
    std::vector<int32_t> map(before.size());
    const topology::TopologyJob job = topology::make_topology_job(map.data(), res, kSize, w.height.data(), res,
                                                                  w.biome.data(), res, kBandAngle, kClimateAngle);
    for (auto _ : state) {
        state.PauseTiming();
        map = before;
        state.ResumeTiming();
        topology::run_topology_stages(job, stage, end);
        benchmark::DoNotOptimize(map.data());
    }
}

void generator_args(benchmark::internal::Benchmark* b) {
    b->ArgNames({"res", "workers", "simd"})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

// Stages at 4096 on one worker and on all (workers 0): each alone, and the
// run between the two fills, whose row steps share phases. A run that starts
// after the classification also takes the stage bits' planes from the map,
// and every run writes them back, so stages timed alone carry that pass.
const bool kStagesRegistered = [] {
    auto add = [](const std::string& name, size_t first, size_t end, unsigned workers) {
        benchmark::RegisterBenchmark(name.c_str(), BM_TopologyStages, 4096, first, end, workers)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
    };
    for (unsigned workers : {1u, 0u}) {
        const std::string suffix = "/res:4096/workers:" + std::to_string(workers);
        for (size_t k = 0; k < topology::kTopologyStageCount; ++k) {
            add("BM_TopologyStage/" + std::to_string(k + 1) + "_" + topology::kTopologyStageNames[k] + suffix, k,
                k + 1, workers);
        }
        add("BM_TopologyStages/3-13_between_the_fills" + suffix, 2, 13, workers);
    }
    return true;
}();

}  // namespace

BENCHMARK(BM_GenerateTopology)->Apply(generator_args)->Args({1024, 1, 0})->Args({1024, 1, 1})->Args({1024, 0, 0})->Args({1024, 0, 1});
BENCHMARK(BM_GenerateTopology)->Apply(generator_args)->Iterations(1)->Args({4096, 1, 0})->Args({4096, 1, 1});
BENCHMARK(BM_GenerateTopology)->Apply(generator_args)->Args({4096, 0, 0})->Args({4096, 0, 1});
BENCHMARK(BM_GenerateSplat)->Apply(generator_args)->Args({1024, 1, 0})->Args({1024, 1, 1})->Args({1024, 0, 0})->Args({1024, 0, 1});
BENCHMARK(BM_GenerateSplat)->Apply(generator_args)->Iterations(1)->Args({4096, 1, 0})->Args({4096, 1, 1});
BENCHMARK(BM_GenerateSplat)->Apply(generator_args)->Args({4096, 0, 0})->Args({4096, 0, 1});
BENCHMARK(BM_WorldBuild)->Apply(generator_args)->Iterations(1)->Args({4096, 1, 0})->Args({4096, 1, 1});
BENCHMARK(BM_WorldBuild)->Apply(generator_args)->Args({4096, 0, 0})->Args({4096, 0, 1});
