#include "texture/level_resampler.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "texture/resample_filters.h"

namespace texture {

namespace {

constexpr int kChannels = 4;

// The resizer's decode of a byte: value / 255 in single precision.
const std::array<float, 256> kByteToFloat = [] {
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = static_cast<float>(i) / 255.0f;
    return table;
}();

// The resizer's encode: clamp to [0, 1], scale to 255, add a half in double
// precision and truncate.
uint8_t encode_byte(float value) {
    const float clamped = value < 0 ? 0.0f : value > 1 ? 1.0f : value;
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(clamped * 255.0f) + 0.5));
}

// The resizer's contributors of one axis turned around: for each output
// sample, the inputs that reach it, in the contributors' order.
AxisTaps gather_taps(int input_size, int output_size) {
    const texture_axis_shape shape = texture_axis_filter_shape(input_size, output_size);
    std::vector<int> n0_n1(static_cast<std::size_t>(shape.contributors) * 2);
    // The resizer's tables start zeroed; its normalisation reads past the
    // coefficients a contributor fills.
    std::vector<float> coefficients(static_cast<std::size_t>(shape.contributors) * shape.coefficient_width, 0.0f);
    texture_axis_filter(input_size, output_size, n0_n1.data(), coefficients.data());

    std::vector<std::vector<std::pair<int, float>>> reach(static_cast<std::size_t>(output_size));
    for (int j = 0; j < shape.contributors; ++j) {
        const int n0 = n0_n1[static_cast<std::size_t>(j) * 2];
        const int n1 = n0_n1[static_cast<std::size_t>(j) * 2 + 1];
        const int source = std::clamp(j - shape.margin, 0, input_size - 1);
        for (int k = n0; k <= n1; ++k) {
            const float weight = coefficients[static_cast<std::size_t>(j) * shape.coefficient_width + (k - n0)];
            reach[static_cast<std::size_t>(k)].emplace_back(source, weight);
        }
    }
    AxisTaps taps;
    taps.first.push_back(0);
    for (const auto& inputs : reach) {
        int lowest = input_size;
        int highest = -1;
        for (const auto& [source, weight] : inputs) {
            taps.source.push_back(source);
            taps.weight.push_back(weight);
            lowest = std::min(lowest, source);
            highest = std::max(highest, source);
        }
        taps.first.push_back(static_cast<int>(taps.source.size()));
        taps.widest = std::max(taps.widest, highest - lowest + 1);
    }
    return taps;
}

// Row `row` of the picture shrunk across: every output texel's sum over its
// taps, channel by channel.
void resample_across(const AxisTaps& across, const uint8_t* row, int w, float* decoded, float* out, int level_w) {
    for (int i = 0; i < w * kChannels; ++i) decoded[i] = kByteToFloat[row[i]];
    for (int k = 0; k < level_w; ++k) {
        float sum[kChannels] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int t = across.first[static_cast<std::size_t>(k)]; t < across.first[static_cast<std::size_t>(k) + 1];
             ++t) {
            const float* texel = decoded + static_cast<std::ptrdiff_t>(across.source[static_cast<std::size_t>(t)]) * kChannels;
            const float weight = across.weight[static_cast<std::size_t>(t)];
            for (int c = 0; c < kChannels; ++c) sum[c] += texel[c] * weight;
        }
        for (int c = 0; c < kChannels; ++c) out[k * kChannels + c] = sum[c];
    }
}

}  // namespace

bool LevelResampler::shrinks(int w, int h, int level_w, int level_h) {
    return !texture_axis_filter_shape(w, level_w).upsample && !texture_axis_filter_shape(h, level_h).upsample;
}

LevelResampler::LevelResampler(int w, int h, int level_w, int level_h)
    : w_(w), level_w_(level_w), across_(gather_taps(w, level_w)), down_(gather_taps(h, level_h)) {}

double LevelResampler::tap_count(int row_begin, int row_end) const {
    const auto begin = down_.source.begin() + down_.first[static_cast<std::size_t>(row_begin)];
    const auto end = down_.source.begin() + down_.first[static_cast<std::size_t>(row_end)];
    const auto [lowest, highest] = std::minmax_element(begin, end);
    const double input_rows = begin == end ? 0.0 : *highest - *lowest + 1;
    return input_rows * static_cast<double>(across_.source.size()) +
           static_cast<double>(end - begin) * static_cast<double>(level_w_);
}

void LevelResampler::resample_rows(const uint8_t* decoded, int row_begin, int row_end, uint8_t* rows) const {
    const std::size_t row_floats = static_cast<std::size_t>(level_w_) * kChannels;
    // Input rows shrunk across, kept while the next output rows still need
    // them: slot r % held holds input row r, or nothing (-1).
    const int held = down_.widest;
    std::vector<float> across_rows(row_floats * static_cast<std::size_t>(held));
    std::vector<int> held_row(static_cast<std::size_t>(held), -1);
    std::vector<float> decoded_row(static_cast<std::size_t>(w_) * kChannels);
    std::vector<float> sum(row_floats);

    for (int k = row_begin; k < row_end; ++k) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int t = down_.first[static_cast<std::size_t>(k)]; t < down_.first[static_cast<std::size_t>(k) + 1]; ++t) {
            const int source = down_.source[static_cast<std::size_t>(t)];
            const std::size_t slot = static_cast<std::size_t>(source % held);
            float* across_row = across_rows.data() + slot * row_floats;
            if (held_row[slot] != source) {
                resample_across(across_, decoded + static_cast<std::size_t>(source) * w_ * kChannels, w_,
                                decoded_row.data(), across_row, level_w_);
                held_row[slot] = source;
            }
            const float weight = down_.weight[static_cast<std::size_t>(t)];
            for (std::size_t i = 0; i < row_floats; ++i) sum[i] += across_row[i] * weight;
        }
        uint8_t* out = rows + static_cast<std::size_t>(k - row_begin) * row_floats;
        for (std::size_t i = 0; i < row_floats; ++i) out[i] = encode_byte(sum[i]);
    }
}

}  // namespace texture
