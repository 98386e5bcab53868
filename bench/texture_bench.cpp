#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "kiln_native.h"

namespace {

constexpr int kSide = 2048;

// A translucent 2048 x 2048 RGBA image in a temp file, so every level is BC3.
std::string write_test_image() {
    std::vector<uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t* texel = &rgba[(static_cast<std::size_t>(y) * kSide + x) * 4];
            texel[0] = static_cast<uint8_t>(x);
            texel[1] = static_cast<uint8_t>(y);
            texel[2] = static_cast<uint8_t>((x ^ y) >> 3);
            texel[3] = static_cast<uint8_t>(128 + ((x * y) >> 9 & 127));
        }
    }
    const std::string path = (std::filesystem::temp_directory_path() / "kiln_texture_bench.tga").string();
    stbi_write_tga(path.c_str(), kSide, kSide, 4, rgba.data());
    return path;
}

void BM_LoadTexture2048Bc3WithMips(benchmark::State& state) {
    const std::string path = write_test_image();
    for (auto _ : state) {
        uint8_t* data = nullptr;
        int size = 0, width = 0, height = 0, channels = 0;
        load_texture_from_file(path.c_str(), &data, &size, &width, &height, &channels, false, false, false);
        benchmark::DoNotOptimize(data);
        free_texture(&data);
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_LoadTexture2048Bc3WithMips)->Unit(benchmark::kMillisecond);

}  // namespace
