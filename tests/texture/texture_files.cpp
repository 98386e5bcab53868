/*
 * Generates test pictures and moves files between memory and disk for the texture tests. A Picture
 * holds RGBA texels; the two image writers first pack the channels wanted into a tight buffer and
 * pass that to stb_image_write, whose implementation is compiled into this file with static
 * linkage. read_bytes and write_bytes handle raw contents, such as cache files and hand-made
 * pictures.
 */
#include "texture_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace texture_test {

Picture varied_picture(int width, int height) {
    Picture picture{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            uint8_t* texel = picture.texel(x, row);
            // The factors differ per channel, and the casts keep the value modulo 256. The texel
            // at x 2, row 3 gets 74 + 33 = 107, 10 + 213 = 223 and (2 ^ 3) * 29 = 29.
            texel[0] = static_cast<uint8_t>(x * 37 + row * 11);
            texel[1] = static_cast<uint8_t>(x * 5 + row * 71);
            texel[2] = static_cast<uint8_t>((x ^ row) * 29);
            texel[3] = 255;
        }
    }
    return picture;
}

namespace {

// The first `channels` bytes of every texel, packed.
std::vector<uint8_t> packed_channels(const Picture& picture, int channels) {
    std::vector<uint8_t> packed;
    // Steps over whole RGBA texels of four bytes, whatever number of them is kept.
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        packed.insert(packed.end(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                      picture.rgba.begin() + static_cast<std::ptrdiff_t>(i) + channels);
    return packed;
}

}  // namespace

void write_png(const std::string& path, const Picture& picture, int channels) {
    std::vector<uint8_t> packed = packed_channels(picture, channels);
    // stb_image_write's grey-and-alpha takes the alpha from the second byte.
    if (channels == 2)
        for (std::size_t i = 0; i < picture.rgba.size() / 4; ++i) packed[i * 2 + 1] = picture.rgba[i * 4 + 3];
    // The last argument is the length of a row in bytes; the packed rows follow each other without
    // gaps.
    const int written = stbi_write_png(path.c_str(), picture.width, picture.height, channels, packed.data(),
                                       picture.width * channels);
    // An ASSERT returns from this function only, so the calling test goes on and meets the missing
    // file itself.
    ASSERT_NE(written, 0) << path;
}

void write_jpeg(const std::string& path, const Picture& picture, int channels) {
    // JPEG is lossy, so the decoded texels differ from the picture's; compare with the decoded
    // file, not with the Picture.
    constexpr int kQuality = 90;
    const std::vector<uint8_t> packed = packed_channels(picture, channels);
    ASSERT_NE(stbi_write_jpg(path.c_str(), picture.width, picture.height, channels, packed.data(), kQuality), 0)
        << path;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
    // A file that cannot be opened reads as empty, just like one without bytes.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream is flushed and closed on return, so the file can be loaded right away.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace texture_test
