// Arbitrary bytes as a texture cache file: the reader must not overrun, must
// report the header as the file holds it (zeros past the end), and must hand
// back exactly the data bytes the file has, or fail when it holds fewer than
// the size field says.
#include <cstring>
#include <vector>

#include "fuzz_file.h"
#include "kiln_native.h"

namespace {

constexpr std::size_t kHeaderBytes = 16;
// Larger size fields only measure how much the allocator will give.
constexpr int32_t kLargestSizeField = 1 << 20;
constexpr int kUnset = -7;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t length) {
    uint8_t header[kHeaderBytes] = {};
    std::memcpy(header, bytes, length < kHeaderBytes ? length : kHeaderBytes);
    int32_t fields[4];
    std::memcpy(fields, header, sizeof fields);
    if (fields[3] > kLargestSizeField) return 0;

    const std::string& path = fuzz::scratch_path("cache");
    fuzz::write_file(path, bytes, length);
    uint8_t* data = nullptr;
    int size = kUnset, width = kUnset, height = kUnset, channels = kUnset;
    load_texture_from_cache(path.c_str(), &data, &size, &width, &height, &channels);

    const std::size_t present = length > kHeaderBytes ? length - kHeaderBytes : 0;
    if (fields[3] < 0 || present < static_cast<std::size_t>(fields[3])) {
        fuzz::require(data == nullptr && size == kUnset && width == kUnset && height == kUnset &&
                      channels == kUnset);
        return 0;
    }
    fuzz::require(data != nullptr);
    fuzz::require(width == fields[0] && height == fields[1] && channels == fields[2] && size == fields[3]);
    fuzz::require(std::memcmp(data, bytes + kHeaderBytes, static_cast<std::size_t>(size)) == 0);

    // What was read saves back as the header and exactly `size` data bytes.
    const std::string& copy = fuzz::scratch_path("cache_copy");
    save_texture_to_cache(copy.c_str(), data, size, width, height, channels);
    uint8_t* again = nullptr;
    int again_size = kUnset, again_width = kUnset, again_height = kUnset, again_channels = kUnset;
    load_texture_from_cache(copy.c_str(), &again, &again_size, &again_width, &again_height, &again_channels);
    fuzz::require(again != nullptr && again_size == size && again_width == width && again_height == height &&
                  again_channels == channels);
    fuzz::require(std::memcmp(again, data, static_cast<std::size_t>(size)) == 0);
    free_texture(&again);
    free_texture(&data);
    return 0;
}
