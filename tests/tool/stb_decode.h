// Reads back what the tool wrote, with a decoder of its own.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "stb_decode_c.h"

struct Decoded {
    int width = 0, height = 0, channels = 0;
    std::vector<uint16_t> samples;  // 8-bit pictures widened
};

inline Decoded decode_png(const std::vector<unsigned char>& file, bool sixteen_bit) {
    Decoded d;
    unsigned short* p =
        test_decode_png(file.data(), static_cast<int>(file.size()), sixteen_bit, &d.width, &d.height, &d.channels);
    if (p) d.samples.assign(p, p + static_cast<size_t>(d.width) * d.height * d.channels);
    std::free(p);
    return d;
}
