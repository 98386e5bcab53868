// Image file to a mipmapped, block-compressed texture.
#include <climits>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include <stb/stb_dxt.h>
#include <stb/stb_image.h>

#include "kiln_native.h"
#include "texture/decoder_limits.h"
#include "texture/level_chain.h"
#include "texture/regular_file.h"
#include "texture/stb_growth_limit.h"
#include "texture/texture_levels.h"

namespace {

constexpr int kRgbaChannels = 4;
constexpr uint8_t kOpaque = 255;
// The file's own channel count from which the alpha plane is taken as real.
constexpr int kChannelsWithAlpha = 4;
// The channels value reported for BC3 and BC1 textures.
constexpr int kBc3Channels = 4;
constexpr int kBc1Channels = 3;

struct StbImageDeleter {
    void operator()(uint8_t* pixels) const { stbi_image_free(pixels); }
};
using DecodedImage = std::unique_ptr<uint8_t, StbImageDeleter>;
using Pixels = std::unique_ptr<uint8_t[]>;

std::size_t texel_count(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }

// Normal-map layout: red moves to alpha, red and blue become 255.
void rewrite_as_normal_map(uint8_t* rgba, std::size_t texels) {
    for (std::size_t i = 0; i < texels; ++i) {
        uint8_t* texel = rgba + i * kRgbaChannels;
        texel[3] = texel[0];
        texel[0] = kOpaque;
        texel[2] = kOpaque;
    }
}

// Only a four-channel file can carry alpha, and only one that is not fully opaque.
bool has_alpha(const uint8_t* rgba, std::size_t texels, int file_channels) {
    if (file_channels < kChannelsWithAlpha) return false;
    for (std::size_t i = 0; i < texels; ++i)
        if (rgba[i * kRgbaChannels + 3] != kOpaque) return true;
    return false;
}

}  // namespace

extern "C" void load_texture_from_file(const char* path, uint8_t** data, int* size, int* width, int* height,
                                       int* channels, bool normalMap, bool dither, bool highQuality) {
    stbi_set_flip_vertically_on_load(1);
    // The file is read once; every check and the decode see those bytes, so
    // a file swapped in between cannot slip past the checks.
    std::optional<std::vector<uint8_t>> file = texture::read_regular_file(path, INT_MAX);
    if (!file) return;
    const std::optional<texture::DecoderLimits> limits = texture::decoder_limits(*file);
    if (!limits) return;
    int w = 0;
    int h = 0;
    int file_channels = 0;
    DecodedImage decoded;
    {
        const texture::StbGrowthLimit growth(limits->growth_bytes);
        decoded.reset(stbi_load_from_memory(file->data(), static_cast<int>(file->size()), &w, &h, &file_channels,
                                            kRgbaChannels));
    }
    file.reset();
    // Some decoders accept headers with a side of 0; such an image has no
    // texels to build levels from and fails like an undecodable file.
    if (!decoded || w <= 0 || h <= 0) return;
    const std::size_t texels = texel_count(w, h);

    if (normalMap) rewrite_as_normal_map(decoded.get(), texels);
    const bool alpha = has_alpha(decoded.get(), texels, file_channels);

    const int texture_width = texture::power_of_two_at_least(w);
    const int texture_height = texture::power_of_two_at_least(h);
    const int mode = (dither ? STB_DXT_DITHER : 0) | (highQuality ? STB_DXT_HIGHQUAL : 0);
    const int block_bytes = alpha ? texture::kBc3BlockBytes : texture::kBc1BlockBytes;

    // A chain too large for the int size, or memory that cannot be had, fails
    // like an undecodable file: nothing written, nothing kept.
    const int64_t total_bytes = texture::texture_bytes(texture_width, texture_height, block_bytes);
    if (total_bytes > INT_MAX) return;
    Pixels output(new (std::nothrow) uint8_t[static_cast<std::size_t>(total_bytes)]);
    if (!output) return;

    if (!texture::compress_levels(decoded.get(), w, h, texture_width, texture_height, alpha, mode, output.get())) {
        return;
    }
    *data = output.release();
    *size = static_cast<int>(total_bytes);
    *width = texture_width;
    *height = texture_height;
    *channels = alpha ? kBc3Channels : kBc1Channels;
}
