#include "exports.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pictures.h"
#include "statistics.h"
#include "world_json.h"

static_assert(std::endian::native == std::endian::little, "the raw files are the maps' bytes as they lie in memory");

namespace {

template <typename T>
Bytes bytes_of(const std::vector<T>& map) {
    Bytes out(map.size() * sizeof(T));
    if (!out.empty()) std::memcpy(out.data(), map.data(), out.size());
    return out;
}

Bytes picture(Image (*draw)(const World&), const World& w, const EncodeProgress& progress) {
    const Image image = draw(w);
    return encode_png(image.width, image.height, 3, image.rgb.data(), progress);
}

// Four byte planes of one map interleaved as RGBA pixels.
Bytes rgba_planes(const std::vector<uint8_t>& map, int first_plane, const World& w, const EncodeProgress& progress) {
    const size_t plane = static_cast<size_t>(w.res) * w.res;
    Bytes rgba(4 * plane);
    for (size_t i = 0; i < plane; ++i)
        for (int k = 0; k < 4; ++k) rgba[4 * i + k] = map[(first_plane + k) * plane + i];
    return encode_png(w.res, w.res, 4, rgba.data(), progress);
}

Bytes height16(const World& w, const EncodeProgress& progress) {
    const auto [lowest, highest] = std::minmax_element(w.height.begin(), w.height.end());
    std::vector<uint16_t> samples(w.height.size());
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = height16_sample(w.height[i], *lowest, *highest);
    return encode_png16(w.res, w.res, samples.data(), progress);
}

Bytes json(const World& w, const EncodeProgress&) {
    const std::string text = world_json(w, world_statistics(w));
    return Bytes(text.begin(), text.end());
}

constexpr const char* kByteWeight = "weight = byte / 255";
constexpr const char* kPictureValues = "colours for people; see legends";

}  // namespace

uint16_t height16_sample(int16_t element, int16_t lowest, int16_t highest) {
    const int64_t span = int64_t{highest} - lowest;
    if (span <= 0) return 0;
    // round((element - lowest) * 65535 / span), in integers
    return static_cast<uint16_t>(((int64_t{element} - lowest) * 65535 * 2 + span) / (2 * span));
}

int16_t height16_element(uint16_t sample, int16_t lowest, int16_t highest) {
    const int64_t span = int64_t{highest} - lowest;
    return static_cast<int16_t>(lowest + (int64_t{sample} * span * 2 + 65535) / (2 * 65535));
}

const std::vector<OutputFile>& output_files() {
    static const std::vector<OutputFile> files = {
        {"height.png", "image/png", FileKind::picture, "RGB, res x res, row z = 0 at the top", kPictureValues,
         [](const World& w, const EncodeProgress& p) { return picture(height_picture, w, p); }, nullptr},
        {"biome.png", "image/png", FileKind::picture, "RGB, res x res, row z = 0 at the top", kPictureValues,
         [](const World& w, const EncodeProgress& p) { return picture(biome_picture, w, p); }, nullptr},
        {"topology.png", "image/png", FileKind::picture, "RGB, res x res, row z = 0 at the top", kPictureValues,
         [](const World& w, const EncodeProgress& p) { return picture(topology_picture, w, p); }, nullptr},
        {"splat.png", "image/png", FileKind::picture, "RGB, res x res, row z = 0 at the top", kPictureValues,
         [](const World& w, const EncodeProgress& p) { return picture(splat_picture, w, p); }, nullptr},
        {"height.raw", "application/octet-stream", FileKind::exported,
         "res * res int16 little-endian, row-major: element (x, z) at z * res + x",
         "normalised height = element * 3.0519441e-5 (1/32766), 0.5 the water line; metres = world.position_m[1] + "
         "normalised * world.height_span_m",
         [](const World& w, const EncodeProgress&) { return bytes_of(w.height); }, nullptr},
        {"biome.raw", "application/octet-stream", FileKind::exported,
         "4 planes of res * res bytes (arid, temperate, tundra, arctic); plane k starts at k * res * res, "
         "row-major within a plane",
         kByteWeight, [](const World& w, const EncodeProgress&) { return bytes_of(w.biome); }, nullptr},
        {"topology.raw", "application/octet-stream", FileKind::exported, "res * res int32 little-endian, row-major",
         "a mask of the bits in legends.topology_bits",
         [](const World& w, const EncodeProgress&) { return bytes_of(w.topology); }, nullptr},
        {"splat.raw", "application/octet-stream", FileKind::exported,
         "8 planes of res * res bytes (named in legends.splat); plane k starts at k * res * res, row-major within "
         "a plane",
         kByteWeight, [](const World& w, const EncodeProgress&) { return bytes_of(w.splat); }, nullptr},
        {"alpha.raw", "application/octet-stream", FileKind::exported,
         "res * res bytes, row-major; written by the monument's alpha transfer (0 elsewhere)", kByteWeight,
         [](const World& w, const EncodeProgress&) { return bytes_of(w.alpha); },
         [](const World& w) { return !w.alpha.empty(); }},
        {"height16.png", "image/png", FileKind::exported, "16-bit grey PNG, res x res, row z = 0 at the top",
         "element = lowest + round(sample * (highest - lowest) / 65535), with lowest and highest the elements in "
         "world.lowest_element and world.highest_element; exact for every element of this world",
         height16, nullptr},
        {"biome_weights.png", "image/png", FileKind::exported,
         "RGBA 8-bit PNG, res x res, row z = 0 at the top: R, G, B, A = biome planes 0 to 3", kByteWeight,
         [](const World& w, const EncodeProgress& p) { return rgba_planes(w.biome, 0, w, p); }, nullptr},
        {"splat_weights_0-3.png", "image/png", FileKind::exported,
         "RGBA 8-bit PNG, res x res, row z = 0 at the top: R, G, B, A = splat planes 0 to 3", kByteWeight,
         [](const World& w, const EncodeProgress& p) { return rgba_planes(w.splat, 0, w, p); }, nullptr},
        {"splat_weights_4-7.png", "image/png", FileKind::exported,
         "RGBA 8-bit PNG, res x res, row z = 0 at the top: R, G, B, A = splat planes 4 to 7", kByteWeight,
         [](const World& w, const EncodeProgress& p) { return rgba_planes(w.splat, 4, w, p); }, nullptr},
        {"world.json", "application/json", FileKind::exported, "JSON", "parameters, world, statistics, files, legends",
         json, nullptr},
    };
    return files;
}

const OutputFile* find_output_file(const World& w, const std::string& name) {
    for (const OutputFile& f : output_files())
        if (name == f.name && (!f.present || f.present(w))) return &f;
    return nullptr;
}
