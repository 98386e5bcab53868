// PNG encoding into memory: 8-bit grey, RGB and RGBA pictures and 16-bit grey
// height maps, of any size that fits in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Called with the share of rows encoded so far, now and then.
using EncodeProgress = std::function<void(double done)>;

// `samples` holds width * height * channels bytes, rows top to bottom.
// Channels: 1 grey, 3 RGB, 4 RGBA. Throws std::bad_alloc when memory runs out.
Bytes encode_png(int width, int height, int channels, const uint8_t* samples, const EncodeProgress& progress = {});
// A 16-bit grey picture; `samples` holds width * height values.
Bytes encode_png16(int width, int height, const uint16_t* samples, const EncodeProgress& progress = {});
