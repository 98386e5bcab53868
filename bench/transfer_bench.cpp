// Each transfer on a 4096 x 4096 world, the stamp covering a 512 x 512 texel
// footprint rotated by 30 degrees.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kiln_native.h"

namespace {

// World size and resolution share this constant (size.x and size.z are also 4096), so one height
// texel spans exactly one world unit and the texel figures below can be read as world units.
constexpr int kWorldRes = 4096;
constexpr int kStampRes = 512;
// Half the stamp's side: mapSize doubles it to 512 units, which with kStampRes at 512 gives one
// stamp texel per world texel.
constexpr float kHalfExtent = 256.0f;  // texels, one world unit each
constexpr double kRotationDegrees = 30.0;

// Owns the world and stamp arrays that all the benchmarks share. The transfers work on the world
// arrays in place and nothing restores them, so a benchmark starts from whatever the earlier ones
// left behind.
struct Bench {
    std::vector<int16_t> height;
    std::vector<uint8_t> splat, biome, alpha;
    std::vector<int32_t> topology;
    std::vector<uint8_t> stampHeight, stampColour;
    std::vector<int32_t> stampTopology;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 size{kWorldRes, 400.0f, kWorldRes};
    Vector3 mapSize{2.0f * kHalfExtent, 200.0f, 2.0f * kHalfExtent};
    Vector3 mapOffset{kHalfExtent, 0.0f, kHalfExtent};
    Vector3 center{kWorldRes / 2.0f, 0.0f, kWorldRes / 2.0f};
    // Braces zero both matrices, so the constructor sets only the nonzero entries.
    Matrix4 localToWorld{}, worldToLocal{};

    Bench() {
        const size_t n = static_cast<size_t>(kWorldRes) * kWorldRes;
        // Smooth waves between 10000 and 22000, well inside the int16_t range, so the narrowing
        // cast cannot overflow.
        height.resize(n);
        for (int z = 0; z < kWorldRes; ++z)
            for (int x = 0; x < kWorldRes; ++x)
                height[static_cast<size_t>(z) * kWorldRes + x] =
                    static_cast<int16_t>(16000.0 + 6000.0 * std::sin(x * 0.01) * std::cos(z * 0.013));
        // Eight bytes of 32 and, for biome, four bytes of 64: either way a texel's bytes add up to
        // 256.
        splat.assign(8 * n, 32);
        biome.assign(4 * n, 64);
        alpha.assign(n, 0);
        topology.assign(n, TOPOLOGY_FIELD);
        const size_t m = static_cast<size_t>(kStampRes) * kStampRes;
        stampHeight.resize(4 * m);
        stampColour.resize(4 * m);
        stampTopology.resize(m);
        for (size_t i = 0; i < m; ++i) {
            // Since 7919 and 16000 share no factor, the first 16000 texels all get different
            // heights, scattered over 8000 to 23999 rather than rising smoothly.
            const int16_t h = static_cast<int16_t>(8000 + (i * 7919) % 16000);
            // The height is split over a four-byte texel: low byte in byte 0, high byte in byte 2,
            // while bytes 1 and 3 keep the zero from resize. Texel 1 has h = 15919, stored as 47
            // and 62 (62 * 256 + 47).
            stampHeight[4 * i] = static_cast<uint8_t>(h & 0xFF);
            stampHeight[4 * i + 2] = static_cast<uint8_t>(static_cast<uint16_t>(h) >> 8);
            // The cast keeps the low eight bits, so the pattern wraps. Texel 10 gets 38, 47, 55
            // and 63.
            for (int k = 0; k < 4; ++k) stampColour[4 * i + k] = static_cast<uint8_t>((i * 31 + k * 67) >> 3);
            stampTopology[i] = static_cast<int32_t>(i & TOPOLOGY_FOREST);
        }
        // 30 degrees gives c of about 0.866 and s of 0.5.
        const double r = kRotationDegrees * 3.14159265358979323846 / 180.0;
        const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
        const float cx = center.x, cz = center.z;
        localToWorld.m00 = c, localToWorld.m02 = s, localToWorld.m20 = -s, localToWorld.m22 = c;
        localToWorld.m11 = localToWorld.m33 = 1.0f;
        // This translation makes the rotation turn about center instead of the world origin. With
        // cx = cz = 2048, m03 is about -749.6 and m23 about 1298.4, and the point (2048, 2048)
        // maps back onto itself.
        localToWorld.m03 = cx - (c * cx + s * cz), localToWorld.m23 = cz - (-s * cx + c * cz);
        localToWorld.m13 = 100.0f;
        // Inverse of localToWorld: the rotation is transposed, the translation again holds center
        // fixed, and m13 undoes the lift of 100. Change both matrices together or they stop being
        // inverses.
        worldToLocal.m00 = c, worldToLocal.m02 = -s, worldToLocal.m20 = s, worldToLocal.m22 = c;
        worldToLocal.m11 = worldToLocal.m33 = 1.0f;
        worldToLocal.m03 = cx - (c * cx - s * cz), worldToLocal.m23 = cz - (s * cx + c * cz);
        worldToLocal.m13 = -100.0f;
    }
};

// Built on the first call. The benchmarks call this before their timing loop, so filling the
// arrays is not measured.
Bench& bench() {
    static Bench b;
    return b;
}

// A circle of this radius touches the middle of each footprint edge; the footprint's corners lie
// about 362 units out.
constexpr float kRadius = kHalfExtent;
constexpr float kFade = 64.0f;
// The mountain transfers take this single value where the monument ones take kRadius and kFade.
constexpr float kFadeHeight = 60.0f;

// Runs without a blend image: the null pointer takes the place of the optional second stamp.
void BM_TransferMonumentHeight(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state)
        transfer_monument_height(b.height.data(), kWorldRes, b.stampHeight.data(), kStampRes, nullptr, kStampRes,
                                 b.position, b.size, b.mapSize, b.mapOffset, b.localToWorld, b.worldToLocal,
                                 b.center, kRadius, kFade);
}
// One colour buffer serves as both splat stamps. The mask 0xFF has eight bits set, as many as
// there are splat bytes per texel.
void BM_TransferMonumentSplat(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state)
        transfer_monument_splat(b.splat.data(), kWorldRes, b.height.data(), kWorldRes, b.topology.data(), kWorldRes,
                                b.position, b.size, b.mapSize, b.mapOffset, b.localToWorld, b.worldToLocal,
                                b.center, kRadius, kFade, b.stampColour.data(), kStampRes, b.stampColour.data(),
                                kStampRes, 0xFFu);
}
void BM_TransferMonumentBiome(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state)
        transfer_monument_biome(b.biome.data(), kWorldRes, b.stampColour.data(), kStampRes, 0xFu, b.position,
                                b.size, b.mapSize, b.mapOffset, b.localToWorld, b.worldToLocal, b.center, kRadius,
                                kFade);
}
void BM_TransferMonumentAlpha(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state)
        transfer_monument_alpha(b.alpha.data(), kWorldRes, b.stampColour.data(), kStampRes, b.position, b.size,
                                b.mapSize, b.mapOffset, b.localToWorld, b.worldToLocal, b.center, kRadius, kFade);
}
// A mask of -1 has all 32 bits set, so no topology bit is masked out.
void BM_TransferMonumentTopology(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state)
        transfer_monument_topology(b.topology.data(), kWorldRes, b.height.data(), kWorldRes, b.splat.data(),
                                   kWorldRes, b.position, b.size, b.mapSize, b.mapOffset, b.localToWorld,
                                   b.worldToLocal, b.center, kRadius, kFade, b.stampTopology.data(), kStampRes,
                                   -1);
}
void BM_TransferMountainHeight(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state)
        transfer_mountain_height(b.height.data(), kWorldRes, b.stampHeight.data(), kStampRes, b.position, b.size,
                                 b.mapSize, b.mapOffset, b.localToWorld, b.worldToLocal, b.center, kFadeHeight);
}
void BM_TransferMountainSplat(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state)
        transfer_mountain_splat(b.splat.data(), kWorldRes, b.stampHeight.data(), kStampRes, b.stampColour.data(),
                                kStampRes, b.position, b.size, b.mapSize, b.mapOffset, b.localToWorld,
                                b.worldToLocal, b.center, kFadeHeight, b.stampColour.data(), kStampRes, 0xFFu);
}
void BM_TransferMountainBiome(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state)
        transfer_mountain_biome(b.biome.data(), kWorldRes, b.stampHeight.data(), kStampRes, b.stampColour.data(),
                                kStampRes, b.position, b.size, b.mapSize, b.mapOffset, b.localToWorld,
                                b.worldToLocal, b.center, kFadeHeight, 0xFu);
}
void BM_TransferMountainTopology(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state)
        transfer_mountain_topology(b.topology.data(), kWorldRes, b.height.data(), kWorldRes, b.splat.data(),
                                   kWorldRes, b.position, b.size, b.mapSize, b.mapOffset, b.localToWorld,
                                   b.worldToLocal, b.center, kFadeHeight, b.stampTopology.data(), kStampRes, -1);
}

}  // namespace

// Wall-clock time is used because the default CPU time covers the main thread alone and would miss
// work done on other threads. Registration order is also the default run order, so the height
// transfer runs before those that read the height array.
BENCHMARK(BM_TransferMonumentHeight)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransferMonumentSplat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransferMonumentBiome)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransferMonumentAlpha)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransferMonumentTopology)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransferMountainHeight)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransferMountainSplat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransferMountainBiome)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransferMountainTopology)->Unit(benchmark::kMillisecond)->UseRealTime();
