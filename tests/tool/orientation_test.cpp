// A mark laid in the north-west corner of the world shows in the north-west
// corner of every export and picture (or, with --flip-rows, wherever the
// stated row order puts it): each file is compared with the same file of the
// unmarked world, and every difference must lie in that corner.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "exports.h"
#include "stb_decode.h"
#include "tool_process.h"
#include "world.h"

namespace {

constexpr int kRes = 64;
constexpr int kMark = 6;   // texels along each side of the mark
constexpr int kSpill = 2;  // pictures shade and outline from neighbours

// A file read back as planes of lines of cells, each cell a run of bytes.
struct Raster {
    int width = 0, lines = 0, planes = 1, cell = 1;
    std::vector<uint8_t> data;
    const uint8_t* at(int plane, int line, int x) const {
        return &data[((static_cast<size_t>(plane) * lines + line) * width + x) * cell];
    }
};

Raster from_png(const Bytes& file) {
    const Decoded d = decode_png(file, true);
    Raster r{d.width, d.height, 1, 2 * d.channels, std::vector<uint8_t>(d.samples.size() * 2)};
    std::memcpy(r.data.data(), d.samples.data(), r.data.size());
    return r;
}

Raster from_tiff(const Bytes& file, const TempFolder& dir) {
    const std::string path = dir.file("height_m.tif");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    uint32_t width = 0, length = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &length);
    Raster r{static_cast<int>(width), static_cast<int>(length), 1, 4, std::vector<uint8_t>(4 * width * length)};
    for (uint32_t line = 0; line < length; ++line) TIFFReadScanline(tif, &r.data[4 * width * line], line);
    TIFFClose(tif);
    return r;
}

Raster from_raw(const std::string& name, const Bytes& file) {
    struct Layout {
        const char* name;
        int planes, cell;
    } const layouts[] = {
        {"height.raw", 1, 2}, {"height.r16", 1, 2}, {"topology.raw", 1, 4}, {"biome.raw", 4, 1}, {"splat.raw", 8, 1}};
    for (const Layout& l : layouts)
        if (name == l.name) return {kRes, kRes, l.planes, l.cell, file};
    ADD_FAILURE() << "no layout for " << name;
    return {};
}

// The box of cells where two rasters differ, in one plane: x0, y0, x1, y1
// (inclusive), or nothing.
struct Box {
    int x0, y0, x1, y1;
};
std::optional<Box> differences(const Raster& a, const Raster& b, int plane) {
    std::optional<Box> box;
    for (int y = 0; y < a.lines; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (std::memcmp(a.at(plane, y, x), b.at(plane, y, x), a.cell) == 0) continue;
            if (!box) box = Box{x, y, x, y};
            box = Box{std::min(box->x0, x), std::min(box->y0, y), std::max(box->x1, x), std::max(box->y1, y)};
        }
    return box;
}

// The world with a mark in its north-west corner: the lowest x, the highest
// z (rows res - kMark to res - 1), in every map.
World marked(const World& w) {
    World m = w;
    const size_t plane = static_cast<size_t>(kRes) * kRes;
    for (int z = kRes - kMark; z < kRes; ++z)
        for (int x = 0; x < kMark; ++x) {
            const size_t i = static_cast<size_t>(z) * kRes + x;
            m.height[i] = 30000;
            m.topology[i] ^= TOPOLOGY_CLIFF | TOPOLOGY_FOREST | TOPOLOGY_BAND2;
            for (int k = 0; k < 4; ++k) m.biome[k * plane + i] = static_cast<uint8_t>(40 + 50 * k);
            for (int k = 0; k < 8; ++k) m.splat[k * plane + i] = static_cast<uint8_t>(k == 6 ? 255 : 3 + k);
        }
    return m;
}

TEST(Orientation, ACornerMarkShowsInThatCornerOfEveryFile) {
    WorldParams p;
    p.res = kRes;
    p.seed = 4242;
    const World plain = build_world(p);
    const World mark = marked(plain);
    const TempFolder dir;
    for (const bool flip : {false, true}) {
        ExportOptions o;
        o.flip_rows = flip;
        for (const OutputFile& f : output_files(o)) {
            if (f.name.ends_with(".hdr") || f.name == "world.json" || (f.present && !f.present(plain))) continue;
            const Bytes a = f.encode(plain, {}), b = f.encode(mark, {});
            const bool png = f.name.ends_with(".png"), tif = f.name.ends_with(".tif");
            const Raster ra = png ? from_png(a) : tif ? from_tiff(a, dir) : from_raw(f.name, a);
            const Raster rb = png ? from_png(b) : tif ? from_tiff(b, dir) : from_raw(f.name, b);
            ASSERT_EQ(ra.data.size(), rb.data.size()) << f.name;
            // Where the map's north-west texel lies in this file.
            const MapArea area = f.map_area ? f.map_area(plain) : MapArea{0, 0, kRes};
            const bool south_first = flip && f.kind == FileKind::exported;
            const int spill = f.kind == FileKind::picture ? kSpill : 0;
            const Box expected{area.left, south_first ? area.top + kRes - kMark - spill : area.top,
                               area.left + kMark - 1 + spill,
                               south_first ? area.top + kRes - 1 : area.top + kMark - 1 + spill};
            bool seen = false;
            for (int plane = 0; plane < ra.planes; ++plane) {
                const auto box = differences(ra, rb, plane);
                if (!box) continue;
                seen = true;
                EXPECT_TRUE(box->x0 >= expected.x0 && box->x1 <= expected.x1 && box->y0 >= expected.y0 &&
                            box->y1 <= expected.y1)
                    << f.name << (flip ? " flipped" : "") << " plane " << plane << ": differs in x " << box->x0 << ".."
                    << box->x1 << ", line " << box->y0 << ".." << box->y1;
            }
            EXPECT_TRUE(seen) << f.name << (flip ? " flipped" : "") << ": the mark does not show";
        }
    }
}

}  // namespace
