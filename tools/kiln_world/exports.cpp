/*
 * Builds the table of files that one world can be written as: pictures, raw maps with ENVI
 * headers, 16-bit and float heights, weight pictures and world.json. Each entry joins descriptive
 * text to a closure that turns a World into bytes, so building the table encodes nothing; the work
 * is done when a caller runs encode. Closures that depend on the options hold their own copy,
 * which fixes row order and layout once the table is built. The default table is kept for lookups
 * by name, and a wider set of names tells which files belong to the tool.
 */
#include "exports.h"

#include <algorithm>

#include "envi_header.h"
#include "height_codes.h"
#include "legends.h"
#include "map_files.h"
#include "picture_files.h"
#include "statistics.h"
#include "world_json.h"

const char* const kOrientation =
    "row 0 / column 0 is the world's south-west corner, the texel at the lowest x and lowest z (the world's "
    "position, world.position_m); +x runs east, along a row, column by column; +z runs north, row by row; so row "
    "res - 1 is the north edge and column res - 1 the east edge";

namespace {

// File names of the splat planes (legends.h has their labels).
constexpr const char* kSplatPlaneNames[] = {"plane0", "snow", "sand", "slope", "grass", "forest", "stone", "plane7"};

Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

constexpr const char* kByteWeight = "weight = byte / 255";
// The tool's worlds all span kWorldHeight metres centred on sea level.
constexpr ValueScale kElementMetres{kWorldHeight / KILN_HEIGHT_ONE, -0.5 * kWorldHeight, "m"};
// Covers the same metres as kElementMetres in the finer steps of the uint16 files: sample 0 reads
// -500 m and 65535 reads 65535 * 1000 / 65535 - 500 = 500 m.
constexpr ValueScale kSampleMetres{kWorldHeight / kFixedHeightSamples, -0.5 * kWorldHeight, "m"};
constexpr ValueScale kWeightScale{1.0 / KILN_WEIGHT_ONE, 0.0, "weight"};

std::string row_layout(const ExportOptions& o, const char* element) {
    return std::string("res x res ") + element + ", " + file_row_order(o);
}

// A raw map and its ENVI sidecar.
void add_raw(std::vector<OutputFile>& files, const ExportOptions& o, const std::string& name, int data_type,
             std::vector<std::string> bands, std::string layout, std::string values, std::optional<ValueScale> scale,
             std::function<Bytes(const World&)> bytes, bool (*present)(const World&) = nullptr) {
    // The raw encoders take only the world, so the wrapper drops the progress argument and nothing
    // is reported while such a map is made.
    files.push_back({name, "application/octet-stream", FileKind::exported, "raw, ENVI header in " + name + ".hdr",
                     layout, values, scale, [bytes](const World& w, const EncodeProgress&) { return bytes(w); },
                     present});
    // Both entries get the same `present`, so a header is not offered for a map the world lacks.
    // The header file itself has no scale; the map's scale is written into its text.
    files.push_back({name + ".hdr", "text/plain", FileKind::exported, "ENVI header", "text",
                     "describes " + name + " for GDAL, QGIS and ENVI", std::nullopt,
                     [o, name, data_type, bands, scale](const World& w, const EncodeProgress&) {
                         // A map without a scale, such as the topology mask, gets the identity 1
                         // and 0, so a reader that applies the header still sees the stored
                         // integers.
                         const ValueScale s = scale.value_or(ValueScale{1.0, 0.0, ""});
                         return text_bytes(
                             envi_header({"kiln-world " + name + ", seed " + std::to_string(w.params.seed), w.res,
                                          w.res, data_type, bands, placement(w, north_first(o)), s.scale, s.offset}));
                     },
                     present});
}

// Keeps the legend's order, which must be the order of the planes, since each name labels the band
// at the same position. The pointer carries no length, so `count` must not exceed the legend's
// entries.
std::vector<std::string> names_of(const LegendEntry* entries, size_t count) {
    std::vector<std::string> out;
    for (size_t k = 0; k < count; ++k) out.emplace_back(entries[k].label);
    return out;
}

}  // namespace

std::string file_row_order(const ExportOptions& o) {
    return north_first(o) ? "north edge first: line 0 is row res - 1, each line runs west to east (column 0 first)"
                          : "south edge first (--flip-rows): line 0 is row 0, each line runs west to east (column 0 "
                            "first), the maps' order in memory";
}

// The closures outlive this call, and `o` can be a temporary, as it is in output_files() below.
// They therefore capture it by value; a reference would dangle by the time encode runs.
std::vector<OutputFile> output_files(const ExportOptions& o) {
    std::vector<OutputFile> files;
    // `k` is copied into both closures, so encode and map_area of an entry speak of the same
    // picture. The exported files leave map_area empty, so a caller must test it before calling
    // it.
    for (int k = 0; k < kPictureCount; ++k)
        files.push_back({picture_name(k), "image/png", FileKind::picture, "PNG, 8-bit RGB",
                         o.plain ? "res x res, north at the top"
                                 : "the map north up inside a frame with title, legend, scale bar and north arrow; "
                                   "world.json's map_area gives where",
                         "colours for people; see legends", std::nullopt,
                         [k, o](const World& w, const EncodeProgress& p) { return encode_picture(k, o, w, p); },
                         nullptr, [k, o](const World& w) { return picture_map_area(k, o, w); }});

    // The water line is element 16383: 16383 * 1000 / 32766 - 500 = 0 m. The formula is spelled
    // out as text here and given as numbers in kElementMetres, so the two must be changed
    // together.
    add_raw(files, o, "height.raw", kEnviInt16, {"height"}, row_layout(o, "int16 little-endian"),
            "metres = element * 1000 / 32766 - 500 (normalised = element / 32766, 0.5 the water line)", kElementMetres,
            [o](const World& w) { return plane_rows(w.height, w.res, north_first(o)); });
    add_raw(files, o, "biome.raw", kEnviUint8, names_of(kBiomeLegend, 4),
            "4 planes one after the other (arid, temperate, tundra, arctic), each " + row_layout(o, "bytes"),
            kByteWeight, kWeightScale, [o](const World& w) { return plane_rows(w.biome, w.res, north_first(o)); });
    add_raw(files, o, "topology.raw", kEnviInt32, {"topology"}, row_layout(o, "int32 little-endian"),
            "a mask of the bits in legends.topology_bits", std::nullopt,
            [o](const World& w) { return plane_rows(w.topology, w.res, north_first(o)); });
    add_raw(files, o, "splat.raw", kEnviUint8, names_of(kSplatLegend, 8),
            "8 planes one after the other (named in legends.splat), each " + row_layout(o, "bytes"), kByteWeight,
            kWeightScale, [o](const World& w) { return plane_rows(w.splat, w.res, north_first(o)); });
    // The one map with a `present` test: a world whose alpha vector is empty has neither alpha.raw
    // nor its header.
    add_raw(
        files, o, "alpha.raw", kEnviUint8, {"alpha"},
        row_layout(o, "bytes") + "; written by the monument's alpha transfer (0 elsewhere)", kByteWeight, kWeightScale,
        [o](const World& w) { return plane_rows(w.alpha, w.res, north_first(o)); },
        [](const World& w) { return !w.alpha.empty(); });
    // By this formula element 1 becomes round(65535 / 32766) = 2, so neighbouring elements lie at
    // least two samples apart and no two of them fall together.
    add_raw(files, o, "height.r16", kEnviUint16, {"height"}, row_layout(o, "uint16 little-endian"),
            "the same fixed mapping for every world: sample = round(element * 65535 / 32766), metres = sample * 1000 / "
            "65535 - 500 (0 is -500 m, 65535 is +500 m)",
            kSampleMetres, [o](const World& w) { return r16(w, o); });

    const bool stretch = o.height16 == ExportOptions::Height16::stretch;
    // Example of the stretched reading: with lowest 10000 and highest 20000, sample 13107 gives
    // 10000 + round(13107 * 10000 / 65535) = 12000.
    const std::string height16_values =
        stretch ? "stretched for this world (--height16 stretch): element = lowest + round(sample * (highest - "
                  "lowest) / 65535), lowest and highest in world.lowest_element and world.highest_element"
                : "as height.r16: metres = sample * 1000 / 65535 - 500";
    const std::string height16_layout = "res x res, " + file_row_order(o);
    // A stretched file gets no scale, because its metres per step depend on the world's own lowest
    // and highest elements, and no world is known while the table is built.
    files.push_back({"height16.png", "image/png", FileKind::exported, "PNG, 16-bit grey", height16_layout,
                     height16_values, stretch ? std::nullopt : std::optional<ValueScale>(kSampleMetres),
                     [o, about_it = height16_values + "; " + height16_layout](const World& w, const EncodeProgress& p) {
                         return height16(w, o, "height16.png", about_it, p);
                     },
                     nullptr});
    // The pixels are metres already, hence the identity scale.
    files.push_back(
        {"height_m.tif", "image/tiff", FileKind::exported, "GeoTIFF, 32-bit float, 1 band",
         "res x res, " + file_row_order(o) + "; the geotransform places it in world metres (x east, y = world z north)",
         "height in metres (sea level 0 m)", ValueScale{1.0, 0.0, "m"},
         [o](const World& w, const EncodeProgress&) { return height_tif(w, o); }, nullptr});

    if (o.weights == ExportOptions::Weights::planes) {
        // This helper borrows locals by reference, which is fine because it is called only inside
        // this block. The encoder it stores runs later and so copies everything it uses.
        auto plane_file = [&](const std::string& name, const std::vector<uint8_t> World::*map, int plane,
                              const std::string& what) {
            const std::string values = what + "; " + kByteWeight, layout = "res x res, " + file_row_order(o);
            files.push_back(
                {name, "image/png", FileKind::exported, "PNG, 8-bit grey, opaque", layout, values, kWeightScale,
                 [o, map, plane, name, about_it = values + "; " + layout](const World& w, const EncodeProgress& p) {
                     // `map` names a member of World and not the data of one world, so the entry
                     // works for whichever world is passed to encode.
                     return grey_plane(w.*map, plane, w, o, name, about_it, p);
                 },
                 nullptr});
        };
        for (int k = 0; k < 4; ++k)
            plane_file("biome_" + std::to_string(k) + "_" + kBiomeLegend[k].label + ".png", &World::biome, k,
                       std::string("biome plane ") + std::to_string(k) + " (" + kBiomeLegend[k].label + ")");
        // File names come from kSplatPlaneNames, while the legend's label goes into the
        // description: plane 1 is splat_1_snow.png. Both tables must stay in plane order.
        for (int k = 0; k < 8; ++k)
            plane_file("splat_" + std::to_string(k) + "_" + kSplatPlaneNames[k] + ".png", &World::splat, k,
                       std::string("splat plane ") + std::to_string(k) + " (" + kSplatLegend[k].label + ")");
    } else {
        // Each row makes one RGBA file from four neighbouring planes: first = 4 puts splat planes
        // 4, 5, 6 and 7 into R, G, B and A. The map must have a plane first + 3.
        struct Pack {
            const char* name;
            const std::vector<uint8_t> World::*map;
            int first;
        } const packs[] = {{"biome_weights.png", &World::biome, 0},
                           {"splat_weights_0-3.png", &World::splat, 0},
                           {"splat_weights_4-7.png", &World::splat, 4}};
        for (const Pack& pack : packs) {
            const std::string layout = "res x res, " + file_row_order(o) + "; R, G, B, A = planes " +
                                       std::to_string(pack.first) + " to " + std::to_string(pack.first + 3);
            const std::string values =
                std::string(kByteWeight) + " in every channel; alpha is a weight, not transparency";
            files.push_back({pack.name, "image/png", FileKind::exported, "PNG, 8-bit RGBA", layout, values,
                             kWeightScale,
                             [o, pack, about_it = values + "; " + layout](const World& w, const EncodeProgress& p) {
                                 return rgba_planes(w.*pack.map, pack.first, w, o, pack.name, about_it, p);
                             },
                             nullptr});
        }
    }

    // The statistics are worked out inside encode, so they are computed anew each time this file
    // is asked for.
    files.push_back(
        {"world.json", "application/json", FileKind::exported, "JSON", "UTF-8 text",
         "parameters, world, orientation, statistics, files, legends", std::nullopt,
         [o](const World& w, const EncodeProgress&) { return text_bytes(world_json(w, world_statistics(w), o)); },
         nullptr});
    return files;
}

// Built on the first call and kept until the program ends; the language guarantees a single build
// even when several threads arrive together. The list never changes afterwards, so pointers to its
// entries stay valid, which find_output_file() relies on.
const std::vector<OutputFile>& output_files() {
    static const std::vector<OutputFile> files = output_files(ExportOptions{});
    return files;
}

// Null means either a name outside the default list or a file this world does not have, such as
// alpha.raw without alpha data. The RGBA weight files are not found either, since the defaults
// write single planes.
const OutputFile* find_output_file(const World& w, const std::string& name) {
    for (const OutputFile& f : output_files())
        if (name == f.name && (!f.present || f.present(w))) return &f;
    return nullptr;
}

// Of the options, only `weights` changes which names appear; the others change contents, so two
// lists cover every combination. A new option that adds or renames files must join this loop, or
// its files would not be recognised as the tool's. `present` is not asked, so alpha.raw counts
// even though some worlds lack it. Names found in both lists are stored twice, which does not
// affect the search.
bool is_output_name(const std::string& name) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (auto weights : {ExportOptions::Weights::planes, ExportOptions::Weights::rgba}) {
            ExportOptions o;
            o.weights = weights;
            for (const OutputFile& f : output_files(o)) all.push_back(f.name);
        }
        return all;
    }();
    return std::find(names.begin(), names.end(), name) != names.end();
}
