// The PNG encoder reads back sample for sample, in every layout the tool
// writes and across the band boundaries of its streaming compression.
#include <gtest/gtest.h>

#include "png_file.h"
#include "stb_decode.h"

namespace {

TEST(Png, DecodesToTheSamplesEncoded) {
    struct Case {
        const char* name;
        int width, height, channels, bits;
    } const cases[] = {
        {"one grey pixel", 1, 1, 1, 8},
        {"odd RGB", 7, 3, 3, 8},
        {"RGBA", 33, 17, 4, 8},
        {"16-bit one pixel", 1, 1, 1, 16},
        {"16-bit odd", 5, 9, 1, 16},
        {"RGBA over several compression bands", 1500, 1200, 4, 8},
        {"16-bit over several compression bands", 1024, 2100, 1, 16},
    };
    for (const Case& c : cases) {
        const size_t count = static_cast<size_t>(c.width) * c.height * c.channels;
        std::vector<uint16_t> samples(count);
        uint32_t s = 2463534242u;  // xorshift: rough data that the Sub filter cannot flatten
        for (size_t i = 0; i < count; ++i) {
            s ^= s << 13, s ^= s >> 17, s ^= s << 5;
            samples[i] = static_cast<uint16_t>(i % 3 == 0 ? s : i);
        }
        samples[0] = c.bits == 16 ? 65535 : 255;
        if (count > 1) samples[count - 1] = 0;
        Bytes file;
        if (c.bits == 16) {
            file = encode_png16(c.width, c.height, samples.data());
        } else {
            std::vector<uint8_t> bytes(count);
            for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(samples[i]);
            file = encode_png(c.width, c.height, c.channels, bytes.data());
            for (size_t i = 0; i < count; ++i) samples[i] = bytes[i];
        }
        const Decoded d = decode_png(file, c.bits == 16);
        EXPECT_EQ(d.width, c.width) << c.name;
        EXPECT_EQ(d.height, c.height) << c.name;
        EXPECT_EQ(d.channels, c.channels) << c.name;
        EXPECT_TRUE(d.samples == samples) << c.name;
    }
}

TEST(Png, ReportsProgressUpToTheEnd) {
    std::vector<uint8_t> rgb(3 * 2000 * 2000, 7);
    std::vector<double> done;
    encode_png(2000, 2000, 3, rgb.data(), [&](double d) { done.push_back(d); });
    ASSERT_GT(done.size(), 2u);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.back(), 1.0);
}

}  // namespace
