// Shrinks an RGBA picture to the sides of a texture level with the bytes
// stbir_resize_uint8 gives, one band of rows at a time, so that the rows of a
// level can be shared among workers.
#pragma once

#include <cstdint>
#include <vector>

namespace texture {

// One axis in gather form: output sample k sums weight[t] * input sample
// source[t] for first[k] <= t < first[k + 1], in the order the resizer adds
// them (its contributors ascending), each sum starting from 0.
struct AxisTaps {
    std::vector<int> first;
    std::vector<int> source;  // clamped to the picture
    std::vector<float> weight;
    int widest = 0;  // most input samples one output sample spans
};

class LevelResampler {
public:
    // True when neither axis grows; a growing axis takes the resizer's other
    // path, which only stbir_resize_uint8 itself serves.
    static bool shrinks(int w, int h, int level_w, int level_h);

    LevelResampler(int w, int h, int level_w, int level_h);

    // Writes rows row_begin .. row_end - 1 of the level (RGBA, rows packed)
    // from `rows` on. Bands may run at once on any workers.
    void resample_rows(const uint8_t* decoded, int row_begin, int row_end, uint8_t* rows) const;

    // Weighted texel sums those rows take: the input rows they read shrunk
    // across, then the output texels summed down.
    double tap_count(int row_begin, int row_end) const;

private:
    int w_;
    int level_w_;
    AxisTaps across_;
    AxisTaps down_;
};

}  // namespace texture
