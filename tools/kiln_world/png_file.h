// PNG encoding into memory: 8-bit grey, RGB and RGBA pictures and 16-bit grey
// height maps, of any size that fits in memory. Big pictures are deflated in
// bands on the tool's work pool; the bands join into one valid zlib stream.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Called with the share of rows encoded so far, now and then, from one thread
// at a time.
using EncodeProgress = std::function<void(double done)>;

// A tEXt chunk: what a viewer shows as the picture's metadata (Latin-1).
struct PngText {
    const char* key;  // a registered keyword such as "Title" or "Description"
    std::string value;
};

// Which buffer row becomes the picture's top line.
enum class RowOrder { first_row_on_top, last_row_on_top };

// `samples` holds width * height * channels bytes, row after row.
// Channels: 1 grey, 3 RGB, 4 RGBA. Throws std::bad_alloc when memory runs out.
Bytes encode_png(int width, int height, int channels, const uint8_t* samples, const EncodeProgress& progress = {},
                 RowOrder order = RowOrder::first_row_on_top, const std::vector<PngText>& text = {});
// A 16-bit grey picture; `samples` holds width * height values.
Bytes encode_png16(int width, int height, const uint16_t* samples, const EncodeProgress& progress = {},
                   RowOrder order = RowOrder::first_row_on_top, const std::vector<PngText>& text = {});
