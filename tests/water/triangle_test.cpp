#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "water_scene.h"

namespace {

constexpr int kPx = 600;
constexpr int kPy = 600;

Point2D at_pixel(int px, int py) { return {px * 256, py * 256}; }

TEST(WaterTriangle, MarksItsBoxAndDrawsOnlyCounterClockwise) {
    struct Case {
        const char* name;
        Point2D p0, p1, p2;
        int probeX, probeY;  // a pixel inside the triangle's outline
        bool draws;
        std::vector<int16_t> tiles;
    };
    // Tiles are 64 pixels; tile index = ty * 19 + tx.
    const Case cases[] = {
        {"counter-clockwise", at_pixel(100, 100), at_pixel(140, 100), at_pixel(100, 140), 110, 110, true,
         {20, 21, 39, 40}},
        {"clockwise marks its tiles only", at_pixel(100, 100), at_pixel(100, 140), at_pixel(140, 100), 110, 110,
         false, {20, 21, 39, 40}},
        // Its sample (65, 65) passes all three edge tests, but the doubled area
        // rounds to 0, leaving no texture-coordinate weights.
        {"zero doubled area marks its tile only", at_pixel(65, 65), {65 * 256 + 1, 65 * 256},
         {65 * 256, 65 * 256 + 1}, 65, 65, false, {20}},
        {"wholly at negative coordinates marks nothing", at_pixel(-50, -50), at_pixel(-10, -50),
         at_pixel(-50, -10), 0, 0, false, {}},
        {"straddling the origin is clipped to it", at_pixel(-10, -10), at_pixel(30, -10), at_pixel(-10, 30), 0, 0,
         true, {0}},
        {"past maxCoord is clipped to the last pixel", at_pixel(1190, 1190), at_pixel(1300, 1190),
         at_pixel(1190, 1300), 1199, 1199, true, {360}},
    };
    for (const Case& c : cases) {
        WaterScene scene;
        scene.bind();
        RasterizeTriangle(c.p0, c.p1, c.p2, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, 255, 0);
        EXPECT_EQ(scene.listed(), c.tiles) << c.name;
        EXPECT_EQ(scene.at(c.probeX, c.probeY), c.draws ? 254 : 0) << c.name;
        if (!c.draws) {
            EXPECT_EQ(std::count(scene.pixels.begin(), scene.pixels.end(), 0), WaterScene::kSide * WaterScene::kSide)
                << c.name;
        }
    }
}

TEST(WaterTriangle, RecordsWithShiftsBeyondTheirIntegersDrawAndMarkNothing) {
    // A shift by 32 or more bits, or by a negative count, has no defined
    // result; such a record describes no layout.
    struct Case {
        const char* name;
        int32_t tileShift, rowShift;
    };
    const Case cases[] = {
        {"tile shift 32", 32, 4}, {"tile shift -1", -1, 4}, {"row shift 31", 6, 31}, {"row shift -2", 6, -2}};
    for (const Case& c : cases) {
        WaterScene scene;
        scene.target.tileShift = c.tileShift;
        scene.image.rowShift = c.rowShift;
        scene.bind();
        RasterizeTriangle(at_pixel(100, 100), at_pixel(140, 100), at_pixel(100, 140), {0.0f, 0.0f}, {0.0f, 0.0f},
                          {0.0f, 0.0f}, 255, 0);
        Water_RasterInteraction(WaterScene::world_at_pixel(kPx, kPy), {1.0f, 1.0f}, 0.0f, 1.0f, 0.0f);
        EXPECT_EQ(scene.tileCount, 0) << c.name;
        EXPECT_EQ(std::count(scene.pixels.begin(), scene.pixels.end(), 0), WaterScene::kSide * WaterScene::kSide)
            << c.name;
    }
}

// The two triangles share the diagonal; the lower-right one (corners 1, 2, 3)
// owns it.
TEST(WaterTriangle, DiagonalBelongsToFirstTriangle) {
    const Point2D c1{(kPx - 8) * 256, (kPy - 8) * 256}, c2{(kPx + 8) * 256, (kPy - 8) * 256};
    const Point2D c3{(kPx + 8) * 256, (kPy + 8) * 256}, c4{(kPx - 8) * 256, (kPy + 8) * 256};
    const Vector2 uv{0.0f, 0.0f};
    WaterScene first, second;
    first.bind();
    RasterizeTriangle(c1, c2, c3, uv, uv, uv, 255, 0);
    second.bind();
    RasterizeTriangle(c1, c3, c4, uv, uv, uv, 255, 0);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(first.at(kPx - 8 + k, kPy - 8 + k), 254) << k;
        EXPECT_EQ(second.at(kPx - 8 + k, kPy - 8 + k), 0) << k;
    }
}

// In a triangle this large the row-start edge values exceed 2^24 (E_20 is
// 62796185 on row 3), so their conversion to float rounds before the
// texture-coordinate products; exact integer edge values would shift the
// sample fraction and, on a checkerboard, give 151, 105 and 83 here.
TEST(WaterTriangle, RowStartEdgeValuesAreRoundedToFloat) {
    WaterScene scene;
    scene.image = {16, 8, 15, 7, 4};
    scene.texels.assign(16 * 8, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) scene.texels[y * 16 + x] = (x + y) % 2 != 0 ? 255 : 0;
    }
    scene.bind();
    RasterizeTriangle({-50951, 157760}, {51448, -104384}, {51448, 157760}, {-0.5f, -0.5f}, {15.5f, 7.5f},
                      {-0.5f, 7.5f}, 255, 0);
    struct Case {
        int x, y;
        uint8_t value;
    };
    const Case cases[] = {{45, 3, 152}, {56, 3, 104}, {61, 3, 82}};
    for (const Case& c : cases) EXPECT_EQ(scene.at(c.x, c.y), c.value) << c.x << ", " << c.y;
}


}  // namespace
