#include "png_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

#include "work_pool.h"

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
// Rows are filtered and deflated in bands of about this many bytes, each on
// its own; a band starts with an empty dictionary, which costs well under a
// percent of size at this length.
constexpr size_t kBandBytes = size_t{1} << 21;
// zlib's level 4, the fastest with lazy matching: on 4096 pictures 7 to 19 %
// larger than the default level 6 for three quarters of its CPU time (levels
// 1 to 3 save little more time and grow the files by up to 80 %).
constexpr int kLevel = 4;

struct Rows {
    const uint8_t* samples;
    size_t row_bytes, height;
    RowOrder order;
};

const uint8_t* row_of(const Rows& r, size_t row) {
    const size_t stored = r.order == RowOrder::first_row_on_top ? row : r.height - 1 - row;
    return r.samples + stored * r.row_bytes;
}

struct Band {
    size_t first_row, rows;
    Bytes deflated;
    uLong adler;
};

// Filters the band's rows with Sub (the difference to the sample one pixel
// left) and deflates them raw, ending on a byte boundary (sync flush) so that
// the next band's blocks can follow; the last band ends the stream.
void deflate_band(Band& band, const Rows& rows, size_t bpp, bool last) {
    const size_t row_bytes = rows.row_bytes;
    Bytes filtered(band.rows * (row_bytes + 1));
    uint8_t* f = filtered.data();
    for (size_t row = band.first_row; row < band.first_row + band.rows; ++row) {
        const uint8_t* r = row_of(rows, row);
        *f++ = 1;  // Sub
        std::memcpy(f, r, std::min(bpp, row_bytes));
        for (size_t i = bpp; i < row_bytes; ++i) f[i] = static_cast<uint8_t>(r[i] - r[i - bpp]);
        f += row_bytes;
    }
    band.adler = adler32_z(adler32(0L, Z_NULL, 0), filtered.data(), filtered.size());

    z_stream z{};
    if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
    band.deflated.resize(deflateBound(&z, filtered.size()) + 16);
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    z.next_out = band.deflated.data();
    z.avail_out = static_cast<uInt>(band.deflated.size());
    const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    band.deflated.resize(band.deflated.size() - z.avail_out);
    deflateEnd(&z);
    if (status != (last ? Z_STREAM_END : Z_OK)) throw std::runtime_error("deflate did not finish a band");
}

Bytes encode(int width, int height, int bit_depth, int colour_type, int channels, const uint8_t* samples,
             RowOrder order, const EncodeProgress& progress, const std::vector<PngText>& text) {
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
    for (const PngText& t : text) {
        std::string body = t.key;
        body += '\0';
        body += t.value;
        chunk(out, "tEXt", reinterpret_cast<const uint8_t*>(body.data()), body.size());
    }

    const Rows rows{samples, row_bytes, static_cast<size_t>(height), order};
    const size_t band_rows = std::max<size_t>(1, kBandBytes / (row_bytes + 1));
    std::vector<Band> bands;
    for (size_t row = 0; row < static_cast<size_t>(height) || bands.empty(); row += band_rows)
        bands.push_back({row, std::min(band_rows, static_cast<size_t>(height) - row), {}, 0});
    std::mutex reporting;
    size_t done = 0;
    run_tasks(bands.size(), [&](size_t k) {
        deflate_band(bands[k], rows, bpp, k + 1 == bands.size());
        if (!progress) return;
        std::lock_guard lock(reporting);
        done += bands[k].rows;
        progress(static_cast<double>(done) / std::max(1, height));
    });

    // The zlib stream: header (deflate, 32 KiB window, fast), the bands'
    // blocks in order, and the Adler-32 of all filtered bytes.
    Bytes zipped = {0x78, 0x5e};
    uLong adler = adler32(0L, Z_NULL, 0);
    for (Band& b : bands) {
        zipped.insert(zipped.end(), b.deflated.begin(), b.deflated.end());
        adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(b.rows * (row_bytes + 1)));
        Bytes().swap(b.deflated);
    }
    put32(zipped, static_cast<uint32_t>(adler));
    for (size_t at = 0; at < zipped.size(); at += kMaxChunk)
        chunk(out, "IDAT", zipped.data() + at, std::min(kMaxChunk, zipped.size() - at));
    chunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace

Bytes encode_png(int width, int height, int channels, const uint8_t* samples, const EncodeProgress& progress,
                 RowOrder order, const std::vector<PngText>& text) {
    const int colour_type = channels == 1 ? 0 : channels == 3 ? 2 : channels == 4 ? 6 : -1;
    if (colour_type < 0) throw std::invalid_argument("PNG channels must be 1, 3 or 4");
    return encode(width, height, 8, colour_type, channels, samples, order, progress, text);
}

Bytes encode_png16(int width, int height, const uint16_t* samples, const EncodeProgress& progress, RowOrder order,
                   const std::vector<PngText>& text) {
    // PNG stores 16-bit samples most significant byte first.
    const size_t count = static_cast<size_t>(width) * height;
    Bytes big_endian(2 * count);
    for (size_t i = 0; i < count; ++i) {
        big_endian[2 * i] = static_cast<uint8_t>(samples[i] >> 8);
        big_endian[2 * i + 1] = static_cast<uint8_t>(samples[i] & 0xff);
    }
    return encode(width, height, 16, 0, 1, big_endian.data(), order, progress, text);
}
