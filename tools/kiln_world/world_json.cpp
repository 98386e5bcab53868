/*
 * Describes one finished world as a single JSON text: its parameters, its place and scale, the
 * statistics, stamps, files and legends. One JsonWriter carries the state from section to section,
 * so each object or array begun has to be ended before the next section's key, or that section
 * lands inside the one before. Small helpers write the repeated shapes: colours, legends and
 * vectors. The statistics figures have their own function, which writes into whatever object its
 * caller has open.
 */
#include "world_json.h"

#include <cstdio>

#include "exports.h"
#include "json_writer.h"
#include "legends.h"
#include "version.h"

namespace {

// The buffer holds '#', six digits and the closing null, which is enough while each channel is at
// most 255. Channels 255, 128, 0 give "#ff8000".
std::string hex(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// A template, so tables of different types can share it; an entry needs only a label and a colour.
// Entries keep the order of their table.
template <typename Entries>
void legend(JsonWriter& j, const char* name, const Entries& entries) {
    j.key(name).begin_array();
    for (const auto& e : entries) j.begin_object().field("label", e.label).field("colour", hex(e.colour)).end_object();
    j.end_array();
}

void vector3(JsonWriter& j, const char* name, Vector3 v) {
    j.key(name).begin_array().value(v.x).value(v.y).value(v.z).end_array();
}

}  // namespace

// Begins and ends no object of its own for the top-level figures: the caller must have one open
// and must close it, and may add fields of its own, as world_json does with steps_ms.
void statistics_fields(JsonWriter& j, const Statistics& s) {
    j.field("land_share", s.land_share);
    j.key("biome_share_on_land").begin_object();
    // Shares and legend are matched by index alone, so reordering kBiomeLegend would put the wrong
    // label on a share.
    for (int k = 0; k < 4; ++k) j.field(kBiomeLegend[k].label, s.biome_on_land[k]);
    j.end_object();
    j.key("lakes").begin_object().field("count", s.lakes).field("area_m2", s.lake_area_m2).end_object();
    j.key("topology_share").begin_object();
    // Also matched by index: class_share must follow the order of kTopologyClasses and be no
    // longer than it.
    for (size_t k = 0; k < s.class_share.size(); ++k) j.field(kTopologyClasses[k].name, s.class_share[k]);
    j.end_object();
}

std::string world_json(const World& w, const Statistics& s, const ExportOptions& options) {
    const WorldParams& p = w.params;
    JsonWriter j;
    j.begin_object();
    j.key("tool").begin_object().field("name", "kiln-world").field("version", kToolVersion).end_object();
    j.key("library")
        .begin_object()
        .field("name", "libKilnNative")
        .field("version", kLibraryVersion)
        .field("interface_version", kInterfaceVersion)
        .field("version_check", KilnNative_VersionCheck(kInterfaceVersion))
        .end_object();

    j.key("parameters")
        .begin_object()
        .field("seed", p.seed)
        .field("size_m", p.size)
        .field("res", p.res)
        .field("band_angle_deg", p.band_angle)
        .field("climate_angle_deg", p.climate_angle)
        .field("stamps", p.stamps)
        .end_object();

    j.key("world").begin_object();
    // A world 4000 m wide at res 1024 has texels of 3.90625 m.
    j.field("size_m", w.size.x).field("texel_m", w.size.x / static_cast<float>(w.res));
    vector3(j, "position_m", w.position);
    vector3(j, "size_passed", w.size);
    // Sea level lies halfway up the height span: with position.y at -100 and size.y at 400 it is
    // 100 m.
    j.field("height_span_m", w.size.y)
        .field("sea_level_m", w.position.y + 0.5f * w.size.y)
        .field("land_from_element", static_cast<int>(land_threshold()))
        .field("lowest_m", s.lowest_m)
        .field("highest_m", s.highest_m)
        .field("lowest_element", static_cast<int>(s.lowest))
        .field("highest_element", static_cast<int>(s.highest))
        .field("texels",
               "texel (x, z) covers world x from position_m[0] + x * texel_m and z from position_m[2] + z * texel_m")
        .end_object();

    j.key("orientation")
        .begin_object()
        .field("maps", kOrientation)
        .field("files", file_row_order(options))
        .field("pictures", "north at the top, east to the right")
        .end_object();

    j.key("statistics").begin_object();
    statistics_fields(j, s);
    j.key("steps_ms").begin_object();
    for (const StepTime& t : w.steps) j.field(t.name, t.ms);
    j.end_object();
    j.end_object();

    j.key("stamps").begin_array();
    // The key of the extent depends on the kind, so a reader has to look at "kind" before it looks
    // for the size.
    for (const StampSite& site : w.stamps)
        j.begin_object()
            .field("kind", site.kind)
            .field("x_m", site.x)
            .field("y_m", site.y)
            .field("z_m", site.z)
            .field(site.kind == "monument" ? "radius_m" : "half_width_m", site.extent)
            .end_object();
    j.end_array();

    j.key("files").begin_object();
    for (const OutputFile& f : output_files(options)) {
        // An empty `present` means the file suits every world. Files that need --export stay in
        // the list and are marked as such, whereas files_to_write leaves them out when the option
        // is off.
        if (f.present && !f.present(w)) continue;
        j.key(f.name)
            .begin_object()
            .field("written", f.kind == FileKind::picture ? "always" : "with --export")
            .field("media_type", f.media_type)
            .field("format", f.format)
            .field("layout", f.layout)
            .field("values", f.values);
        // The file's object is still open here, so these keys join it; a file without a scale or a
        // map area simply lacks them.
        if (f.scale) j.field("scale", f.scale->scale).field("offset", f.scale->offset).field("unit", f.scale->unit);
        if (f.map_area) {
            const MapArea a = f.map_area(w);
            j.key("map_area")
                .begin_object()
                .field("left", a.left)
                .field("top", a.top)
                .field("size", a.size)
                .end_object();
        }
        j.end_object();
    }
    j.end_object();

    j.key("legends").begin_object();
    // 'from' is the normalised height of the sea level given above, half of the span.
    j.key("height_stops")
        .begin_object()
        .field("from", 0.5f)
        .field("to", kLandTop)
        .field("rule", "land colour runs evenly through the height stops from 'from' to 'to' (normalised)")
        .end_object();
    legend(j, "height", kHeightLegend);
    j.field("sea_floor", kSeaFloor);
    // The sea colours are single constants rather than a table, so they are written out here in
    // the same label and colour form that legend() gives.
    j.key("sea")
        .begin_array()
        .begin_object()
        .field("label", "shallow sea")
        .field("colour", hex(kShallowSea))
        .end_object()
        .begin_object()
        .field("label", "deep sea")
        .field("colour", hex(kDeepSea))
        .end_object()
        .begin_object()
        .field("label", "coastline")
        .field("colour", hex(kCoastline))
        .end_object()
        .end_array();
    legend(j, "biome", kBiomeLegend);
    legend(j, "splat", kSplatLegend);
    legend(j, "topology", kTopologyLegend);
    j.key("topology_bits").begin_array();
    for (const TopologyClass& c : kTopologyClasses)
        j.begin_object().field("bit", c.bit).field("name", c.name).end_object();
    j.end_array();
    j.end_object();

    j.end_object();
    return j.text();
}
