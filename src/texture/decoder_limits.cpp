#include "texture/decoder_limits.h"

#include <climits>

#include <stb/stb_image.h>

#include "texture/picture_checks.h"

namespace texture {

std::optional<DecoderLimits> decoder_limits(std::span<const uint8_t> file) {
    // The decoder takes the length as an int.
    if (file.empty() || file.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    const int length = static_cast<int>(file.size());
    const PictureFormat format = picture_format(file);
    // Structures the decoder mishandles are refused before any stb call,
    // since its header readers would meet them too.
    if (format == PictureFormat::Jpeg && !jpeg_is_sound(file)) return std::nullopt;
    if (format == PictureFormat::Hdr && !hdr_is_sound(file)) return std::nullopt;
    if (format == PictureFormat::Pnm && stbi_is_16_bit_from_memory(file.data(), length)) return std::nullopt;
    DecoderLimits limits;
    if (format == PictureFormat::Png) {
        const std::optional<size_t> growth = png_growth_limit(file);
        if (!growth) return std::nullopt;
        limits.growth_bytes = *growth;
    }

    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(file.data(), length, &width, &height, &channels)) return std::nullopt;
    // A BMP stored top-down has a negative height, which the decoder's header
    // reader hands on as it stands; the picture is as tall as its magnitude.
    if (format == PictureFormat::Bmp && height < 0 && height >= -kMaxPictureSide) height = -height;
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) return std::nullopt;
    if (!holds_announced_picture(format, file, width, height)) return std::nullopt;
    return limits;
}

}  // namespace texture
