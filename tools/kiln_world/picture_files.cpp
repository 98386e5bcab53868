/*
 * Turns a world into one of four PNG files, chosen by an index into a single table that pairs a
 * file name with a drawing function and a legend. With the plain option the map pixels are encoded
 * as they are; otherwise the frame is laid round them first. The map area query makes the same
 * choice, so it describes the file that the same options produce.
 */
#include "picture_files.h"

#include <cstdio>
#include <string>
#include <vector>

#include "legends.h"
#include "map_files.h"
#include "pictures.h"

namespace {

std::string title(const World& w, const char* map) {
    char text[160];
    std::snprintf(text, sizeof text, "%s \xc2\xb7 seed %u \xc2\xb7 %g m \xc3\x97 %g m \xc2\xb7 res %d", map,
                  w.params.seed, w.size.x, w.size.z, w.res);
    return text;
}

std::vector<LegendSwatch> sea_swatches() {
    return {{"shallow sea", kShallowSea}, {"deep sea", kDeepSea}, {"coastline", kCoastline}};
}

// The head comes from a legend table whose entries have a label and a colour; the tail is appended
// after it, so the sea colours come last.
template <typename Entries>
std::vector<LegendSwatch> swatches(const Entries& entries, std::vector<LegendSwatch> tail) {
    std::vector<LegendSwatch> out;
    for (const auto& e : entries) out.push_back({e.label, e.colour});
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

struct PictureKind {
    const char* name;
    const char* map;
    Image (*draw)(const World&);
    std::vector<LegendSwatch> (*legend)();
};

const PictureKind kPictures[] = {
    {"height.png", "height", height_picture, [] { return swatches(kHeightLegend, sea_swatches()); }},
    {"biome.png", "biome", biome_picture, [] { return swatches(kBiomeLegend, sea_swatches()); }},
    {"topology.png", "topology", topology_picture, [] { return swatches(kTopologyLegend, {}); }},
    {"splat.png", "splat", splat_picture, [] { return swatches(kSplatLegend, sea_swatches()); }},
};

PictureText text_of(const PictureKind& kind, const World& w) { return {title(w, kind.map), kind.legend()}; }

// The framed case only computes the layout, so asking for the area draws no map.
MapArea map_area(const PictureKind& kind, const ExportOptions& o, const World& w) {
    return o.plain ? MapArea{0, 0, w.res} : framed_map_area(w.res, text_of(kind, w));
}

Bytes picture(const PictureKind& kind, const ExportOptions& o, const World& w, const EncodeProgress& progress) {
    const Image map = kind.draw(w);
    const auto text = png_about(w, kind.name, "north at the top, east to the right");
    // The map buffer starts with its south row, so the encoder has to read it backwards here. The
    // framed picture below has already been turned north up, and flipping it again would put the
    // title at the bottom.
    if (o.plain) return encode_png(map.width, map.height, 3, map.rgb.data(), progress, RowOrder::last_row_on_top, text);
    const Image framed = framed_picture(map, w.size.x, text_of(kind, w));
    return encode_png(framed.width, framed.height, 3, framed.rgb.data(), progress, RowOrder::first_row_on_top, text);
}

}  // namespace

const char* picture_name(int k) { return kPictures[k].name; }

Bytes encode_picture(int k, const ExportOptions& o, const World& w, const EncodeProgress& progress) {
    return picture(kPictures[k], o, w, progress);
}

MapArea picture_map_area(int k, const ExportOptions& o, const World& w) { return map_area(kPictures[k], o, w); }
