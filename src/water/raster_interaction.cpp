// One water interaction: the bound image as a scaled, rotated rectangle of
// two triangles centred on a world position.
#include <bit>
#include <cmath>
#include <cstdint>

#include "common/conversions.h"
#include "kiln_native.h"
#include "water/int_arithmetic.h"
#include "water/raster_bindings.h"

namespace {

// pi/180 in single precision.
constexpr float kRadiansPerDegree = std::bit_cast<float>(0x3C8EFA35u);
// A stamp side is capped at 1024 pixels: half extent 512.
constexpr float kMaxExtent = 1024.0f;
constexpr float kMaxHalfExtent = 512.0f;
// Pixels to fixed point with 8 fractional bits.
constexpr float kPixelToFixed = 256.0f;
// 0..1 host values to bytes.
constexpr float kUnitToByte = 255.0f;

float half_extent(float scale, int32_t size) {
    if (scale * static_cast<float>(size) > kMaxExtent) return kMaxHalfExtent;
    return 0.5f * scale * static_cast<float>(size);
}

// Low 8 bits of value * 255 truncated toward zero.
unsigned char unit_to_byte(float value) {
    return static_cast<unsigned char>(kiln::truncate_saturating(value * kUnitToByte));
}

}  // namespace

void Water_RasterInteraction(Vector2 position, Vector2 scale, float rotation, float strength, float secondary) {
    if (!water::bindings_usable()) return;
    const WaterRasterTarget& target = *water::bindings.target;
    const WaterRasterImage& image = *water::bindings.image;

    // 1. Centre in target pixels.
    const float px = (position.x - target.originX) * target.scaleX;
    const float py = (position.y - target.originY) * target.scaleY;

    // 2. Rotation.
    const float angle = -rotation * kRadiansPerDegree;
    const float s = std::sin(angle);
    const float c = std::cos(angle);

    // 3. Half extents.
    const float hw = half_extent(scale.x, image.width);
    const float hh = half_extent(scale.y, image.height);

    // 4. Corners in fixed point.
    const auto corner = [&](float lx, float ly) {
        return Point2D{kiln::truncate_saturating(((c * lx - s * ly) + px) * kPixelToFixed),
                       kiln::truncate_saturating(((s * lx + c * ly) + py) * kPixelToFixed)};
    };
    const Point2D corner1 = corner(-hw, -hh);
    const Point2D corner2 = corner(hw, -hh);
    const Point2D corner3 = corner(hw, hh);
    const Point2D corner4 = corner(-hw, hh);

    // 5. Texel-centred coordinates spanning the image edge to edge.
    const float right = static_cast<float>(image.width) - 0.5f;
    const float bottom = static_cast<float>(image.height) - 0.5f;
    const Vector2 uv1{-0.5f, -0.5f};
    const Vector2 uv2{right, -0.5f};
    const Vector2 uv3{right, bottom};
    const Vector2 uv4{-0.5f, bottom};

    // 6. Two counter-clockwise triangles sharing the diagonal 1-3.
    const unsigned char strengthByte = unit_to_byte(strength);
    const unsigned char secondaryByte = unit_to_byte(secondary);
    RasterizeTriangle(corner1, corner2, corner3, uv1, uv2, uv3, strengthByte, secondaryByte);
    RasterizeTriangle(corner1, corner3, corner4, uv1, uv3, uv4, strengthByte, secondaryByte);
}
