// Builds every level of a texture's mipmap chain from the decoded picture.
#pragma once

#include <cstdint>

namespace texture {

// Compresses every level of the chain of a width x height texture (powers of
// two) into `output`, level 0 first. Each level is the decoded w x h RGBA
// picture resampled to its stored sides as stbir_resize_uint8 does it (level
// 0 is the decoded picture itself when its sides are already powers of two),
// so the bytes depend on neither the order of the work nor the worker count.
// BC3 when `alpha`, else BC1; `mode` is stb_dxt's mode bits. False when a
// picture cannot be allocated or resampled.
bool compress_levels(const uint8_t* decoded, int w, int h, int width, int height, bool alpha, int mode,
                     uint8_t* output);

}  // namespace texture
