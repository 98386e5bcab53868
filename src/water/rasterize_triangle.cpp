// One textured triangle into the bound water map: tile marking over its
// bounding box, then an integer edge-function walk over whole-pixel samples
// with bilinear source sampling and saturating accumulation.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/conversions.h"
#include "kiln_native.h"
#include "water/int_arithmetic.h"
#include "water/raster_bindings.h"

namespace water {
namespace {

using kiln::truncate_saturating;
using kiln::wrapping_add;
using kiln::wrapping_sub;

// Vertices are fixed point with 8 fractional bits: one pixel is 256.
constexpr int32_t kPixelShift = 8;
constexpr int32_t kPixel = 1 << kPixelShift;
// 2^24: scales barycentric weights (area in 8-bit fixed point) to 16.16 texels.
constexpr float kWeightScale = 16777216.0f;
// 1/256, exact: from 8-bit fixed-point edge values back to pixels.
constexpr float kFixedToPixel = 0.00390625f;
// 2^16: texel coordinates to 16.16 fixed point.
constexpr float kTexelToFixed = 65536.0f;

// The edge function of edge a -> b at a sample, with the fill-rule bias that
// keeps a shared edge on exactly one side, and its steps per pixel.
struct EdgeFunction {
    int32_t value;
    int32_t stepX;  // added for +256 in X
    int32_t stepY;  // added for +256 in Y
};

EdgeFunction edge_function(Point2D a, Point2D b, int32_t X, int32_t Y) {
    int32_t bias;
    if (a.y == b.y) {
        bias = b.x <= a.x ? -1 : 0;
    } else {
        bias = b.y > a.y ? -1 : 0;
    }
    const int32_t e = wrapping_sub(fixed_product(wrapping_sub(b.x, a.x), wrapping_sub(Y, a.y)),
                                   fixed_product(wrapping_sub(b.y, a.y), wrapping_sub(X, a.x)));
    return {wrapping_add(e, bias), wrapping_sub(a.y, b.y), wrapping_sub(b.x, a.x)};
}

void mark_tiles(const RasterBindings& bound, int32_t boxMinX, int32_t boxMinY, int32_t boxMaxX, int32_t boxMaxY) {
    const WaterRasterTarget& target = *bound.target;
    const int32_t tx0 = std::max(0, (boxMinX >> kPixelShift) >> target.tileShift);
    const int32_t tx1 = std::min(target.maxTile, (boxMaxX >> kPixelShift) >> target.tileShift);
    const int32_t ty0 = std::max(0, (boxMinY >> kPixelShift) >> target.tileShift);
    const int32_t ty1 = std::min(target.maxTile, (boxMaxY >> kPixelShift) >> target.tileShift);
    for (int32_t ty = ty0; ty <= ty1; ++ty) {
        for (int32_t tx = tx0; tx <= tx1; ++tx) {
            const int32_t tile = ty * target.tilesPerRow + tx;
            if (bound.tileMask[tile] != 0) continue;
            bound.tileMask[tile] = 1;
            bound.tileList[*bound.tileCount] = static_cast<int16_t>(tile);
            ++*bound.tileCount;
        }
    }
}

// First whole-pixel sample at or after a box minimum (which is at least 0).
int64_t first_sample(int32_t boxMin) {
    return (static_cast<int64_t>(boxMin) + (kPixel - 1)) & ~static_cast<int64_t>(kPixel - 1);
}

// Bilinear sample at 16.16 texel coordinates, clamped to maxX and maxY.
int32_t sample_source(const WaterRasterImage& image, const uint8_t* texels, int32_t U, int32_t V) {
    U = std::max(U, 0);
    V = std::max(V, 0);
    const int32_t x = std::min(U >> 16, image.maxX);
    const int32_t y = std::min(V >> 16, image.maxY);
    const int32_t fu = (U >> 8) & 255;
    const int32_t fv = (V >> 8) & 255;
    const ptrdiff_t right = x < image.maxX ? 1 : 0;
    const ptrdiff_t below = y < image.maxY ? image.width : 0;
    const uint8_t* texel = texels + (x + (static_cast<ptrdiff_t>(y) << image.rowShift));
    const int32_t t00 = texel[0];
    const int32_t t10 = texel[right];
    const int32_t t01 = texel[below];
    const int32_t t11 = texel[below + right];
    const int32_t top = t00 + (((t10 - t00) * fu) >> 8);
    const int32_t bottom = t01 + (((t11 - t01) * fu) >> 8);
    return top + (((bottom - top) * fv) >> 8);
}

void rasterize_triangle(const RasterBindings& bound, Point2D p0, Point2D p1, Point2D p2, Vector2 uv0, Vector2 uv1,
                        Vector2 uv2, int32_t strength) {
    const WaterRasterTarget& target = *bound.target;
    const int32_t x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;

    // 1. Bounding box, clipped to the target.
    const int32_t boxMinX = std::max(0, std::min({x0, x1, x2}));
    const int32_t boxMinY = std::max(0, std::min({y0, y1, y2}));
    const int32_t boxMaxX = std::min(std::max({x0, x1, x2}), target.maxCoord);
    const int32_t boxMaxY = std::min(std::max({y0, y1, y2}), target.maxCoord);

    // 2. Tiles of the box are marked whether or not anything is drawn.
    mark_tiles(bound, boxMinX, boxMinY, boxMaxX, boxMaxY);

    // 3. Whole-pixel samples inside the box.
    const int64_t firstX = first_sample(boxMinX);
    const int64_t firstY = first_sample(boxMinY);
    if (firstX > boxMaxX || firstY > boxMaxY) return;
    const int32_t pixelX0 = static_cast<int32_t>(firstX) >> kPixelShift;
    const int32_t pixelY0 = static_cast<int32_t>(firstY) >> kPixelShift;
    const int32_t pixelX1 = boxMaxX >> kPixelShift;
    const int32_t pixelY1 = boxMaxY >> kPixelShift;
    const int32_t X = pixelX0 << kPixelShift;
    const int32_t Y = pixelY0 << kPixelShift;

    // 4. Edge functions at the first sample: edges 1->2, 2->0 and 0->1.
    EdgeFunction e12 = edge_function(p1, p2, X, Y);
    EdgeFunction e20 = edge_function(p2, p0, X, Y);
    EdgeFunction e01 = edge_function(p0, p1, X, Y);

    // 5. Texture-coordinate setup; a zero doubled area has no weights and
    // draws nothing.
    const int32_t area2 = wrapping_sub(fixed_product(wrapping_sub(x1, x0), wrapping_sub(y2, y0)),
                                       fixed_product(wrapping_sub(y1, y0), wrapping_sub(x2, x0)));
    if (area2 == 0) return;
    const float inv = kWeightScale / static_cast<float>(area2);
    const float du1 = (uv1.x - uv0.x) * inv;
    const float dv1 = (uv1.y - uv0.y) * inv;
    const float du2 = (uv2.x - uv0.x) * inv;
    const float dv2 = (uv2.y - uv0.y) * inv;
    const float stepX1 = static_cast<float>(wrapping_sub(y2, y0));
    const float stepX2 = static_cast<float>(wrapping_sub(y0, y1));
    const int32_t dudx = truncate_saturating(stepX1 * kFixedToPixel * du1 + stepX2 * kFixedToPixel * du2);
    const int32_t dvdx = truncate_saturating(stepX1 * kFixedToPixel * dv1 + stepX2 * kFixedToPixel * dv2);
    const float du1Row = du1 * kFixedToPixel;
    const float dv1Row = dv1 * kFixedToPixel;
    const float du2Row = du2 * kFixedToPixel;
    const float dv2Row = dv2 * kFixedToPixel;
    const float u0Fixed = uv0.x * kTexelToFixed;
    const float v0Fixed = uv0.y * kTexelToFixed;

    // Local copies: the pixel stores could otherwise alias the records and
    // force them to be reloaded for every sample.
    const WaterRasterImage image = *bound.image;
    const uint8_t* const texels = bound.texels;
    uint8_t* const pixels = bound.pixels;
    const int32_t stride = target.stride;
    for (int32_t py = pixelY0; py <= pixelY1; ++py) {
        // 6. Texture coordinates afresh from the row's first edge values.
        int32_t U = truncate_saturating((static_cast<float>(e20.value) * du1Row + u0Fixed) +
                                    static_cast<float>(e01.value) * du2Row);
        int32_t V = truncate_saturating((static_cast<float>(e20.value) * dv1Row + v0Fixed) +
                                    static_cast<float>(e01.value) * dv2Row);
        int32_t w12 = e12.value, w20 = e20.value, w01 = e01.value;
        uint8_t* row = pixels + static_cast<ptrdiff_t>(py) * stride;
        for (int32_t px = pixelX0; px <= pixelX1; ++px) {
            if (w12 >= 0 && w20 >= 0 && w01 >= 0) {
                // 7, 8. Bilinear source value, added with saturation.
                const int32_t value = sample_source(image, texels, U, V);
                row[px] = static_cast<uint8_t>(std::min(255, row[px] + ((value * strength) >> 8)));
            }
            w12 = wrapping_add(w12, e12.stepX);
            w20 = wrapping_add(w20, e20.stepX);
            w01 = wrapping_add(w01, e01.stepX);
            U = wrapping_add(U, dudx);
            V = wrapping_add(V, dvdx);
        }
        e12.value = wrapping_add(e12.value, e12.stepY);
        e20.value = wrapping_add(e20.value, e20.stepY);
        e01.value = wrapping_add(e01.value, e01.stepY);
    }
}

}  // namespace
}  // namespace water

void RasterizeTriangle(Point2D p0, Point2D p1, Point2D p2, Vector2 uv0, Vector2 uv1, Vector2 uv2,
                       unsigned char strength, unsigned char /*secondary: carried, no effect*/) {
    if (!water::bindings_usable()) return;
    water::rasterize_triangle(water::bindings, p0, p1, p2, uv0, uv1, uv2, strength);
}
