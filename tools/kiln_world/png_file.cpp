#include "png_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

void put32(Bytes& out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

void chunk(Bytes& out, const char type[4], const uint8_t* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32_z(crc, out.data() + start, out.size() - start);
    put32(out, static_cast<uint32_t>(crc));
}

// One IDAT chunk may hold at most 2^31 - 1 bytes.
constexpr size_t kMaxChunk = size_t{1} << 30;
// Rows are handed to zlib in bands of about this many bytes.
constexpr size_t kBandBytes = size_t{1} << 22;

// Filters each row with Sub (the difference to the sample one pixel left),
// deflates band by band, and wraps it all in PNG chunks.
Bytes encode(int width, int height, int bit_depth, int colour_type, int channels, const uint8_t* rows,
             const EncodeProgress& progress) {
    const size_t bpp = static_cast<size_t>(channels) * (bit_depth / 8);
    const size_t row_bytes = bpp * width;

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uint8_t ihdr[13];
    for (int k = 0; k < 4; ++k) {
        ihdr[k] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (24 - 8 * k));
        ihdr[4 + k] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (24 - 8 * k));
    }
    ihdr[8] = static_cast<uint8_t>(bit_depth);
    ihdr[9] = static_cast<uint8_t>(colour_type);
    ihdr[10] = ihdr[11] = ihdr[12] = 0;  // deflate, adaptive filtering, no interlace
    chunk(out, "IHDR", ihdr, sizeof ihdr);

    z_stream z{};
    if (deflateInit(&z, 6) != Z_OK) throw std::bad_alloc();
    Bytes zipped, filtered;
    const size_t band_rows = std::max<size_t>(1, kBandBytes / (row_bytes + 1));
    uint8_t buffer[1 << 16];
    for (size_t row = 0; row < static_cast<size_t>(height);) {
        const size_t end = std::min<size_t>(height, row + band_rows);
        filtered.resize((end - row) * (row_bytes + 1));
        uint8_t* f = filtered.data();
        for (; row < end; ++row) {
            const uint8_t* r = rows + row * row_bytes;
            *f++ = 1;  // Sub
            for (size_t i = 0; i < row_bytes; ++i) *f++ = static_cast<uint8_t>(i < bpp ? r[i] : r[i] - r[i - bpp]);
        }
        const bool last = row == static_cast<size_t>(height);
        z.next_in = filtered.data();
        z.avail_in = static_cast<uInt>(filtered.size());
        int status;
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            zipped.insert(zipped.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        } while (z.avail_out == 0 || (last && status != Z_STREAM_END));
        if (progress) progress(static_cast<double>(row) / height);
    }
    deflateEnd(&z);
    for (size_t at = 0; at < zipped.size(); at += kMaxChunk)
        chunk(out, "IDAT", zipped.data() + at, std::min(kMaxChunk, zipped.size() - at));
    chunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace

Bytes encode_png(int width, int height, int channels, const uint8_t* samples, const EncodeProgress& progress) {
    const int colour_type = channels == 1 ? 0 : channels == 3 ? 2 : channels == 4 ? 6 : -1;
    if (colour_type < 0) throw std::invalid_argument("PNG channels must be 1, 3 or 4");
    return encode(width, height, 8, colour_type, channels, samples, progress);
}

Bytes encode_png16(int width, int height, const uint16_t* samples, const EncodeProgress& progress) {
    // PNG stores 16-bit samples most significant byte first.
    const size_t count = static_cast<size_t>(width) * height;
    Bytes big_endian(2 * count);
    for (size_t i = 0; i < count; ++i) {
        big_endian[2 * i] = static_cast<uint8_t>(samples[i] >> 8);
        big_endian[2 * i + 1] = static_cast<uint8_t>(samples[i] & 0xff);
    }
    return encode(width, height, 16, 0, 1, big_endian.data(), progress);
}
