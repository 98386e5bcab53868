/*
 * Measures how fast the library draws a batch of rotated, scaled images into one large byte
 * buffer. Setup binds the source image and the target once, and the draw calls then name neither,
 * so the bound vectors must stay alive and unresized until the loop ends. Every iteration replays
 * the same list of placements. Pixels are not cleared in between, so later batches draw over
 * earlier results.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "kiln_native.h"

namespace {

constexpr int kSide = 2048;    // target pixels per side
constexpr int kTileShift = 6;  // 64-pixel tiles
// 2048 >> 6 = 32 tiles a row, 1024 in all, so tile numbers fit the int16_t list.
constexpr int kTilesPerRow = kSide >> kTileShift;
constexpr int kShape = 64;  // interaction image side
constexpr int kInteractions = 10000;

struct Interaction {
    Vector2 position;
    float rotation;
};

// 10 000 interactions of a 64 x 64 shape at seeded random places and
// rotations on a 2048 x 2048 map; the tile bookkeeping is reset per batch.
void BM_WaterInteractions(benchmark::State& state) {
    std::vector<uint8_t> texels(kShape * kShape);
    for (int y = 0; y < kShape; ++y) {
        for (int x = 0; x < kShape; ++x) texels[y * kShape + x] = static_cast<uint8_t>((x * 7 + y * 13) & 255);
    }
    WaterRasterImage image{kShape, kShape, kShape - 1, kShape - 1, 6};
    WaterRasterTarget target{};
    target.stride = kSide;
    target.maxCoord = (kSide - 1) * 256;
    target.scaleX = 1.0f;
    target.scaleY = 1.0f;
    target.tileShift = kTileShift;
    target.tilesPerRow = kTilesPerRow;
    target.maxTile = kTilesPerRow - 1;
    std::vector<uint8_t> pixels(kSide * kSide, 0);
    std::vector<uint8_t> tileMask(kTilesPerRow * kTilesPerRow);
    std::vector<int16_t> tileList(kTilesPerRow * kTilesPerRow);
    int32_t tileCount = 0;
    Water_RasterBindImage(&image, texels.data());
    Water_RasterBindTarget(&target, pixels.data(), tileMask.data(), tileList.data(), &tileCount);

    // The fixed seed repeats the same placements on each run with a given standard library; the
    // distributions' algorithm may differ between libraries.
    std::mt19937 random(12345u);
    std::uniform_real_distribution<float> place(0.0f, static_cast<float>(kSide));
    std::uniform_real_distribution<float> turn(0.0f, 360.0f);
    std::vector<Interaction> interactions(kInteractions);
    for (Interaction& interaction : interactions) {
        interaction.position = {place(random), place(random)};
        interaction.rotation = turn(random);
    }

    for (auto _ : state) {
        // Inside the timed loop, so clearing these 1024 bytes counts towards the result.
        std::memset(tileMask.data(), 0, tileMask.size());
        tileCount = 0;
        for (const Interaction& interaction : interactions) {
            Water_RasterInteraction(interaction.position, {1.0f, 1.0f}, interaction.rotation, 0.25f, 0.0f);
        }
        // Keeps the compiler from treating the pixel writes as unused.
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInteractions);
}
BENCHMARK(BM_WaterInteractions)->Unit(benchmark::kMillisecond);

}  // namespace
