// One viewer tile of a res-4096 world, coloured and encoded as the server
// answers it, at the widest zoom (the whole world in one tile) and at the
// deepest (8 pixels a texel), for each layer. The world is built once.
#include <benchmark/benchmark.h>

#include "png_file.h"
#include "tiles.h"

namespace {

const World& world_4096() {
    static const World w = [] {
        WorldParams p;
        p.res = 4096;
        return build_world(p);
    }();
    return w;
}

const char* const kLayerNames[] = {"height", "biome", "topology", "splat"};

void BM_Tile(benchmark::State& state) {
    const World& w = world_4096();
    const Layer layer = static_cast<Layer>(state.range(0));
    const int zoom = state.range(1) ? deepest_zoom(w.res) : 0;
    const int middle = (1 << zoom) / 2;  // a tile of the centre, where there is land
    size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> rgb = tile_rgb(w, layer, zoom, middle, middle);
        const Bytes png = encode_png(kTilePixels, kTilePixels, 3, rgb.data());
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.SetLabel(std::string(kLayerNames[state.range(0)]) + (zoom ? ", deepest zoom " : ", widest zoom ") +
                   std::to_string(zoom) + ", " + std::to_string(bytes / 1024) + " KiB");
}

}  // namespace

BENCHMARK(BM_Tile)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->ArgNames({"layer", "deepest"})->Unit(benchmark::kMillisecond);
