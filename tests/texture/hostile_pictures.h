// Picture files that lie, are cut short or carry structures the decoder
// mishandles, made byte by byte. Shared by the loader tests and the fuzz seed
// writer (fuzz/write_seeds.cpp), so that the seeds hold the same findings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace texture_test {

struct NamedFile {
    std::string name;  // a file name whose extension says the format
    std::vector<uint8_t> bytes;
};

// Files the loader refuses: headers announcing 1024 x 1024 or 4096 x 4096
// pictures with no data in each format, a 49-byte HDR cut inside its first
// scanline, an HDR run of length 0, a 1,902-byte BMP 4,390,933 rows tall, a
// JPEG Huffman segment of 300 codes, a JPEG scan using a table it never
// defined, a JPEG whose one DC scan is too short for its blocks, a PNG whose
// deflate data inflates without end, a PGM wider than 16384, a BMP whose
// pixels use a palette entry the decoder does not read.
std::vector<NamedFile> refused_pictures();

// Small files of the same formats that load: an 8 x 8 grey baseline JPEG made
// by hand (every texel 128), one 8 x 8 picture as a bottom-up and as a
// top-down BMP, the palette BMP with an index the decoder reads, and a grey
// map of the widest side, 16384.
std::vector<NamedFile> accepted_pictures();

// A baseline JPEG of one grey component whose only scan codes every block as
// flat (DC difference 0, then end of block), or that has no scan at all;
// sides up to 65535.
std::vector<uint8_t> grey_jpeg(int width, int height, bool with_scan = true);

// A 1-bit grey Adam7 PNG of side x side with patterned rows, in stored
// deflate blocks. Its rows take more bytes than the decoder's first guess
// (which leaves out the passes), so its decode has to grow its block. Not a
// fuzz seed: at 1024 it is 130 KB.
std::vector<uint8_t> interlaced_grey_png(uint32_t side);

// Cache files that must fail to load: cut data, a picture file read as a
// cache.
std::vector<NamedFile> refused_cache_files();

}  // namespace texture_test
