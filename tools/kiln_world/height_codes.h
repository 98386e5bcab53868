// The two 16-bit codings of a height element that the exports use.
#pragma once

#include <cstdint>

// Fixed for every world: sample = round(element * 65535 / 32766), so 0 is
// normalised 0 (-500 m) and 65535 normalised 1 (+500 m), and
// metres = position_y + sample / 65535 * height_span. Elements outside
// 0..32766, which only a transfer can write, are clamped; every element
// inside comes back exactly from fixed_height_element.
uint16_t fixed_height_sample(int16_t element);
int16_t fixed_height_element(uint16_t sample);
inline constexpr double kFixedHeightSamples = 65535.0;

// Stretched per world: the world's lowest element is 0 and its highest 65535
// (exact both ways for every element of that world).
uint16_t height16_sample(int16_t element, int16_t lowest, int16_t highest);
int16_t height16_element(uint16_t sample, int16_t lowest, int16_t highest);
