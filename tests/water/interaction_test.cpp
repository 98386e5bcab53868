/*
 * Draws textured stamps into a byte target and checks which pixels change, by how much, and which
 * tiles are recorded as touched. The raster calls take no scene: they work on whatever image and
 * target were bound last, so a test prepares its scene, binds it, draws, and then reads the
 * pixels, tile mask and tile list back. Expected values are worked out by hand from the stamp's
 * placement, the sampling and the 8-bit scaling of each contribution.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "water_scene.h"

namespace {

// The centre pixel of most stamps. Even a stamp capped at 1024 pixels stays clear of the target's
// edges here, covering 88 to 1111, so its measured extent is not cut by clipping.
constexpr int kPx = 600;
constexpr int kPy = 600;

// Bounds are inclusive and start inverted, so the first drawn pixel sets all four; if nothing is
// drawn, the maxima stay at -1.
struct Extent {
    int minX = WaterScene::kSide, minY = WaterScene::kSide, maxX = -1, maxY = -1;
    long drawn = 0;
};

Extent drawn_extent(const WaterScene& scene) {
    Extent e;
    for (int y = 0; y < WaterScene::kSide; ++y) {
        for (int x = 0; x < WaterScene::kSide; ++x) {
            if (scene.at(x, y) == 0) continue;
            e.minX = std::min(e.minX, x);
            e.maxX = std::max(e.maxX, x);
            e.minY = std::min(e.minY, y);
            e.maxY = std::max(e.maxY, y);
            ++e.drawn;
        }
    }
    return e;
}

TEST(WaterInteraction, StampCoversHalfOpenPixelRectangle) {
    struct Case {
        const char* name;
        Vector2 scale;
        int halfX, halfY;
    };
    // Unit scale is 16 pixels a side, so the half sizes are 8 * scale up to 512: 64.5 * 16 = 1032
    // is capped to 1024, while 64 * 16 = 1024 is just allowed. In 1/256 pixel units a side of 1024
    // is 2^18, and a product of two such sides is 2^36.
    const Case cases[] = {
        {"unit scale covers px-8 .. px+7", {1.0f, 1.0f}, 8, 8},
        {"scaled by 4", {4.0f, 2.0f}, 32, 16},
        {"width beyond 1024 is capped at 1024", {100.0f, 1.0f}, 512, 8},
        {"height beyond 1024 is capped at 1024", {1.0f, 64.5f}, 8, 512},
        {"exactly 1024 wide is left as is", {64.0f, 1.0f}, 512, 8},
        {"both sides capped: edge products exceed 32 bits", {64.5f, 300.0f}, 512, 512},
    };
    for (const Case& c : cases) {
        WaterScene scene;
        scene.bind();
        Water_RasterInteraction(WaterScene::world_at_pixel(kPx, kPy), c.scale, 0.0f, 1.0f, 0.0f);
        const Extent e = drawn_extent(scene);
        EXPECT_EQ(e.minX, kPx - c.halfX) << c.name;
        EXPECT_EQ(e.maxX, kPx + c.halfX - 1) << c.name;
        EXPECT_EQ(e.minY, kPy - c.halfY) << c.name;
        EXPECT_EQ(e.maxY, kPy + c.halfY - 1) << c.name;
        // The extent alone would miss gaps between the two triangles; the pixel count must also
        // equal the full area, such as 16 * 16 = 256 at unit scale.
        EXPECT_EQ(e.drawn, 4L * c.halfX * c.halfY) << c.name << ": rectangle has holes";
    }
}

// Every pixel of the stamp, the diagonal 1-3 included, takes one
// contribution: a pixel drawn by both triangles would show twice the value.
TEST(WaterInteraction, SharedDiagonalDrawnOnce) {
    WaterScene scene(100);
    scene.bind();
    Water_RasterInteraction(WaterScene::world_at_pixel(kPx, kPy), {1.0f, 1.0f}, 0.0f, 1.0f, 0.0f);
    for (int y = kPy - 8; y < kPy + 8; ++y) {
        // One contribution is (100 * 255) >> 8 = 99; a pixel drawn twice would hold 198.
        for (int x = kPx - 8; x < kPx + 8; ++x) ASSERT_EQ(scene.at(x, y), 99) << x << ", " << y;
    }
}

TEST(WaterInteraction, AccumulatesWithSaturation) {
    struct Case {
        const char* name;
        uint8_t source;
        float strength;
        uint8_t before;
        uint8_t after;
    };
    // A contribution is (source * strength byte) >> 8: 21 * 255 = 5355 gives 20, and strength 0.5
    // becomes byte 127, so 255 * 127 = 32385 gives 126.
    const Case cases[] = {
        {"strength 1.0 is byte 255: a source of 255 adds 254", 255, 1.0f, 0, 254},
        {"a contribution of 20 on 250 saturates at 255", 21, 1.0f, 250, 255},
        {"below saturation the contribution is added", 21, 1.0f, 200, 220},
        {"strength byte is value * 255 truncated", 255, 0.5f, 10, 10 + 126},
        {"strength 0 adds nothing", 255, 0.0f, 7, 7},
    };
    for (const Case& c : cases) {
        WaterScene scene(c.source);
        std::fill(scene.pixels.begin(), scene.pixels.end(), c.before);
        scene.bind();
        Water_RasterInteraction(WaterScene::world_at_pixel(kPx, kPy), {1.0f, 1.0f}, 0.0f, c.strength, 0.0f);
        EXPECT_EQ(scene.at(kPx, kPy), c.after) << c.name;
        EXPECT_EQ(scene.at(kPx - 8, kPy - 8), c.after) << c.name;
        // The right edge is exclusive: the last column drawn is kPx + 7.
        EXPECT_EQ(scene.at(kPx + 8, kPy), c.before) << c.name << ": outside the stamp";
    }
}

// Source texel (x, y) holds 8x + 8y. At stamp pixel (i, j) the sample sits at
// texel coordinate (i - 0.5, j - 0.5): negative coordinates read texel 0, the
// half-texel fraction adds 4 per axis, and maxX / maxY stop both the column
// and its right (or lower) neighbour. In the upper-left triangle the row
// coordinates start from an edge value that carries the fill-rule bias, which
// takes 1/4096 texel off V and turns the row fraction 128 into 127.
TEST(WaterInteraction, BilinearSampleOfGradient) {
    struct Case {
        const char* name;
        int maxX, maxY;
    };
    const Case cases[] = {{"whole image readable", 15, 15}, {"reads stop at texel 7", 7, 7}};
    for (const Case& c : cases) {
        WaterScene scene;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) scene.texels[y * 16 + x] = static_cast<uint8_t>(8 * x + 8 * y);
        }
        scene.image.maxX = c.maxX;
        scene.image.maxY = c.maxY;
        scene.bind();
        Water_RasterInteraction(WaterScene::world_at_pixel(kPx, kPy), {1.0f, 1.0f}, 0.0f, 1.0f, 0.0f);
        // Expected sample along one axis, before scaling. With maxIndex 7, k = 7 blends texels 6
        // and 7 into 48 + 4 = 52, while k = 8 and above read only texel 7 and give 56.
        const auto axis = [](int k, int maxIndex, int half) {
            if (k == 0) return 0;
            return k - 1 < maxIndex ? 8 * (k - 1) + half : 8 * maxIndex;
        };
        for (int j = 0; j < 16; ++j) {
            for (int i = 0; i < 16; ++i) {
                // Pixels on the diagonal belong to the other triangle and keep 4. For i = 3, j = 5
                // the value is 20 + 35 = 55, drawn as (55 * 255) >> 8 = 54.
                const int rowHalf = j > i ? 3 : 4;
                const int value = axis(i, c.maxX, 4) + axis(j, c.maxY, rowHalf);
                ASSERT_EQ(scene.at(kPx - 8 + i, kPy - 8 + j), (value * 255) >> 8)
                    << c.name << " at stamp pixel " << i << ", " << j;
            }
        }
    }
}

// A quarter turn of a square maps it onto itself with the image turned.
TEST(WaterInteraction, RotationTurnsTheImage) {
    WaterScene scene;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) scene.texels[y * 16 + x] = static_cast<uint8_t>(x < 8 ? 200 : 0);
    }
    scene.bind();
    Water_RasterInteraction(WaterScene::world_at_pixel(kPx, kPy), {1.0f, 1.0f}, 0.0f, 1.0f, 0.0f);
    // The probes sit 4 pixels either side of the centre, well away from the blend between the
    // bright and dark halves.
    EXPECT_GT(scene.at(kPx - 4, kPy), 0);
    EXPECT_EQ(scene.at(kPx + 4, kPy), 0);

    WaterScene turned;
    turned.texels = scene.texels;
    turned.bind();
    Water_RasterInteraction(WaterScene::world_at_pixel(kPx, kPy), {1.0f, 1.0f}, 90.0f, 1.0f, 0.0f);
    // Rotation is by -rotation: the left half (low x) turns to high y.
    EXPECT_EQ(turned.at(kPx, kPy - 4), 0);
    EXPECT_GT(turned.at(kPx, kPy + 4), 0);
}

TEST(WaterInteraction, TilesListedOnceInFirstTouchOrder) {
    WaterScene scene;
    scene.bind();
    // A stamp on pixel 640 spans pixels 632 .. 647: tiles 9 and 10 on both axes.
    const Vector2 straddling = WaterScene::world_at_pixel(640, 640);
    Water_RasterInteraction(straddling, {1.0f, 1.0f}, 0.0f, 1.0f, 0.0f);
    // Tiles are 64 pixels wide with 19 to a row, and the index is ty * 19 + tx. The order is row
    // by row: 180, 181, 199, 200.
    const std::vector<int16_t> expected = {9 * 19 + 9, 9 * 19 + 10, 10 * 19 + 9, 10 * 19 + 10};
    EXPECT_EQ(scene.listed(), expected);
    for (int16_t tile : expected) EXPECT_EQ(scene.tileMask[tile], 1) << tile;

    // Turned by 30 degrees, the stamp reaches about 11 pixels from its centre, so it still touches
    // only these four tiles and can add no new one.
    Water_RasterInteraction(straddling, {1.0f, 1.0f}, 30.0f, 1.0f, 0.0f);
    EXPECT_EQ(scene.listed(), expected) << "a tile whose mask byte is set is not listed again";

    // Taken after both draws, so the cases below must leave the accumulated pixels unchanged as
    // well as the list.
    const std::vector<uint8_t> before = scene.pixels;
    struct Case {
        const char* name;
        Vector2 position;
    };
    const Case offTarget[] = {
        {"wholly at negative pixels", WaterScene::world_at_pixel(-40, -40)},
        {"beyond the last tile", WaterScene::world_at_pixel(5000, 600)},
        {"beyond the fixed-point range", {1.0e12f, 1.0e12f}},
        {"beyond the fixed-point range, negative", {-1.0e12f, 300.0f}},
        {"not a number", {std::nanf(""), 300.0f}},
    };
    for (const Case& c : offTarget) {
        Water_RasterInteraction(c.position, {1.0f, 1.0f}, 0.0f, 1.0f, 0.0f);
        EXPECT_EQ(scene.listed(), expected) << c.name;
        EXPECT_TRUE(scene.pixels == before) << c.name;
    }
}

TEST(WaterInteraction, NothingHappensUntilBothBindingsExist) {
    struct Case {
        const char* name;
        bool image, target;
    };
    const Case cases[] = {{"image unbound", false, true}, {"target unbound", true, false}};
    for (const Case& c : cases) {
        WaterScene scene;
        // Passing null explicitly matters: it replaces any binding left by an earlier test, whose
        // scene no longer exists.
        Water_RasterBindImage(c.image ? &scene.image : nullptr, c.image ? scene.texels.data() : nullptr);
        if (c.target) {
            Water_RasterBindTarget(&scene.target, scene.pixels.data(), scene.tileMask.data(), scene.tileList.data(),
                                   &scene.tileCount);
        } else {
            Water_RasterBindTarget(nullptr, nullptr, nullptr, nullptr, nullptr);
        }
        // Corners are in 1/256 pixel units, in the winding that draws. The direct call shows that
        // the triangle routine also stops by itself when a binding is absent, not just the stamp
        // call above it.
        const Point2D a{(kPx - 8) * 256, (kPy - 8) * 256}, b{(kPx + 8) * 256, (kPy - 8) * 256};
        const Point2D d{(kPx + 8) * 256, (kPy + 8) * 256};
        Water_RasterInteraction(WaterScene::world_at_pixel(kPx, kPy), {1.0f, 1.0f}, 0.0f, 1.0f, 0.0f);
        RasterizeTriangle(a, b, d, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, 255, 0);
        EXPECT_EQ(scene.tileCount, 0) << c.name;
        EXPECT_EQ(std::count(scene.pixels.begin(), scene.pixels.end(), 0), WaterScene::kSide * WaterScene::kSide)
            << c.name;
        EXPECT_EQ(std::count(scene.tileMask.begin(), scene.tileMask.end(), 0), 19 * 19) << c.name;
    }
}

}  // namespace
