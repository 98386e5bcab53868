/*
 * Turns a built world's maps into the bytes of export files, without writing any file itself. Row
 * 0 of a map is its south edge, so each export has to settle its row order: the PNG functions hand
 * it to the encoder, r16 reorders through plane_rows, and height_tif flips rows while converting
 * to metres. All of them take the choice from north_first, which keeps the files of one export
 * aligned.
 */
#include "map_files.h"

#include <algorithm>
#include <bit>

#include "height_codes.h"
#include "kiln_native.h"

// plane_rows copies elements with memcpy, so the little-endian order of height.r16 depends on this
// check.
static_assert(std::endian::native == std::endian::little, "the raw files are the maps' bytes as they lie in memory");

namespace {

constexpr float kHeightScale = KILN_HEIGHT_SCALE;  // the library's reading of one height element

RowOrder png_rows(const ExportOptions& o) {
    return north_first(o) ? RowOrder::last_row_on_top : RowOrder::first_row_on_top;
}

}  // namespace

GeoPlacement placement(const World& w, bool north_up) {
    const double texel_x = static_cast<double>(w.size.x) / w.res, texel_z = static_cast<double>(w.size.z) / w.res;
    // North up starts at the far z edge and steps backwards: with position.z -1024, size.z 2048
    // and res 1024, z starts at 1024 and moves by -2 per row.
    if (north_up) return {w.position.x, static_cast<double>(w.position.z) + w.size.z, texel_x, -texel_z};
    return {w.position.x, w.position.z, texel_x, texel_z};
}

bool north_first(const ExportOptions& o) { return !o.flip_rows; }

std::vector<PngText> png_about(const World& w, const std::string& what, const std::string& description) {
    return {
        {"Title", "kiln-world " + what + ", seed " + std::to_string(w.params.seed) + ", res " + std::to_string(w.res)},
        {"Description", description}};
}

Bytes grey_plane(const std::vector<uint8_t>& map, int plane, const World& w, const ExportOptions& o,
                 const std::string& name, const std::string& description, const EncodeProgress& progress) {
    const size_t size = static_cast<size_t>(w.res) * w.res;
    // Planes lie one after another, res * res bytes each, so the map must hold at least plane + 1
    // of them.
    return encode_png(w.res, w.res, 1, map.data() + plane * size, progress, png_rows(o),
                      png_about(w, name, description));
}

Bytes rgba_planes(const std::vector<uint8_t>& map, int first_plane, const World& w, const ExportOptions& o,
                  const std::string& name, const std::string& description, const EncodeProgress& progress) {
    const size_t plane = static_cast<size_t>(w.res) * w.res;
    Bytes rgba(4 * plane);
    // Gathers one texel from four separate planes into adjacent bytes. With res 2 and first_plane
    // 4, texel 1 of plane 6 is read from map[25] and lands in rgba[6].
    for (size_t i = 0; i < plane; ++i)
        for (int k = 0; k < 4; ++k) rgba[4 * i + k] = map[(first_plane + k) * plane + i];
    return encode_png(w.res, w.res, 4, rgba.data(), progress, png_rows(o), png_about(w, name, description));
}

Bytes height16(const World& w, const ExportOptions& o, const std::string& name, const std::string& description,
               const EncodeProgress& progress) {
    std::vector<uint16_t> samples(w.height.size());
    if (o.height16 == ExportOptions::Height16::stretch) {
        // These are iterators, dereferenced only inside the loop, so an empty map is never read
        // through them.
        const auto [lowest, highest] = std::minmax_element(w.height.begin(), w.height.end());
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = height16_sample(w.height[i], *lowest, *highest);
    } else {
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = fixed_height_sample(w.height[i]);
    }
    return encode_png16(w.res, w.res, samples.data(), progress, png_rows(o), png_about(w, name, description));
}

Bytes r16(const World& w, const ExportOptions& o) {
    std::vector<uint16_t> samples(w.height.size());
    // Uses the fixed mapping whatever --height16 says, so the samples of different worlds can be
    // compared directly.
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
