// Topology and splat generation, stage by stage and as part of a whole world.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kiln_native.h"
#include "topology/topology_pipeline.h"

namespace {

constexpr uint32_t kSeed = 12345u;
constexpr Vector3 kPosition{0.0f, -500.0f, 0.0f};
constexpr Vector3 kSize{4000.0f, 1000.0f, 4000.0f};
constexpr float kBandAngle = 30.0f;
constexpr float kClimateAngle = 120.0f;

size_t cells(int res) { return static_cast<size_t>(res) * static_cast<size_t>(res); }

// Height and biome maps of one world, built once per resolution.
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
    std::vector<int32_t> map(cells(w.res));
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(map.begin(), map.end(), 0);
        state.ResumeTiming();
        generate_topology(map.data(), w.res, kSeed, kPosition, kSize, w.height.data(), w.res, w.biome.data(), w.res,
                          kBandAngle, kClimateAngle);
        benchmark::DoNotOptimize(map.data());
    }
}
BENCHMARK(BM_GenerateTopology)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GenerateSplat(benchmark::State& state) {
    WorldInputs& w = world(static_cast<int>(state.range(0)));
    std::vector<uint8_t> splat(8 * cells(w.res));
    for (auto _ : state) {
        generate_splat(splat.data(), w.res, kSeed, kPosition, kSize, w.height.data(), w.res, w.biome.data(), w.res,
                       w.topology.data(), w.res);
        benchmark::DoNotOptimize(splat.data());
    }
}
BENCHMARK(BM_GenerateSplat)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    for (; progress.next < stage; ++progress.next) topology::kTopologyStages[progress.next].run(job);
    return progress.map;
}

void BM_TopologyStage(benchmark::State& state, int res, size_t stage) {
    WorldInputs& w = world(res);
    const std::vector<int32_t>& before = map_before_stage(res, stage);
    std::vector<int32_t> map(before.size());
    const topology::TopologyJob job = topology::make_topology_job(map.data(), res, kSize, w.height.data(), res,
                                                                w.biome.data(), res, kBandAngle, kClimateAngle);
    for (auto _ : state) {
        state.PauseTiming();
        map = before;
        state.ResumeTiming();
        topology::kTopologyStages[stage].run(job);
        benchmark::DoNotOptimize(map.data());
    }
}

const bool kStagesRegistered = [] {
    for (int res : {1024, 4096}) {
        for (size_t k = 0; k < topology::kTopologyStages.size(); ++k) {
            const std::string name = "BM_TopologyStage/" + std::to_string(k + 1) + "_" +
                                     topology::kTopologyStages[k].name + "/" + std::to_string(res);
            benchmark::RegisterBenchmark(name.c_str(), BM_TopologyStage, res, k)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    return true;
}();

// A whole world in host order through the exports.
void BM_WorldBuild(benchmark::State& state) {
    const int res = static_cast<int>(state.range(0));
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
}
BENCHMARK(BM_WorldBuild)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
