// Files that the image decoder we build against cannot be trusted with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace texture {

// Pictures with a longer side are refused: no GPU holds a larger texture.
inline constexpr int kMaxPictureSide = 16384;

// What the decoder may be given a file under.
struct DecoderLimits {
    // The largest block the decode may grow to (texture/stb_growth_limit.h); 0: any.
    std::size_t growth_bytes = 0;
};

// The limits under which the decoder may be given the file, or nothing when
// it may not: its format's structure must be one the decoder handles (see
// picture_checks.h), it must not be a 16-bit binary PGM or PPM (which this
// stb_image converts with its 8-bit routine, reading past its own buffer),
// its sides must be 1 to kMaxPictureSide, and it must hold as much picture as
// its header announces. Everything runs on the bytes given, which are the
// bytes the decoder then gets.
std::optional<DecoderLimits> decoder_limits(std::span<const uint8_t> file);

}  // namespace texture
