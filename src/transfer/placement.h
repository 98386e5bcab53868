// Where a placed object's stamp lands in a world map: the footprint, the walk
// over its texels and the position of each visited texel in world, local and
// stamp-frame terms.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "common/grid_sampling.h"
#include "kiln_native.h"
#include "texture_data/for_each_parallel.h"

namespace transfer {

// Resolutions a transfer can work with: a world map needs a texel, a stamp an
// inside (its outer ring is never read, so it needs at least 3 x 3). A call
// given anything less returns before touching a buffer.
inline constexpr int32_t kMinStampRes = 3;
inline bool usable_map(int32_t res) { return res >= 1; }
inline bool usable_stamp(int32_t N) { return N >= kMinStampRes; }
inline bool usable_maps(std::initializer_list<int32_t> res) { return std::ranges::all_of(res, usable_map); }
inline bool usable_stamps(std::initializer_list<int32_t> N) { return std::ranges::all_of(N, usable_stamp); }

// The placement arguments every transfer takes.
struct Placement {
    Vector3 position;  // world position of the terrain's low corner; y: world height of normalised 0
    Vector3 size;      // world extent of the maps; y: world height span of normalised 0..1
    Vector3 mapSize;   // local extent of every stamp; y: local height of stamp height 1
    Vector3 mapOffset;  // from center back to the stamps' low corner
    Matrix4 localToWorld;
    Matrix4 worldToLocal;
    Vector3 center;
};

// The four texel corners handed to the walk: a, b on the low local z edge,
// c, d on the high one, each triangle counter-clockwise for a proper transform.
struct Footprint {
    Vector2i a, b, c, d;
};

// The square of half-extent (ex, ez) around center, through localToWorld into
// texels of a map of resolution res, each coordinate clamped into the map on
// its own (an overhanging footprint is pressed onto the edge, not clipped).
Footprint footprint(const Placement& p, float ex, float ez, int32_t res);

// Position of a stamp sample in stamp texels: 0 at the frame's low edge, N - 1
// at its high edge.
struct StampCoords {
    float u, v;
};

// One visited texel of the target map.
struct FootprintTexel {
    int32_t x, z;
    size_t index;  // z * res + x, the texel's element within a plane
    float u, v;    // normalised texel centre
    float wx, wz;  // world position of the texel centre
    float lx, lz;  // local offset from center of that world point at height 0
    float fu, fv;  // position in the stamp frame, 0..1 across it

    StampCoords stamp(int32_t N) const {
        const float last = static_cast<float>(N - 1);
        return {fu * last, fv * last};
    }
};

inline FootprintTexel footprint_texel(const Placement& p, int32_t res, int32_t x, int32_t z) {
    const Matrix4& m = p.worldToLocal;
    FootprintTexel t;
    t.x = x;
    t.z = z;
    t.index = static_cast<size_t>(z) * static_cast<size_t>(res) + static_cast<size_t>(x);
    t.u = kiln::texel_centre(x, res);
    t.v = kiln::texel_centre(z, res);
    t.wx = t.u * p.size.x + p.position.x;
    t.wz = t.v * p.size.z + p.position.z;
    // The world point (wx, 0, wz) through the matrix, its y term included: a
    // NaN or infinite m01 or m21 times 0 makes the offset NaN.
    constexpr float kGroundY = 0.0f;
    t.lx = (((m.m00 * t.wx + m.m01 * kGroundY) + m.m02 * t.wz) + m.m03) - p.center.x;
    t.lz = (((m.m20 * t.wx + m.m21 * kGroundY) + m.m22 * t.wz) + m.m23) - p.center.z;
    t.fu = (t.lx + p.mapOffset.x) / p.mapSize.x;
    t.fv = (t.lz + p.mapOffset.z) / p.mapSize.z;
    return t;
}

// Calls rule(FootprintTexel) once for every texel of the footprint, on workers
// that own disjoint row bands of the target map.
template <typename Rule>
void walk_footprint(const Placement& p, float ex, float ez, int32_t res, Rule rule) {
    const Footprint f = footprint(p, ex, ez, res);
    texture_data::for_each_parallel(f.a, f.b, f.c, f.d,
                                    [&p, res, &rule](int32_t x, int32_t z) { rule(footprint_texel(p, res, x, z)); });
}

}  // namespace transfer
