// Visits the texels of a quadrilateral map region in horizontal bands.
#pragma once

#include <algorithm>
#include <cstdint>

#include "kiln_native.h"
#include "threading/parallel_call.h"

namespace texture_data {

// Edge value of texel (x, z) against the directed edge p -> q (a corner's y is
// its row z), stepped along a row: non-negative on the left of the edge (x
// right, z up) and on it. Products of two coordinate differences need 64 bits
// once a side passes 46340 texels; below that the values are the 32-bit ones.
struct EdgeWalk {
    int64_t value;
    int64_t step_x;

    EdgeWalk(Vector2i p, Vector2i q, int32_t x, int32_t z)
        : value((int64_t{q.x} - p.x) * (int64_t{z} - p.y) - (int64_t{q.y} - p.y) * (int64_t{x} - p.x)),
          step_x(-(int64_t{q.y} - p.y)) {}
    void next() { value += step_x; }
};

// The union of triangles (a, b, c) and (c, b, d) with its bounding box.
struct Region {
    Vector2i a, b, c, d;
    int32_t minX, maxX, minZ, maxZ;

    Region(Vector2i a_, Vector2i b_, Vector2i c_, Vector2i d_)
        : a(a_),
          b(b_),
          c(c_),
          d(d_),
          minX(std::min({a_.x, b_.x, c_.x, d_.x})),
          maxX(std::max({a_.x, b_.x, c_.x, d_.x})),
          minZ(std::min({a_.y, b_.y, c_.y, d_.y})),
          maxZ(std::max({a_.y, b_.y, c_.y, d_.y})) {}

    int64_t rows() const { return int64_t{maxZ} - minZ + 1; }

    // Rows of worker k of T: minZ + k*H/T up to minZ + (k*H + H)/T - 1 (empty
    // when the first exceeds the last), in 64 bits so that k*H cannot wrap.
    int32_t band_first(uint32_t k, uint32_t T) const {
        return static_cast<int32_t>(minZ + (int64_t{k} * rows()) / T);
    }
    int32_t band_last(uint32_t k, uint32_t T) const {
        return static_cast<int32_t>(minZ + (int64_t{k} * rows() + rows()) / T - 1);
    }

    // Calls f(x, z) for every covered texel of rows z0 .. z1, row by row, each
    // row from minX up; a texel in both triangles once.
    template <typename F>
    void walk_rows(int32_t z0, int32_t z1, F& f) const {
        for (int64_t z = z0; z <= z1; ++z) {
            const int32_t row = static_cast<int32_t>(z);
            EdgeWalk ab(a, b, minX, row), bc(b, c, minX, row), ca(c, a, minX, row);
            EdgeWalk cb(c, b, minX, row), bd(b, d, minX, row), dc(d, c, minX, row);
            for (int64_t x = minX; x <= maxX; ++x) {
                const bool first = ab.value >= 0 && bc.value >= 0 && ca.value >= 0;
                const bool second = cb.value >= 0 && bd.value >= 0 && dc.value >= 0;
                if (first || second) f(static_cast<int32_t>(x), row);
                ab.next(), bc.next(), ca.next(), cb.next(), bd.next(), dc.next();
            }
        }
    }
};

// Calls f(x, z) once for every texel of the bounding box that lies inside or on
// the border of triangle (a, b, c) or of triangle (c, b, d); both triangles
// must run counter-clockwise, so a mirrored quad covers at most its edges.
// Worker k of T takes rows minZ + k*H/T up to minZ + (k*H + H)/T - 1.
template <typename F>
void for_each_parallel(Vector2i a, Vector2i b, Vector2i c, Vector2i d, F f) {
    const Region region(a, b, c, d);
    threading::parallel_call([&](uint32_t count, uint32_t index) {
        region.walk_rows(region.band_first(index, count), region.band_last(index, count), f);
    });
}

}  // namespace texture_data
