#include "texture/decoder_limits.h"

#include <stb/stb_image.h>

#include "texture/file_handle.h"

namespace texture {

namespace {

// Binary grey map and pixel map signatures.
constexpr char kPnmMagic = 'P';
constexpr char kGreyMap = '5';
constexpr char kPixelMap = '6';

}  // namespace

bool is_16_bit_pnm(const char* path) {
    const File file(std::fopen(path, "rb"));
    if (!file) return false;
    char magic[2] = {};
    if (std::fread(magic, 1, sizeof magic, file.get()) != sizeof magic) return false;
    if (magic[0] != kPnmMagic || (magic[1] != kGreyMap && magic[1] != kPixelMap)) return false;
    std::rewind(file.get());
    return stbi_is_16_bit_from_file(file.get()) != 0;
}

}  // namespace texture
