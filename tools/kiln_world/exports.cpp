#include "exports.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "envi_header.h"
#include "geotiff_file.h"
#include "height_codes.h"
#include "legends.h"
#include "picture_frame.h"
#include "pictures.h"
#include "statistics.h"
#include "world_json.h"

static_assert(std::endian::native == std::endian::little, "the raw files are the maps' bytes as they lie in memory");

const char* const kOrientation =
    "row 0 / column 0 is the world's south-west corner, the texel at the lowest x and lowest z (the world's "
    "position, world.position_m); +x runs east, along a row, column by column; +z runs north, row by row; so row "
    "res - 1 is the north edge and column res - 1 the east edge";

namespace {

constexpr float kHeightScale = 3.0519441e-5f;  // the library's reading of one height element

// File names of the splat planes (legends.h has their labels).
constexpr const char* kSplatPlaneNames[] = {"plane0", "snow", "sand", "slope", "grass", "forest", "stone", "plane7"};

bool north_first(const ExportOptions& o) { return !o.flip_rows; }

// The map's planes with their rows in file order.
template <typename T>
Bytes plane_rows(const std::vector<T>& map, int res, bool reversed) {
    Bytes out(map.size() * sizeof(T));
    const size_t row = static_cast<size_t>(res) * sizeof(T);
    const size_t rows = res == 0 ? 0 : out.size() / row;
    const auto* in = reinterpret_cast<const uint8_t*>(map.data());
    for (size_t r = 0; r < rows; ++r) {
        const size_t plane_first = r / res * res, within = r % res;
        const size_t from = reversed ? plane_first + (res - 1 - within) : r;
        std::memcpy(out.data() + r * row, in + from * row, row);
    }
    return out;
}

RowOrder png_rows(const ExportOptions& o) {
    return north_first(o) ? RowOrder::last_row_on_top : RowOrder::first_row_on_top;
}

GeoPlacement placement(const World& w, bool north_up) {
    const double texel_x = static_cast<double>(w.size.x) / w.res, texel_z = static_cast<double>(w.size.z) / w.res;
    if (north_up) return {w.position.x, static_cast<double>(w.position.z) + w.size.z, texel_x, -texel_z};
    return {w.position.x, w.position.z, texel_x, texel_z};
}

std::string title(const World& w, const char* map) {
    char text[160];
    std::snprintf(text, sizeof text, "%s \xc2\xb7 seed %u \xc2\xb7 %g m \xc3\x97 %g m \xc2\xb7 res %d", map,
                  w.params.seed, w.size.x, w.size.z, w.res);
    return text;
}

std::vector<LegendSwatch> sea_swatches() {
    return {{"shallow sea", kShallowSea}, {"deep sea", kDeepSea}, {"coastline", kCoastline}};
}

template <typename Entries>
std::vector<LegendSwatch> swatches(const Entries& entries, std::vector<LegendSwatch> tail) {
    std::vector<LegendSwatch> out;
    for (const auto& e : entries) out.push_back({e.label, e.colour});
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

struct PictureSpec {
    const char* name;
    const char* map;
    Image (*draw)(const World&);
    std::vector<LegendSwatch> (*legend)();
};

const PictureSpec kPictures[] = {
    {"height.png", "height", height_picture, [] { return swatches(kHeightLegend, sea_swatches()); }},
    {"biome.png", "biome", biome_picture, [] { return swatches(kBiomeLegend, sea_swatches()); }},
    {"topology.png", "topology", topology_picture, [] { return swatches(kTopologyLegend, {}); }},
    {"splat.png", "splat", splat_picture, [] { return swatches(kSplatLegend, sea_swatches()); }},
};

PictureText text_of(const PictureSpec& spec, const World& w) { return {title(w, spec.map), spec.legend()}; }

MapArea map_area(const PictureSpec& spec, const ExportOptions& o, const World& w) {
    return o.plain ? MapArea{0, 0, w.res} : framed_map_area(w.res, text_of(spec, w));
}

// A PNG's title and description: what a viewer shows as its metadata.
std::vector<PngText> about(const World& w, const std::string& what, const std::string& description) {
    return {
        {"Title", "kiln-world " + what + ", seed " + std::to_string(w.params.seed) + ", res " + std::to_string(w.res)},
        {"Description", description}};
}

Bytes picture(const PictureSpec& spec, const ExportOptions& o, const World& w, const EncodeProgress& progress) {
    const Image map = spec.draw(w);
    const auto text = about(w, spec.name, "north at the top, east to the right");
    if (o.plain) return encode_png(map.width, map.height, 3, map.rgb.data(), progress, RowOrder::last_row_on_top, text);
    const Image framed = framed_picture(map, w.size.x, text_of(spec, w));
    return encode_png(framed.width, framed.height, 3, framed.rgb.data(), progress, RowOrder::first_row_on_top, text);
}

// One byte plane as an opaque grey picture.
Bytes grey_plane(const std::vector<uint8_t>& map, int plane, const World& w, const ExportOptions& o,
                 const std::string& name, const std::string& description, const EncodeProgress& progress) {
    const size_t size = static_cast<size_t>(w.res) * w.res;
    return encode_png(w.res, w.res, 1, map.data() + plane * size, progress, png_rows(o), about(w, name, description));
}

// Four byte planes of one map interleaved as RGBA pixels.
Bytes rgba_planes(const std::vector<uint8_t>& map, int first_plane, const World& w, const ExportOptions& o,
                  const std::string& name, const std::string& description, const EncodeProgress& progress) {
    const size_t plane = static_cast<size_t>(w.res) * w.res;
    Bytes rgba(4 * plane);
    for (size_t i = 0; i < plane; ++i)
        for (int k = 0; k < 4; ++k) rgba[4 * i + k] = map[(first_plane + k) * plane + i];
    return encode_png(w.res, w.res, 4, rgba.data(), progress, png_rows(o), about(w, name, description));
}

Bytes height16(const World& w, const ExportOptions& o, const std::string& name, const std::string& description,
               const EncodeProgress& progress) {
    std::vector<uint16_t> samples(w.height.size());
    if (o.height16 == ExportOptions::Height16::stretch) {
        const auto [lowest, highest] = std::minmax_element(w.height.begin(), w.height.end());
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = height16_sample(w.height[i], *lowest, *highest);
    } else {
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = fixed_height_sample(w.height[i]);
    }
    return encode_png16(w.res, w.res, samples.data(), progress, png_rows(o), about(w, name, description));
}

Bytes r16(const World& w, const ExportOptions& o) {
    std::vector<uint16_t> samples(w.height.size());
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = fixed_height_sample(w.height[i]);
    return plane_rows(samples, w.res, north_first(o));
}

Bytes height_tif(const World& w, const ExportOptions& o) {
    const size_t res = static_cast<size_t>(w.res);
    std::vector<float> metres(w.height.size());
    for (size_t line = 0; line < res; ++line) {
        const size_t row = north_first(o) ? res - 1 - line : line;
        for (size_t x = 0; x < res; ++x)
            metres[line * res + x] =
                w.position.y + static_cast<float>(w.height[row * res + x]) * kHeightScale * w.size.y;
    }
    return encode_geotiff(w.res, w.res, metres.data(), placement(w, north_first(o)),
                          "kiln-world local metres: x east, y = world z north");
}

Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

constexpr const char* kByteWeight = "weight = byte / 255";
// The tool's worlds all span kWorldHeight metres centred on sea level.
constexpr ValueScale kElementMetres{kWorldHeight / 32766.0, -0.5 * kWorldHeight, "m"};
constexpr ValueScale kSampleMetres{kWorldHeight / kFixedHeightSamples, -0.5 * kWorldHeight, "m"};
constexpr ValueScale kWeightScale{1.0 / 255.0, 0.0, "weight"};

std::string row_layout(const ExportOptions& o, const char* element) {
    return std::string("res x res ") + element + ", " + file_row_order(o);
}

// A raw map and its ENVI sidecar.
void add_raw(std::vector<OutputFile>& files, const ExportOptions& o, const std::string& name, int data_type,
             std::vector<std::string> bands, std::string layout, std::string values, std::optional<ValueScale> scale,
             std::function<Bytes(const World&)> bytes, bool (*present)(const World&) = nullptr) {
    files.push_back({name, "application/octet-stream", FileKind::exported, "raw, ENVI header in " + name + ".hdr",
                     layout, values, scale, [bytes](const World& w, const EncodeProgress&) { return bytes(w); },
                     present});
    files.push_back({name + ".hdr", "text/plain", FileKind::exported, "ENVI header", "text",
                     "describes " + name + " for GDAL, QGIS and ENVI", std::nullopt,
                     [o, name, data_type, bands, scale](const World& w, const EncodeProgress&) {
                         const ValueScale s = scale.value_or(ValueScale{1.0, 0.0, ""});
                         return text_bytes(
                             envi_header({"kiln-world " + name + ", seed " + std::to_string(w.params.seed), w.res,
                                          w.res, data_type, bands, placement(w, north_first(o)), s.scale, s.offset}));
                     },
                     present});
}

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

std::vector<OutputFile> output_files(const ExportOptions& o) {
    std::vector<OutputFile> files;
    for (const PictureSpec& spec : kPictures)
        files.push_back({spec.name, "image/png", FileKind::picture, "PNG, 8-bit RGB",
                         o.plain ? "res x res, north at the top"
                                 : "the map north up inside a frame with title, legend, scale bar and north arrow; "
                                   "world.json's map_area gives where",
                         "colours for people; see legends", std::nullopt,
                         [&spec, o](const World& w, const EncodeProgress& p) { return picture(spec, o, w, p); },
                         nullptr, [&spec, o](const World& w) { return map_area(spec, o, w); }});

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
    add_raw(
        files, o, "alpha.raw", kEnviUint8, {"alpha"},
        row_layout(o, "bytes") + "; written by the monument's alpha transfer (0 elsewhere)", kByteWeight, kWeightScale,
        [o](const World& w) { return plane_rows(w.alpha, w.res, north_first(o)); },
        [](const World& w) { return !w.alpha.empty(); });
    add_raw(files, o, "height.r16", kEnviUint16, {"height"}, row_layout(o, "uint16 little-endian"),
            "the same fixed mapping for every world: sample = round(element * 65535 / 32766), metres = sample * 1000 / "
            "65535 - 500 (0 is -500 m, 65535 is +500 m)",
            kSampleMetres, [o](const World& w) { return r16(w, o); });

    const bool stretch = o.height16 == ExportOptions::Height16::stretch;
    const std::string height16_values =
        stretch ? "stretched for this world (--height16 stretch): element = lowest + round(sample * (highest - "
                  "lowest) / 65535), lowest and highest in world.lowest_element and world.highest_element"
                : "as height.r16: metres = sample * 1000 / 65535 - 500";
    const std::string height16_layout = "res x res, " + file_row_order(o);
    files.push_back({"height16.png", "image/png", FileKind::exported, "PNG, 16-bit grey", height16_layout,
                     height16_values, stretch ? std::nullopt : std::optional<ValueScale>(kSampleMetres),
                     [o, about_it = height16_values + "; " + height16_layout](const World& w, const EncodeProgress& p) {
                         return height16(w, o, "height16.png", about_it, p);
                     },
                     nullptr});
    files.push_back(
        {"height_m.tif", "image/tiff", FileKind::exported, "GeoTIFF, 32-bit float, 1 band",
         "res x res, " + file_row_order(o) + "; the geotransform places it in world metres (x east, y = world z north)",
         "height in metres (sea level 0 m)", ValueScale{1.0, 0.0, "m"},
         [o](const World& w, const EncodeProgress&) { return height_tif(w, o); }, nullptr});

    if (o.weights == ExportOptions::Weights::planes) {
        auto plane_file = [&](const std::string& name, const std::vector<uint8_t> World::*map, int plane,
                              const std::string& what) {
            const std::string values = what + "; " + kByteWeight, layout = "res x res, " + file_row_order(o);
            files.push_back(
                {name, "image/png", FileKind::exported, "PNG, 8-bit grey, opaque", layout, values, kWeightScale,
                 [o, map, plane, name, about_it = values + "; " + layout](const World& w, const EncodeProgress& p) {
                     return grey_plane(w.*map, plane, w, o, name, about_it, p);
                 },
                 nullptr});
        };
        for (int k = 0; k < 4; ++k)
            plane_file("biome_" + std::to_string(k) + "_" + kBiomeLegend[k].label + ".png", &World::biome, k,
                       std::string("biome plane ") + std::to_string(k) + " (" + kBiomeLegend[k].label + ")");
        for (int k = 0; k < 8; ++k)
            plane_file("splat_" + std::to_string(k) + "_" + kSplatPlaneNames[k] + ".png", &World::splat, k,
                       std::string("splat plane ") + std::to_string(k) + " (" + kSplatLegend[k].label + ")");
    } else {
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

    files.push_back(
        {"world.json", "application/json", FileKind::exported, "JSON", "UTF-8 text",
         "parameters, world, orientation, statistics, files, legends", std::nullopt,
         [o](const World& w, const EncodeProgress&) { return text_bytes(world_json(w, world_statistics(w), o)); },
         nullptr});
    return files;
}

const std::vector<OutputFile>& output_files() {
    static const std::vector<OutputFile> files = output_files(ExportOptions{});
    return files;
}

const OutputFile* find_output_file(const World& w, const std::string& name) {
    for (const OutputFile& f : output_files())
        if (name == f.name && (!f.present || f.present(w))) return &f;
    return nullptr;
}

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
