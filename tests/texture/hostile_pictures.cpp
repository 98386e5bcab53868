/*
 * Builds encoded pictures and cache files in memory, byte by byte, for tests of what a loader must
 * refuse or accept. Small writers append integers in either byte order, header builders for each
 * format use them, and the list functions at the end combine the headers with missing, cut or
 * contradictory data. Header fields are written as passed and not checked against the bytes that
 * follow, which is what lets a tiny file claim a huge picture. Some refused files have an accepted
 * partner just inside the same limit, so changes to a limit must touch both lists.
 */
#include "hostile_pictures.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace texture_test {
namespace {

using Bytes = std::vector<uint8_t>;

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
void append(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
// Keeps the low 16 bits and drops the rest, so a larger value is cut silently.
void le16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void le32(Bytes& out, uint32_t v) { le16(out, v & 0xFFFF), le16(out, v >> 16); }
void be16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
void be32(Bytes& out, uint32_t v) { be16(out, v >> 16), be16(out, v & 0xFFFF); }

// A negative height goes out as its two's complement, which BMP reads as rows stored top-down.
// file_size is only a claim, and the caller adds the pixel bytes.
Bytes bmp_header(int32_t width, int32_t height, uint32_t file_size) {
    Bytes b;
    append(b, "BM");
    le32(b, file_size);
    le32(b, 0);
    le32(b, 54);  // pixel data offset
    le32(b, 40);  // info header size
    le32(b, static_cast<uint32_t>(width));
    le32(b, static_cast<uint32_t>(height));
    le16(b, 1);   // planes
    le16(b, 24);  // bits per pixel
    // Six zero words fill the 40-byte info header: 16 bytes are written before them and 24 here.
    for (int i = 0; i < 6; ++i) le32(b, 0);
    return b;
}

// A 2 x 2 palette-indexed BMP with a 12-byte header whose pixels are
// `index`: its 256 colours take 768 bytes, of which the decoder counts 252
// entries, so indices 252 to 255 have no colour it read.
Bytes os2_indexed_bmp(uint8_t index) {
    // File header, 12-byte info header and 256 three-byte colours: the pixels start at 794, and
    // their 8 bytes make a file of 802.
    constexpr uint32_t kData = 14 + 12 + 256 * 3;
    Bytes b;
    append(b, "BM");
    le32(b, kData + 8);
    le32(b, 0);
    le32(b, kData);
    le32(b, 12);
    le16(b, 2), le16(b, 2), le16(b, 1), le16(b, 8);
    for (int i = 0; i < 256; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    // BMP rows are padded to a multiple of four bytes, so two one-byte pixels need two zeros.
    for (int row = 0; row < 2; ++row) b.insert(b.end(), {index, index, 0, 0});
    return b;
}

uint32_t crc32_of(const uint8_t* bytes, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= bytes[i];
        // The subtraction turns the lowest bit into a mask of all ones or all zeros, so the
        // polynomial is applied only when that bit is set.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void png_chunk(Bytes& png, const char* type, const Bytes& data) {
    be32(png, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because a PNG checksum covers the type and the data but
    // not the length.
    const size_t start = png.size();
    append(png, std::string(type));
    append(png, data);
    be32(png, crc32_of(png.data() + start, png.size() - start));
}

// A zlib stream of stored deflate blocks.
Bytes stored_zlib(const Bytes& data) {
    Bytes z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes, so 65536 bytes take two blocks. The test for at ==
    // 0 gives empty input its one final block.
    for (size_t at = 0; at < data.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, data.size() - at);
        z.push_back(at + n == data.size() ? 1 : 0);
        // The length is followed by its complement, which inflaters compare with it.
        le16(z, static_cast<uint32_t>(n)), le16(z, static_cast<uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                 data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    // The Adler-32 checksum, stored big-endian after the blocks: a single byte 5 gives a = 6 and b
    // = 6.
    uint32_t a = 1, b = 0;
    for (uint8_t v : data) a = (a + v) % 65521, b = (b + a) % 65521;
    be32(z, b << 16 | a);
    return z;
}

Bytes tga_header(int width, int height) {
    // Type 2 is uncompressed true colour; with the sizes, the depth of 24 and the descriptor the
    // header takes 18 bytes.
    Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    le16(b, static_cast<uint32_t>(width));
    le16(b, static_cast<uint32_t>(height));
    b.insert(b.end(), {24, 0});
    return b;
}

Bytes psd_header(int width, int height) {
    Bytes b;
    append(b, "8BPS");
    be16(b, 1);
    b.insert(b.end(), 6, 0);
    be16(b, 3);  // channels
    // PSD stores the height before the width, unlike the BMP, TGA and GIF headers here.
    be32(b, static_cast<uint32_t>(height));
    be32(b, static_cast<uint32_t>(width));
    be16(b, 8);  // depth
    be16(b, 3);  // RGB
    // Three empty length-prefixed sections: colour mode data, image resources and layers.
    for (int i = 0; i < 3; ++i) be32(b, 0);
    be16(b, 0);  // raw data
    return b;
}

Bytes gif_without_data(int width, int height) {
    Bytes b;
    append(b, "GIF89a");
    le16(b, static_cast<uint32_t>(width));
    le16(b, static_cast<uint32_t>(height));
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});  // two-colour global table
    b.push_back(0x2C);
    le32(b, 0);
    le16(b, static_cast<uint32_t>(width));
    le16(b, static_cast<uint32_t>(height));
    b.insert(b.end(), {0, 2, 0, 0x3B});  // no local table, code size 2, no data, trailer
    return b;
}

std::string hdr_header(int width, int height) {
    return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " + std::to_string(width) +
           "\n";
}

// JPEG segments.
Bytes segment(uint8_t marker, const Bytes& body) {
    // The length counts its own two bytes but not the marker, hence body.size() + 2.
    Bytes b;
    b.reserve(4 + body.size());
    b.push_back(0xFF);
    b.push_back(marker);
    be16(b, static_cast<uint32_t>(body.size() + 2));
    append(b, body);
    return b;
}

Bytes quantisation_table() {
    // 64 divisors of 1 leave the coefficients unscaled; the leading 0 means 8-bit entries for
    // table 0.
    Bytes body(65, 1);
    body[0] = 0;
    return segment(0xDB, body);
}

Bytes grey_frame(int width, int height) {
    // The body takes 9 bytes whatever the picture size, so one frame segment can overwrite another
    // in place, as refused_pictures does.
    Bytes body = {8};
    be16(body, static_cast<uint32_t>(height));
    be16(body, static_cast<uint32_t>(width));
    body.insert(body.end(), {1, 1, 0x11, 0});
    return segment(0xC0, body);
}

// A table of one one-bit code for symbol 0: DC difference 0, or end of block.
Bytes one_code_table(uint8_t table_class) {
    // The class sits in the high four bits (0 for DC, 1 for AC) above table number 0. Then come
    // sixteen counts, one for each code length, and the symbol.
    Bytes body = {static_cast<uint8_t>(table_class << 4), 1};
    body.insert(body.end(), 15, 0);
    body.push_back(0);
    return segment(0xC4, body);
}

Bytes scan_header(uint8_t tables) { return segment(0xDA, {1, 1, tables, 0, 63, 0}); }

// scan_tables names the DC table in its high four bits and the AC table in its low four. It is
// independent of the tables passed in, so a scan can point at one that was never defined.
Bytes grey_jpeg_with(const Bytes& tables, uint8_t scan_tables, int width, int height, bool with_scan) {
    Bytes b = {0xFF, 0xD8};
    append(b, quantisation_table());
    append(b, grey_frame(width, height));
    append(b, tables);
    if (with_scan) {
        append(b, scan_header(scan_tables));
        // Two zero bits per block (DC code, end-of-block code), padded with
        // ones; 0x00 bytes are all-zero codes.
        const size_t blocks = static_cast<size_t>((width + 7) / 8) * static_cast<size_t>((height + 7) / 8);
        // An 8 x 8 picture has one block and gets no whole byte here; the 0x3F that follows holds
        // its two zero bits and six ones of padding.
        b.insert(b.end(), (blocks * 2) / 8, 0x00);
        b.push_back(0x3F);
    }
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

Bytes standard_tables() {
    Bytes t = one_code_table(0);
    append(t, one_code_table(1));
    return t;
}

}  // namespace

std::vector<uint8_t> grey_jpeg(int width, int height, bool with_scan) {
    return grey_jpeg_with(standard_tables(), 0x00, width, height, with_scan);
}

std::vector<NamedFile> refused_pictures() {
    std::vector<NamedFile> files;

    Bytes tall = bmp_header(16, 4390933, 1902);
    // 16 pixels take 48 bytes a row, so the header claims over 210 million bytes while 1848 follow
    // it.
    tall.resize(1902, 0x55);
    files.push_back({"tall_4390933_rows.bmp", tall});
    files.push_back({"no_data_1024.bmp", bmp_header(1024, 1024, 54)});
    files.push_back({"index_past_palette.bmp", os2_indexed_bmp(255)});
    files.push_back({"no_data_4096.tga", tga_header(4096, 4096)});
    files.push_back({"no_data_1024.psd", psd_header(1024, 1024)});
    Bytes pnm;
    append(pnm, "P6\n1024 1024\n255\n");
    files.push_back({"no_data_1024.ppm", pnm});
    files.push_back({"no_data_4096.gif", gif_without_data(4096, 4096)});

    Bytes hdr;
    append(hdr, hdr_header(1024, 1024));
    files.push_back({"no_data_1024.hdr", hdr});
    // 45 header bytes, then a run-length scanline start and the end: 49 bytes.
    Bytes cut_hdr;
    append(cut_hdr, hdr_header(8, 8));
    // 2, 2 opens a run-length scanline, and the next two bytes repeat the width, 8, high byte
    // first.
    cut_hdr.insert(cut_hdr.end(), {2, 2, 0, 8});
    files.push_back({"cut_in_scanline_49_bytes.hdr", cut_hdr});
    // A dump of length 0 inside a complete file: the decoder never gets past it.
    Bytes zero_run;
    append(zero_run, hdr_header(8, 2));
    for (int row = 0; row < 2; ++row) {
        zero_run.insert(zero_run.end(), {2, 2, 0, 8});
        // 136 means a run of 136 - 128 = 8 copies of 7, which alone would fill the row; the 0
        // before it is the dump of no length.
        for (int channel = 0; channel < 4; ++channel) zero_run.insert(zero_run.end(), {0, 136, 7});
    }
    files.push_back({"zero_length_run.hdr", zero_run});

    files.push_back({"no_scan_1024.jpg", grey_jpeg(1024, 1024, false)});
    Bytes short_scan = grey_jpeg(8, 8);
    Bytes frame_4096 = grey_frame(4096, 4096);
    const Bytes frame_8 = grey_frame(8, 8);
    // Swaps the 8 x 8 frame for a 4096 x 4096 one of equal length. The picture now claims 512 *
    // 512 = 262144 blocks, with scan data for one.
    auto at = std::search(short_scan.begin(), short_scan.end(), frame_8.begin(), frame_8.end());
    std::copy(frame_4096.begin(), frame_4096.end(), at);
    files.push_back({"one_byte_scan_4096.jpg", short_scan});
    // 300 codes in one table: 255 of 16 bits and 45 of 15 bits.
    Bytes big_table = {0x00};
    // No codes of 1 to 14 bits; the next two counts are for 15 and 16 bits. The standard tables
    // follow, so the rest of the file is complete.
    big_table.insert(big_table.end(), 14, 0);
    big_table.insert(big_table.end(), {45, 255});
    big_table.insert(big_table.end(), 300, 0);
    Bytes tables = segment(0xC4, big_table);
    append(tables, standard_tables());
    files.push_back({"huffman_300_codes.jpg", grey_jpeg_with(tables, 0x00, 8, 8, true)});
    // 0x11 selects DC and AC table 1, while the file defines only table 0 of each class.
    files.push_back({"undefined_huffman_table.jpg", grey_jpeg_with(standard_tables(), 0x11, 8, 8, true)});

    Bytes wide;
    append(wide, "P5\n16385 1\n255\n");
    // All 16385 pixels are present, so the width is the only difference in kind from the accepted
    // 16384-pixel file.
    wide.resize(wide.size() + 16385, 0x40);
    files.push_back({"wide_16385.pgm", wide});
    // Found by the fuzzer: a 5 x 3 PNG whose deflate data, read past its end
    // as zero bits, copies for ever (the decoder ran out of memory).
    files.push_back({"inflates_without_end.png", {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0x5B, 0x36, 0xC5,
        0xF8, 0x61, 0x00, 0x00, 0x24, 0x49, 0x44, 0x41, 0x54, 0x78, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x5E, 0x63,
        0xE6, 0x36, 0x08, 0xAD, 0x9A, 0xB5, 0x66, 0xFF, 0xC5, 0x27, 0xDF, 0x38, 0x67, 0xAC, 0x3B, 0x70,
        0xF9, 0xE9, 0x0F, 0xAE, 0xB9, 0xEB, 0x99, 0x9E, 0x60, 0x01, 0x58, 0x05, 0x01, 0x4E, 0xAD, 0x2F,
        0x7A, 0xFD, 0x08, 0x3D, 0x62, 0x00, 0x00, 0xFF, 0xFF, 0x4F, 0x89, 0x00, 0x00, 0x49, 0x45, 0x4E,
        0x44, 0xAE, 0x42, 0x60, 0x82,
    }});

    Bytes grey16;
    append(grey16, "P5\n2 2\n65535\n");
    // A maximum of 65535 means two bytes per sample, so 2 x 2 pixels need 8 bytes and nothing is
    // missing.
    grey16.resize(grey16.size() + 8, 0x7F);
    files.push_back({"grey_16_bit.pgm", grey16});
    return files;
}

// An 8 x 8 24-bit BMP of a gradient, its rows stored bottom-up (a positive
// height) or top-down (a negative one); both hold the same picture.
Bytes gradient_bmp(bool top_down) {
    constexpr int kSide = 8;
    // Eight pixels take 24 bytes, already a multiple of four, so the rows need no padding.
    Bytes b = bmp_header(kSide, top_down ? -kSide : kSide, 54 + kSide * kSide * 3);
    for (int stored = 0; stored < kSide; ++stored) {
        const int row = top_down ? stored : kSide - 1 - stored;  // row 0 is the top
        for (int x = 0; x < kSide; ++x) b.insert(b.end(), {uint8_t(x * 32), uint8_t(row * 32), uint8_t(x ^ row)});
    }
    return b;
}

std::vector<NamedFile> accepted_pictures() {
    std::vector<NamedFile> files;
    files.push_back({"flat_8x8.jpg", grey_jpeg(8, 8)});
    files.push_back({"bottom_up_8x8.bmp", gradient_bmp(false)});
    files.push_back({"top_down_8x8.bmp", gradient_bmp(true)});
    // 251 is the last of the 252 colours the decoder counts; the refused partner uses 255.
    files.push_back({"index_within_palette.bmp", os2_indexed_bmp(251)});
    Bytes widest;
    append(widest, "P5\n16384 1\n255\n");
    widest.resize(widest.size() + 16384, 0x40);
    files.push_back({"widest_16384.pgm", widest});
    return files;
}

std::vector<uint8_t> interlaced_grey_png(uint32_t side) {
    // First column, first row, column step and row step of each Adam7 pass.
    constexpr uint32_t kAdam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    Bytes rows;
    for (const auto& [x0, y0, dx, dy] : kAdam7) {
        // Rounds up the number of columns and rows a pass reaches: for side 8 the passes are 1 x
        // 1, 1 x 1, 2 x 1, 2 x 2, 4 x 2, 4 x 4 and 8 x 4, together 64 pixels.
        const uint32_t w = (side - x0 + dx - 1) / dx, h = (side - y0 + dy - 1) / dy;
        for (uint32_t y = 0; y < h; ++y) {
            rows.push_back(0);  // no filter
            // Pixels are packed eight to a byte and each row starts on a new byte, so 9 pixels
            // take 2 bytes. The pattern varies with row, byte and pass start, so misplaced data
            // can show.
            for (uint32_t i = 0; i < (w + 7) / 8; ++i) rows.push_back(uint8_t(y * 7 + i * 13 + x0));
        }
    }
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    be32(header, side), be32(header, side);
    header.insert(header.end(), {1, 0, 0, 0, 1});  // 1 bit, grey, deflate, filters, Adam7
    png_chunk(png, "IHDR", header);
    png_chunk(png, "IDAT", stored_zlib(rows));
    png_chunk(png, "IEND", {});
    return png;
}

std::vector<NamedFile> refused_cache_files() {
    std::vector<NamedFile> files;
    Bytes cut;
    le32(cut, 256), le32(cut, 256), le32(cut, 4), le32(cut, 174760);
    // The header's last word promises 174760 bytes after its 16, but only 40806 remain.
    cut.resize(16 + 174760 - 133954, 0x33);  // a full disk cut the last 133,954 bytes
    files.push_back({"cut_by_full_disk.cache", cut});
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // The PNG signature and the start of its first chunk fill the 16 bytes where a cache file has
    // its four header words.
    png.resize(64, 0);
    files.push_back({"picture_as_cache.cache", png});
    return files;
}

}  // namespace texture_test
