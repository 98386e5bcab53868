// Visits the texels of a quadrilateral map region in horizontal bands.
#pragma once

#include <algorithm>
#include <cstdint>

#include "kiln_native.h"
#include "threading/parallel_call.h"

namespace texture_data {

// Edge value of texel (x, z) against the directed edge p -> q (a corner's y is
// its row z), stepped along a row: non-negative on the left of the edge (x
// right, z up) and on it.
struct EdgeWalk {
    int32_t value;
    int32_t step_x;

    EdgeWalk(Vector2i p, Vector2i q, int32_t x, int32_t z)
        : value((q.x - p.x) * (z - p.y) - (q.y - p.y) * (x - p.x)), step_x(-(q.y - p.y)) {}
    void next() { value += step_x; }
};

// Calls f(x, z) once for every texel of the bounding box that lies inside or on
// the border of triangle (a, b, c) or of triangle (c, b, d); both triangles
// must run counter-clockwise, so a mirrored quad covers at most its edges.
// Worker k of T takes rows minZ + k*H/T up to minZ + (k*H + H)/T - 1.
template <typename F>
void for_each_parallel(Vector2i a, Vector2i b, Vector2i c, Vector2i d, F f) {
    const int32_t minX = std::min({a.x, b.x, c.x, d.x});
    const int32_t maxX = std::max({a.x, b.x, c.x, d.x});
    const int32_t minZ = std::min({a.y, b.y, c.y, d.y});
    const int32_t maxZ = std::max({a.y, b.y, c.y, d.y});
    const int32_t H = maxZ - minZ + 1;

    threading::parallel_call([&](uint32_t count, uint32_t index) {
        const int32_t T = static_cast<int32_t>(count);
        const int32_t k = static_cast<int32_t>(index);
        const int32_t z0 = minZ + (k * H) / T;
        const int32_t z1 = minZ + (k * H + H) / T - 1;
        for (int32_t z = z0; z <= z1; ++z) {
            EdgeWalk ab(a, b, minX, z), bc(b, c, minX, z), ca(c, a, minX, z);
            EdgeWalk cb(c, b, minX, z), bd(b, d, minX, z), dc(d, c, minX, z);
            for (int32_t x = minX; x <= maxX; ++x) {
                const bool first = ab.value >= 0 && bc.value >= 0 && ca.value >= 0;
                const bool second = cb.value >= 0 && bd.value >= 0 && dc.value >= 0;
                if (first || second) f(x, z);
                ab.next(), bc.next(), ca.next(), cb.next(), bd.next(), dc.next();
            }
        }
    });
}

}  // namespace texture_data
