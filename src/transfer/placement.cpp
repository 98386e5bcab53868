/*
 * Projects a footprint's four local corners into target texels, which bound the parallel walk over
 * the map.
 */
#include "transfer/placement.h"

#include "common/conversions.h"

namespace transfer {
namespace {

// A local corner at height center.y through rows 0 and 2 of localToWorld, then
// into target texels.
Vector2i corner_texel(const Placement& p, float lx, float lz, int32_t res) {
    const Matrix4& m = p.localToWorld;
    const float ly = p.center.y;
    const float wx = ((m.m00 * lx + m.m01 * ly) + m.m02 * lz) + m.m03;
    const float wz = ((m.m20 * lx + m.m21 * ly) + m.m22 * lz) + m.m23;
    const float r = static_cast<float>(res);
    // With position.x -1000, size.x 2000 and res 512, wx 0 lands on texel 256; wx 1000 would give
    // 512 and is held at 511.
    return {kiln::truncate_clamped(((wx - p.position.x) / p.size.x) * r, 0, res - 1),
            kiln::truncate_clamped(((wz - p.position.z) / p.size.z) * r, 0, res - 1)};
}

}  // namespace

Footprint footprint(const Placement& p, float ex, float ez, int32_t res) {
    const float x0 = p.center.x - ex, x1 = p.center.x + ex;
    const float z0 = p.center.z - ez, z1 = p.center.z + ez;
    // All four corners are transformed because a rotated footprint is not aligned with the map's
    // axes.
    return {corner_texel(p, x0, z0, res), corner_texel(p, x1, z0, res), corner_texel(p, x0, z1, res),
            corner_texel(p, x1, z1, res)};
}

}  // namespace transfer
