// Compresses an RGBA picture into 4x4 blocks with stb_dxt.
#pragma once

#include <cstdint>

namespace texture {

// Compresses the w x h picture `rgba` (4 bytes a texel, rows packed) into
// ceil(w/4) * ceil(h/4) blocks written one after another from `dest`: block
// rows from row 0 up, each from x = 0 up. Texels past the picture's right or
// top edge repeat its last column or row. BC3 when `alpha`, else BC1; `mode`
// is stb_dxt's mode bits. Returns the byte after the last block.
uint8_t* compress_picture(const uint8_t* rgba, int w, int h, bool alpha, int mode, uint8_t* dest);

}  // namespace texture
