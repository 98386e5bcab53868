// The texture cache file: width, height, channels, size (int32, the host's
// little-endian order), then `size` bytes of block data.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "kiln_native.h"
#include "texture/file_handle.h"

namespace {

struct CacheHeader {
    int32_t width;
    int32_t height;
    int32_t channels;
    int32_t size;
};
static_assert(sizeof(CacheHeader) == 16, "the header is four packed int32 fields");

using texture::File;

}  // namespace

extern "C" void save_texture_to_cache(const char* path, const uint8_t* data, int size, int width, int height,
                                      int channels) {
    const File file(std::fopen(path, "wb"));
    if (!file) return;
    const CacheHeader header{width, height, channels, size};
    std::fwrite(&header, sizeof header, 1, file.get());
    if (size > 0) std::fwrite(data, 1, static_cast<std::size_t>(size), file.get());
}

extern "C" void load_texture_from_cache(const char* path, uint8_t** data, int* size, int* width, int* height,
                                        int* channels) {
    const File file(std::fopen(path, "rb"));
    if (!file) return;

    // The fields start at 0: a file that ends inside the header leaves the
    // bytes it has over the low-order end of the field it cuts, and zeros after.
    CacheHeader header{};
    std::fread(&header, 1, sizeof header, file.get());

    // A size that cannot name a buffer fails like an unreadable file.
    if (header.size < 0) return;
    const std::size_t byte_count = static_cast<std::size_t>(header.size);
    uint8_t* buffer = new (std::nothrow) uint8_t[byte_count];
    if (!buffer) return;
    // Whatever the file does not hold reads as zeros, not stale heap bytes.
    const std::size_t found = std::fread(buffer, 1, byte_count, file.get());
    std::memset(buffer + found, 0, byte_count - found);

    *width = header.width;
    *height = header.height;
    *channels = header.channels;
    *size = header.size;
    *data = buffer;
}
