// Resamples an RGBA picture to the sides of a texture level with the bytes
// stbir_resize_uint8 gives, one block of rows and columns at a time, so that
// a level can be shared among workers.
#pragma once

#include <cstdint>
#include <memory>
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

// The same taps for runs of kRun neighbouring output samples, interleaved so
// that a run's sums advance together: tap i of sample j of run g is entry
// start[g] + i * kRun + j. Shorter lists are padded with weight 0, which
// leaves a sum unchanged (a sum from +0 of finite products is never -0).
struct RunTaps {
    static constexpr int kRun = 4;
    std::vector<int> start;  // per run, and one past the last
    std::vector<int> source;
    std::vector<float> weight;
    std::vector<int> lowest, highest;  // input samples a run reads
};

class LevelResampler {
public:
    LevelResampler(int w, int h, int level_w, int level_h);

    // Writes texels col_begin .. col_end - 1 of rows row_begin .. row_end - 1
    // of the level (RGBA), each row `stride` bytes after the one before, from
    // `out` on. col_begin is a multiple of RunTaps::kRun. Blocks may run at
    // once on any workers.
    void resample(const uint8_t* decoded, int row_begin, int row_end, int col_begin, int col_end, uint8_t* out,
                  std::size_t stride) const;

    // Weighted texel sums a block takes: the input rows it reads shrunk
    // across, then its texels summed down.
    double tap_count(int row_begin, int row_end, int col_begin, int col_end) const;

private:
    int w_;
    std::shared_ptr<const RunTaps> across_;
    std::shared_ptr<const AxisTaps> down_;
};

}  // namespace texture
