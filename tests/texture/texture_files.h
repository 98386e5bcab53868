// Scratch files for the texture tests: image files written with
// stb_image_write (into a TempFolder).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kiln_native.h"
#include "support/temp_folder.h"

namespace texture_test {

// The five out-parameters of a texture call, preset as a host presets them;
// the buffer, if one was handed out, is released at the end.
struct TextureOut {
    static constexpr int kUnset = -7;

    uint8_t* data = nullptr;
    int size = kUnset;
    int width = kUnset;
    int height = kUnset;
    int channels = kUnset;

    TextureOut() = default;
    TextureOut(const TextureOut&) = delete;
    TextureOut& operator=(const TextureOut&) = delete;
    ~TextureOut() { free_texture(&data); }

    bool untouched() const {
        return data == nullptr && size == kUnset && width == kUnset && height == kUnset && channels == kUnset;
    }
};

// An RGBA picture with rows from the top down, as image files store them.
struct Picture {
    int width;
    int height;
    std::vector<uint8_t> rgba;

    uint8_t* texel(int x, int row_from_top) {
        return rgba.data() + (static_cast<std::size_t>(row_from_top) * width + x) * 4;
    }
};

// A picture whose texels all differ in colour, fully opaque.
Picture varied_picture(int width, int height);

// Writes the first `channels` (1 to 4) of every texel as a PNG file: grey,
// grey and alpha, RGB or RGBA.
void write_png(const std::string& path, const Picture& picture, int channels);
// The same as a JPEG of quality 90 (1 or 3 channels: grey or RGB).
void write_jpeg(const std::string& path, const Picture& picture, int channels);

std::vector<uint8_t> read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace texture_test
