// A fractal sum placed in a world's noise space, and the points of one row
// where it is needed, evaluated together through the batch kernels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "noise/fractal_batch.h"

namespace terrain {

// The sum is sampled at (wx + offset_x, wz + offset_z).
struct NoiseField {
    noise::FractalParams sum;
    float offset_x, offset_z;
};

// One point through the scalar exports, for the per-point mask utilities.
float sample(const NoiseField& field, float wx, float wz);

// Gathers the points of a row where one field is needed (slot says where the
// value goes), then evaluates them all in one batch. Capacity is reserved up
// front so a row never allocates.
class PointBatch {
public:
    explicit PointBatch(size_t capacity) {
        slot_.reserve(capacity);
        x_.reserve(capacity);
        z_.reserve(capacity);
        value_.reserve(capacity);
    }

    void add(const NoiseField& field, int32_t slot, float wx, float wz) {
        slot_.push_back(slot);
        x_.push_back(wx + field.offset_x);
        z_.push_back(wz + field.offset_z);
    }

    // Evaluates the field's sum at every gathered point, calls use(slot, sum)
    // for each, then starts over.
    template <typename Use>
    void evaluate(const NoiseField& field, Use use) {
        const size_t n = slot_.size();
        value_.resize(n);
        if (n != 0) noise::fractal_batch(field.sum, x_.data(), z_.data(), value_.data(), n);
        for (size_t k = 0; k < n; ++k) use(slot_[k], value_[k]);
        slot_.clear();
        x_.clear();
        z_.clear();
    }

    // out[slot] = the sum at each gathered point.
    void evaluate_into(const NoiseField& field, float* out) {
        evaluate(field, [out](int32_t slot, float sum) { out[slot] = sum; });
    }

private:
    std::vector<int32_t> slot_;
    std::vector<float> x_, z_, value_;
};

}  // namespace terrain
