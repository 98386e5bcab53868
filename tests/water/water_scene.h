// A bound source image and a 1200 x 1200 tiled target whose world origin and
// scale put world x = p / 2 - 10, y = p / 2 - 20 on whole pixel p.
#pragma once

#include <cstdint>
#include <vector>

#include "kiln_native.h"

struct WaterScene {
    static constexpr int kSide = 1200;
    static constexpr int kTileShift = 6;  // 64-pixel tiles
    static constexpr int kTilesPerRow = 19;

    WaterRasterImage image{};
    std::vector<uint8_t> texels;
    WaterRasterTarget target{};
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kSide * kSide, 0);
    std::vector<uint8_t> tileMask = std::vector<uint8_t>(kTilesPerRow * kTilesPerRow, 0);
    std::vector<int16_t> tileList = std::vector<int16_t>(kTilesPerRow * kTilesPerRow, -1);
    int32_t tileCount = 0;

    // A 16 x 16 source with every texel at `value`.
    explicit WaterScene(uint8_t value = 255) : texels(16 * 16, value) {
        image = {16, 16, 15, 15, 4};
        target.stride = kSide;
        target.maxCoord = (kSide - 1) * 256;
        target.originX = -10.0f;
        target.originY = -20.0f;
        target.scaleX = 2.0f;
        target.scaleY = 2.0f;
        target.tileShift = kTileShift;
        target.tilesPerRow = kTilesPerRow;
        target.maxTile = kTilesPerRow - 1;
    }

    void bind() {
        Water_RasterBindImage(&image, texels.data());
        Water_RasterBindTarget(&target, pixels.data(), tileMask.data(), tileList.data(), &tileCount);
    }

    static Vector2 world_at_pixel(int px, int py) {
        return {static_cast<float>(px) / 2.0f - 10.0f, static_cast<float>(py) / 2.0f - 20.0f};
    }

    uint8_t at(int px, int py) const { return pixels[py * kSide + px]; }

    std::vector<int16_t> listed() const { return {tileList.begin(), tileList.begin() + tileCount}; }
};
