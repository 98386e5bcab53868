// Files that the image decoder we build against cannot be trusted with.
#pragma once

#include <cstdint>
#include <span>

namespace texture {

// Pictures with a longer side are refused: no GPU holds a larger texture.
inline constexpr int kMaxPictureSide = 16384;

// True when the decoder may be given the file: its format's structure is one
// the decoder handles (see picture_checks.h), it is not a 16-bit binary PGM or
// PPM (which this stb_image converts with its 8-bit routine, reading past its
// own buffer), its sides are 1 to kMaxPictureSide, and it holds as much
// picture as its header announces. Everything runs on the bytes given, which
// are the bytes the decoder then gets.
bool decoder_may_take(std::span<const uint8_t> file);

}  // namespace texture
