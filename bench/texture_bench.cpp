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

enum class Format { Tga, Png, Jpeg };

// A w x h picture of `channels` channels with gradients, a pattern and a
// little noise, so that neither the decoder nor the block encoder meets flat
// runs; a fourth channel is translucent, so every level is BC3.
std::vector<uint8_t> bench_picture(int side, int channels) {
    std::vector<uint8_t> texels(static_cast<std::size_t>(side) * side * channels);
    uint32_t noise = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t* texel = &texels[(static_cast<std::size_t>(y) * side + x) * channels];
            noise = noise * 1664525u + 1013904223u;
            texel[0] = static_cast<uint8_t>(x + (noise >> 29));
            texel[1] = static_cast<uint8_t>(y);
            texel[2] = static_cast<uint8_t>((x ^ y) >> 3);
            if (channels == 4) texel[3] = static_cast<uint8_t>(128 + ((x * y) >> 9 & 127));
        }
    }
    return texels;
}

// Writes the picture to a temp file named for its format and side.
std::string write_bench_picture(Format format, int side, int channels) {
    const std::vector<uint8_t> texels = bench_picture(side, channels);
    const char* extension = format == Format::Tga ? ".tga" : format == Format::Png ? ".png" : ".jpg";
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kiln_texture_bench_" + std::to_string(side) + extension))
            .string();
    constexpr int kJpegQuality = 90;
    if (format == Format::Tga) stbi_write_tga(path.c_str(), side, side, channels, texels.data());
    if (format == Format::Png) stbi_write_png(path.c_str(), side, side, channels, texels.data(), side * channels);
    if (format == Format::Jpeg) stbi_write_jpg(path.c_str(), side, side, channels, texels.data(), kJpegQuality);
    return path;
}

// The whole load: decode, every level resampled and block-compressed. Run
// under `taskset -c 0` for the one-CPU figure.
void load_texture_bench(benchmark::State& state, Format format, int side, int channels) {
    const std::string path = write_bench_picture(format, side, channels);
    for (auto _ : state) {
        uint8_t* data = nullptr;
        int size = 0, width = 0, height = 0, channels_out = 0;
        load_texture_from_file(path.c_str(), &data, &size, &width, &height, &channels_out, false, false, false);
        if (data == nullptr) state.SkipWithError("the picture did not load");
        benchmark::DoNotOptimize(data);
        free_texture(&data);
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * side * side);
}

BENCHMARK_CAPTURE(load_texture_bench, tga_2048_bc3, Format::Tga, 2048, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(load_texture_bench, png_4096_bc3, Format::Png, 4096, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(load_texture_bench, jpeg_4096_bc1, Format::Jpeg, 4096, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
