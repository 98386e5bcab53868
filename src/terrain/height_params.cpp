// Per-call parameters of the height map.
#include "terrain/height_params.h"

#include "terrain/seed_stream.h"

namespace terrain {
namespace {

constexpr float kLacunarity = 2.0f;
constexpr float kGain = 0.5f;
// The layer-1 jordan sum's warp, damp and damp scale, and layer 9's warp.
constexpr float kReliefWarp = 1.0f;
constexpr float kReliefDamp = 1.0f;
constexpr float kReliefDampScale = 1.0f;
constexpr float kMountainWarp = 0.25f;

// Coast band width in world units (w = 800 / size.x in map units spanning
// -1..1) and the gap between the land and inland limits.
constexpr float kCoastWidth = 800.0f;
constexpr float kInlandGap = 0.1f;
// World heights whose normalised heights bound the water-line band.
constexpr float kWaterBandLow = -0.1f;
constexpr float kWaterBandHigh = 0.1f;

struct LayerShape {
    FractalShape shape;
    int octaves;
    float bias;
    float frequency_factor;
    float amplitude;  // layer 0's is w * 0.5, set per call
};

// The zero biases are negative zero, which adding leaves every sum unchanged.
constexpr LayerShape kLayers[kHeightLayerCount] = {
    {FractalShape::Sharp, 6, -0.0f, 0.3f, 0.0f},      {FractalShape::Jordan, 6, -0.4f, 1.0f, 4.0f},
    {FractalShape::Ridge, 6, -0.15f, 0.5f, 0.3f},     {FractalShape::Ridge, 8, -0.02f, 1.0f, 0.025f},
    {FractalShape::Ridge, 8, -0.02f, 1.0f, 0.03f},    {FractalShape::Ridge, 8, -0.0f, 1.0f, 0.025f},
    {FractalShape::Ridge, 8, -0.0f, 1.0f, 0.03f},     {FractalShape::Billow, 8, -0.01f, 1.0f, 0.035f},
    {FractalShape::Billow, 8, -0.01f, 1.0f, 0.04f},   {FractalShape::RidgeWarp, 8, -0.0f, 1.0f, 0.07f},
};

}  // namespace

HeightParams make_height_params(uint32_t seed, Vector3 position, Vector3 size, float band_angle,
                                float climate_angle) {
    HeightParams p;
    const float w = kCoastWidth / size.x;

    // Layer L takes draws 3L + 1 (x offset), 3L + 2 (z offset), 3L + 3 (frequency).
    SeedStream stream(seed);
    for (int l = 0; l < kHeightLayerCount; ++l) {
        const LayerShape& s = kLayers[l];
        HeightLayer& layer = p.layer[l];
        layer.shape = s.shape;
        layer.octaves = s.octaves;
        layer.bias = s.bias;
        layer.offset_x = offset_from_draw(stream.next());
        layer.offset_z = offset_from_draw(stream.next());
        layer.frequency = frequency_from_draw(stream.next()) * s.frequency_factor;
        layer.amplitude = s.amplitude;
    }
    p.layer[kCoastLayer].amplitude = w * 0.5f;

    p.band = direction_from_degrees(band_angle);
    p.climate = direction_from_degrees(climate_angle);
    p.c1 = 1.0f - 0.0f;
    p.c0 = p.c1 - w;
    p.c2 = p.c0 - kInlandGap;
    p.c3 = p.c2 - w;
    p.low_t = (kWaterBandLow - position.y) / size.y;
    p.high_t = (kWaterBandHigh - position.y) / size.y;
    p.size_x = size.x;
    p.size_z = size.z;
    return p;
}

float layer_value(const HeightLayer& layer, float wx, float wz) {
    const float x = wx + layer.offset_x;
    const float z = wz + layer.offset_z;
    const int o = layer.octaves;
    const float f = layer.frequency;
    const float a = layer.amplitude;
    float sum = 0.0f;
    switch (layer.shape) {
        case FractalShape::Sharp: sum = sharp_32(o, x, z, f, a, kLacunarity, kGain); break;
        case FractalShape::Jordan:
            sum = jordan_32(o, x, z, f, a, kLacunarity, kGain, kReliefWarp, kReliefDamp, kReliefDampScale);
            break;
        case FractalShape::Ridge: sum = ridge_32(o, x, z, f, a, kLacunarity, kGain); break;
        case FractalShape::Billow: sum = billow_32(o, x, z, f, a, kLacunarity, kGain); break;
        case FractalShape::RidgeWarp: sum = ridge_warp_32(o, x, z, f, a, kLacunarity, kGain, kMountainWarp); break;
    }
    return sum + layer.bias;
}

}  // namespace terrain
