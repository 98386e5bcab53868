// Files that the image decoder we build against cannot be trusted with.
#pragma once

namespace texture {

// True for a 16-bit binary PGM or PPM file. This stb_image converts such a
// file to 4 channels with its 8-bit routine and then reads past the end of
// its own buffer, so the loader refuses it like an undecodable file.
bool is_16_bit_pnm(const char* path);

}  // namespace texture
