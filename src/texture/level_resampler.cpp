#include "texture/level_resampler.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "texture/resample_filters.h"

namespace texture {

namespace {

constexpr int kChannels = 4;
constexpr int kRun = RunTaps::kRun;

// One RGBA texel in single precision: each lane is its own scalar operation,
// so lane-wise sums are the resizer's channel-by-channel ones.
using Texel = float __attribute__((vector_size(16)));

constexpr Texel kZero = {0.0f, 0.0f, 0.0f, 0.0f};

// The resizer's encode: clamp to [0, 1], scale to 255, add a half in double
// precision and truncate.
uint8_t encode_byte(float value) {
    const float clamped = value < 0 ? 0.0f : value > 1 ? 1.0f : value;
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(clamped * 255.0f) + 0.5));
}

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The resizer's filter of one axis in gather form. A growing axis lists each
// output's inputs n0 .. n1 already, and the resizer sums them in that order;
// a shrinking one lists each input's outputs, and the resizer adds the inputs
// to each output in the contributors' order, which the lists turned around
// keep. Inputs past an edge read the edge sample.
AxisTaps gather_taps(int input_size, int output_size) {
    const texture_axis_shape shape = texture_axis_filter_shape(input_size, output_size);
    std::vector<int> n0_n1(at(shape.contributors) * 2);
    // The resizer's tables start zeroed; its normalisation reads past the
    // coefficients a contributor fills.
    std::vector<float> coefficients(at(shape.contributors) * at(shape.coefficient_width), 0.0f);
    texture_axis_filter(input_size, output_size, n0_n1.data(), coefficients.data());
    const auto n0 = [&](int j) { return n0_n1[at(j) * 2]; };
    const auto n1 = [&](int j) { return n0_n1[at(j) * 2 + 1]; };
    const auto coefficient = [&](int j, int k) {
        return coefficients[at(j) * at(shape.coefficient_width) + at(k - n0(j))];
    };
    const auto clamped = [input_size](int i) { return std::clamp(i, 0, input_size - 1); };

    AxisTaps taps;
    taps.first.resize(at(output_size) + 1);
    if (shape.upsample) {
        for (int k = 0; k < output_size; ++k) {
            for (int i = n0(k); i <= n1(k); ++i) {
                taps.source.push_back(clamped(i));
                taps.weight.push_back(coefficient(k, i));
            }
            taps.first[at(k) + 1] = static_cast<int>(taps.source.size());
        }
    } else {
        std::vector<int> count(at(output_size) + 1, 0);
        for (int j = 0; j < shape.contributors; ++j)
            for (int k = n0(j); k <= n1(j); ++k) ++count[at(k) + 1];
        for (int k = 0; k < output_size; ++k) taps.first[at(k) + 1] = taps.first[at(k)] + count[at(k) + 1];
        taps.source.resize(at(taps.first.back()));
        taps.weight.resize(at(taps.first.back()));
        std::vector<int> filled(taps.first.begin(), taps.first.end() - 1);
        for (int j = 0; j < shape.contributors; ++j) {
            for (int k = n0(j); k <= n1(j); ++k) {
                const int t = filled[at(k)]++;
                taps.source[at(t)] = clamped(j - shape.margin);
                taps.weight[at(t)] = coefficient(j, k);
            }
        }
    }
    for (int k = 0; k < output_size; ++k) {
        const auto begin = taps.source.begin() + taps.first[at(k)];
        const auto end = taps.source.begin() + taps.first[at(k) + 1];
        if (begin == end) continue;
        const auto [lowest, highest] = std::minmax_element(begin, end);
        taps.widest = std::max(taps.widest, *highest - *lowest + 1);
    }
    return taps;
}

RunTaps interleave(const AxisTaps& taps) {
    const int outputs = static_cast<int>(taps.first.size()) - 1;
    RunTaps runs;
    runs.start.push_back(0);
    for (int k0 = 0; k0 < outputs; k0 += kRun) {
        int longest = 0;
        int lowest = taps.source.empty() ? 0 : taps.source[at(taps.first[at(k0)])];
        int highest = lowest;
        for (int k = k0; k < std::min(k0 + kRun, outputs); ++k) {
            longest = std::max(longest, taps.first[at(k) + 1] - taps.first[at(k)]);
            for (int t = taps.first[at(k)]; t < taps.first[at(k) + 1]; ++t) {
                lowest = std::min(lowest, taps.source[at(t)]);
                highest = std::max(highest, taps.source[at(t)]);
            }
        }
        for (int i = 0; i < longest; ++i) {
            for (int j = 0; j < kRun; ++j) {
                const int k = k0 + j;
                const bool real = k < outputs && taps.first[at(k)] + i < taps.first[at(k) + 1];
                runs.source.push_back(real ? taps.source[at(taps.first[at(k)] + i)] : lowest);
                runs.weight.push_back(real ? taps.weight[at(taps.first[at(k)] + i)] : 0.0f);
            }
        }
        runs.start.push_back(static_cast<int>(runs.source.size()));
        runs.lowest.push_back(lowest);
        runs.highest.push_back(highest);
    }
    return runs;
}

// The resizer's decode of a byte: value / 255 in single precision.
const std::array<float, 256> kByteToFloat = [] {
    std::array<float, 256> table{};
    for (std::size_t value = 0; value < table.size(); ++value) table[value] = static_cast<float>(value) / 255.0f;
    return table;
}();

// Input row `row` (its texels `first` .. `last`) decoded as the resizer does,
// then shrunk across for runs run_begin .. run_end - 1: every output texel the
// sum of its taps in their order, four sums advancing together.
void resample_across(const RunTaps& across, const uint8_t* row, int first, int last, int run_begin, int run_end,
                     Texel* decoded, Texel* out) {
    const uint8_t* bytes = row + static_cast<std::ptrdiff_t>(first) * kChannels;
    float* values = reinterpret_cast<float*>(decoded);
    const int count = (last - first + 1) * kChannels;
    for (int i = 0; i < count; ++i) values[i] = kByteToFloat[bytes[i]];
    const int* source = across.source.data();
    const float* weight = across.weight.data();
    for (int g = run_begin; g < run_end; ++g) {
        Texel sum0 = kZero, sum1 = kZero, sum2 = kZero, sum3 = kZero;
        for (int t = across.start[at(g)]; t < across.start[at(g) + 1]; t += kRun) {
            sum0 += decoded[source[t] - first] * weight[t];
            sum1 += decoded[source[t + 1] - first] * weight[t + 1];
            sum2 += decoded[source[t + 2] - first] * weight[t + 2];
            sum3 += decoded[source[t + 3] - first] * weight[t + 3];
        }
        Texel* run_out = out + static_cast<std::ptrdiff_t>(g - run_begin) * kRun;
        run_out[0] = sum0;
        run_out[1] = sum1;
        run_out[2] = sum2;
        run_out[3] = sum3;
    }
}

}  // namespace

LevelResampler::LevelResampler(int w, int h, int level_w, int level_h) : w_(w) {
    auto across = std::make_shared<const AxisTaps>(gather_taps(w, level_w));
    across_ = std::make_shared<const RunTaps>(interleave(*across));
    // A square picture shrunk to a square level has one filter for both axes.
    down_ = w == h && level_w == level_h ? std::move(across) : std::make_shared<const AxisTaps>(gather_taps(h, level_h));
}

double LevelResampler::tap_count(int row_begin, int row_end, int col_begin, int col_end) const {
    const auto begin = down_->source.begin() + down_->first[at(row_begin)];
    const auto end = down_->source.begin() + down_->first[at(row_end)];
    const double input_rows = begin == end ? 0.0 : *std::max_element(begin, end) - *std::min_element(begin, end) + 1;
    const int run_begin = col_begin / kRun;
    const int run_end = (col_end + kRun - 1) / kRun;
    const double across_taps = across_->start[at(run_end)] - across_->start[at(run_begin)];
    const double columns = col_end - col_begin;
    return input_rows * across_taps + static_cast<double>(end - begin) * columns;
}

void LevelResampler::resample(const uint8_t* decoded, int row_begin, int row_end, int col_begin, int col_end,
                              uint8_t* out, std::size_t stride) const {
    const int run_begin = col_begin / kRun;
    const int run_end = (col_end + kRun - 1) / kRun;
    const int first = *std::min_element(across_->lowest.begin() + run_begin, across_->lowest.begin() + run_end);
    const int last = *std::max_element(across_->highest.begin() + run_begin, across_->highest.begin() + run_end);
    const std::size_t row_texels = at(run_end - run_begin) * kRun;
    // Input rows shrunk across, kept while the next output rows still need
    // them: slot r % held holds input row r, or nothing (-1).
    const int held = std::max(down_->widest, 1);
    std::vector<Texel> across_rows(row_texels * at(held));
    std::vector<int> held_row(at(held), -1);
    std::vector<Texel> decoded_row(at(last - first + 1));
    std::vector<Texel> sum(row_texels);

    for (int k = row_begin; k < row_end; ++k) {
        std::fill(sum.begin(), sum.end(), kZero);
        for (int t = down_->first[at(k)]; t < down_->first[at(k) + 1]; ++t) {
            const int source = down_->source[at(t)];
            const std::size_t slot = at(source % held);
            Texel* across_row = across_rows.data() + slot * row_texels;
            if (held_row[slot] != source) {
                resample_across(*across_, decoded + at(source) * at(w_) * kChannels, first, last, run_begin, run_end,
                                decoded_row.data(), across_row);
                held_row[slot] = source;
            }
            const float weight = down_->weight[at(t)];
            for (std::size_t x = 0; x < row_texels; ++x) sum[x] += across_row[x] * weight;
        }
        uint8_t* row_out = out + at(k - row_begin) * stride;
        for (int x = col_begin; x < col_end; ++x)
            for (int c = 0; c < kChannels; ++c)
                row_out[at(x - col_begin) * kChannels + at(c)] = encode_byte(sum[at(x - col_begin)][c]);
    }
}

}  // namespace texture
