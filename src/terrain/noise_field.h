// A fractal sum placed in a world's noise space, and the points of one row
// where it is needed, evaluated together through the batch kernels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "noise/fractal_batch.h"
#include "terrain/flagged_columns.h"

namespace terrain {

// The sum is sampled at (wx + offset_x, wz + offset_z).
struct NoiseField {
    noise::FractalParams sum;
    float offset_x, offset_z;
};

// One point through the scalar exports, for the per-point mask utilities.
float sample(const NoiseField& field, float wx, float wz);

// Gathers the points of a row where one field is needed (slot says where the
// value goes), then evaluates them all in one batch. It takes at most
// `capacity` adds between evaluations (a row's texels), allocated up front so
// that a row never allocates.
class PointBatch {
public:
    explicit PointBatch(size_t capacity) : slot_(capacity), x_(capacity), z_(capacity), value_(capacity) {}

    // Gathers the point if `wanted`. The point is written either way and
    // counted only if wanted, so a row's loop of adds needs no branch.
    void add_if(bool wanted, const NoiseField& field, int32_t slot, float wx, float wz) {
        slot_[n_] = slot;
        x_[n_] = wx + field.offset_x;
        z_[n_] = wz + field.offset_z;
        n_ += wanted ? 1 : 0;
    }
    void add(const NoiseField& field, int32_t slot, float wx, float wz) { add_if(true, field, slot, wx, wz); }

    // add(field, x, wx[x], wz) for each column x < n with flags[x] != 0; the
    // batch has room for n more.
    void add_flagged(const NoiseField& field, const uint8_t* flags, const float* wx, float wz, size_t n) {
        const size_t first = n_;
        n_ += list_flagged(flags, n, slot_.data() + first);
        for (size_t k = first; k < n_; ++k) {
            x_[k] = wx[slot_[k]] + field.offset_x;
            z_[k] = wz + field.offset_z;
        }
    }

    // The field's sum at (wx[x], wz) for every column x < n, into out; no
    // point may be waiting.
    void evaluate_row(const NoiseField& field, const float* wx, float wz, size_t n, float* out) {
        for (size_t x = 0; x < n; ++x) {
            x_[x] = wx[x] + field.offset_x;
            z_[x] = wz + field.offset_z;
        }
        noise::fractal_batch(field.sum, x_.data(), z_.data(), out, n);
    }

    // Evaluates the field's sum at every gathered point, calls use(slot, sum)
    // for each, then starts over.
    template <typename Use>
    void evaluate(const NoiseField& field, Use use) {
        if (n_ != 0) noise::fractal_batch(field.sum, x_.data(), z_.data(), value_.data(), n_);
        for (size_t k = 0; k < n_; ++k) use(slot_[k], value_[k]);
        n_ = 0;
    }

    // out[slot] = the sum at each gathered point.
    void evaluate_into(const NoiseField& field, float* out) {
        evaluate(field, [out](int32_t slot, float sum) { out[slot] = sum; });
    }

private:
    std::vector<int32_t> slot_;
    std::vector<float> x_, z_, value_;
    size_t n_ = 0;
};

}  // namespace terrain
