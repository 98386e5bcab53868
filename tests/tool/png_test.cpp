// The PNG encoder reads back sample for sample, in every layout and row
// order the tool writes and across the bands it deflates apart.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "png_file.h"
#include "stb_decode.h"

namespace {

// Every case takes the same round trip: fill `samples`, encode at the case's bit depth, decode,
// then compare the size, the channel count and all samples.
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
            // Every third sample is noise and the rest count upwards, so rows mix rough and smooth
            // data; the cast keeps the low 16 bits.
            samples[i] = static_cast<uint16_t>(i % 3 == 0 ? s : i);
        }
        // Pins both ends of the range. A one-sample case keeps the maximum, because writing the 0
        // as well would overwrite it.
        samples[0] = c.bits == 16 ? 65535 : 255;
        if (count > 1) samples[count - 1] = 0;
        Bytes file;
        if (c.bits == 16) {
            file = encode_png16(c.width, c.height, samples.data());
        } else {
            std::vector<uint8_t> bytes(count);
            for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(samples[i]);
            file = encode_png(c.width, c.height, c.channels, bytes.data());
            // The narrowing above kept only the low byte (sample 256 became 0), so the expected
            // values must be narrowed too before the comparison.
            for (size_t i = 0; i < count; ++i) samples[i] = bytes[i];
        }
        const Decoded d = decode_png(file, c.bits == 16);
        EXPECT_EQ(d.width, c.width) << c.name;
        EXPECT_EQ(d.height, c.height) << c.name;
        EXPECT_EQ(d.channels, c.channels) << c.name;
        EXPECT_TRUE(d.samples == samples) << c.name;
    }
}

// The IDAT chunks' zlib stream, inflated by zlib itself: it checks the
// Adler-32 that joins the separately deflated bands (stb's decoder does not).
TEST(Png, BandsJoinIntoOneValidZlibStream) {
    const int width = 1700, height = 1300;  // several bands of RGB rows
    std::vector<uint8_t> rgb(3 * static_cast<size_t>(width) * height);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    const Bytes file = encode_png(width, height, 3, rgb.data());
    Bytes zipped;
    for (size_t at = 8; at + 8 <= file.size();) {
        // The big-endian chunk length. The top byte is widened first, since shifting 128 or more
        // by 24 as an int would reach the sign bit.
        const size_t length =
            static_cast<size_t>(file[at]) << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
        if (std::string(file.begin() + at + 4, file.begin() + at + 8) == "IDAT")
            zipped.insert(zipped.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
        // Steps over length, type and CRC (4 bytes each) plus the data; a chunk with no data still
        // advances by 12.
        at += 12 + length;
    }
    // Each row inflates to one filter byte plus its pixels: 1300 * (3 * 1700 + 1) = 6631300 bytes.
    uLongf size = static_cast<uLongf>(height) * (3 * width + 1);
    Bytes raw(size);
    ASSERT_EQ(uncompress(raw.data(), &size, zipped.data(), zipped.size()), Z_OK);
    // `uncompress` has replaced `size` with the count it wrote, so a stream that ends early shows
    // here; one too long already fails above with Z_BUF_ERROR.
    EXPECT_EQ(size, raw.size());
}

TEST(Png, LastRowOnTopTurnsThePictureOver) {
    const uint8_t rows[3][2] = {{1, 2}, {3, 4}, {5, 6}};
    const Decoded d = decode_png(encode_png(2, 3, 1, &rows[0][0], {}, RowOrder::last_row_on_top), false);
    EXPECT_EQ(d.samples, (std::vector<uint16_t>{5, 6, 3, 4, 1, 2}));
    // 7 differs in its two bytes, so a swapped byte order would read back as 1792.
    const uint16_t wide[2][1] = {{7}, {65535}};
    const Decoded d16 = decode_png(encode_png16(1, 2, &wide[0][0], {}, RowOrder::last_row_on_top), true);
    EXPECT_EQ(d16.samples, (std::vector<uint16_t>{65535, 7}));
}

TEST(Png, ReportsProgressUpToTheEnd) {
    std::vector<uint8_t> rgb(3 * 2000 * 2000, 7);
    std::vector<double> done;
    encode_png(2000, 2000, 3, rgb.data(), [&](double d) { done.push_back(d); });
    // Must be an ASSERT: `back()` below needs a non-empty vector.
    ASSERT_GT(done.size(), 2u);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.back(), 1.0);
}

}  // namespace
