/*
 * Cuts a layer into tiles by sampling: each pixel's position in the whole picture is mapped to one
 * texel, which TexelColours then paints.
 */
#include "tiles.h"

namespace {

// The texel along one axis under the centre of pixel `pixel` of `pixels`.
int texel_under(int64_t pixel, int64_t pixels, int res) {
    // Whole-number form of (pixel + 0.5) * res / pixels. At res 1000 and 256 pixels, pixel 0 shows
    // texel 1 and pixel 255 texel 998.
    return static_cast<int>((2 * pixel + 1) * res / (2 * pixels));
}

}  // namespace

int deepest_zoom(int res) {
    // Res 1000 needs 8000 pixels across: 256 << 4 is 4096, 256 << 5 is 8192, so the answer is 5.
    int zoom = 0;
    while ((int64_t{kTilePixels} << zoom) < int64_t{8} * res) ++zoom;
    return zoom;
}

bool tile_exists(int res, int zoom, int x, int y) {
    if (zoom < 0 || zoom > deepest_zoom(res)) return false;
    const int64_t tiles = int64_t{1} << zoom;
    return x >= 0 && y >= 0 && x < tiles && y < tiles;
}

std::vector<uint8_t> tile_rgb(const World& w, Layer layer, int zoom, int x, int y) {
    const TexelColours colour(w, layer);
    const int64_t pixels = int64_t{kTilePixels} << zoom;  // across the whole world at this zoom
    int columns[kTilePixels];
    for (int p = 0; p < kTilePixels; ++p) columns[p] = texel_under(int64_t{x} * kTilePixels + p, pixels, w.res);
    std::vector<uint8_t> rgb(3 * kTilePixels * kTilePixels);
    uint8_t* out = rgb.data();
    for (int p = 0; p < kTilePixels; ++p) {
        // Flipped, because picture rows run downwards while z grows upwards.
        const int row = w.res - 1 - texel_under(int64_t{y} * kTilePixels + p, pixels, w.res);
        for (int q = 0; q < kTilePixels; ++q, out += 3) {
            const Rgb8 c = colour(columns[q], row);
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
        }
    }
    return rgb;
}
