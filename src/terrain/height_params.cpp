// Per-call parameters of the height map.
#include "terrain/height_params.h"

#include "terrain/seed_stream.h"

namespace terrain {
namespace {

using noise::Fractal;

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
    Fractal shape;
    int octaves;
    float bias;
    float frequency_factor;
    float amplitude;  // layer 0's is w * 0.5, set per call
};

// The zero biases are negative zero, which adding leaves every sum unchanged.
constexpr LayerShape kLayers[kHeightLayerCount] = {
    {Fractal::Sharp, 6, -0.0f, 0.3f, 0.0f},      {Fractal::Jordan, 6, -0.4f, 1.0f, 4.0f},
    {Fractal::Ridge, 6, -0.15f, 0.5f, 0.3f},     {Fractal::Ridge, 8, -0.02f, 1.0f, 0.025f},
    {Fractal::Ridge, 8, -0.02f, 1.0f, 0.03f},    {Fractal::Ridge, 8, -0.0f, 1.0f, 0.025f},
    {Fractal::Ridge, 8, -0.0f, 1.0f, 0.03f},     {Fractal::Billow, 8, -0.01f, 1.0f, 0.035f},
    {Fractal::Billow, 8, -0.01f, 1.0f, 0.04f},   {Fractal::RidgeWarp, 8, -0.0f, 1.0f, 0.07f},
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
        NoiseField& f = p.layer[l].field;
        f.sum = {s.shape, s.octaves, 0.0f, s.amplitude};
        f.offset_x = offset_from_draw(stream.next());
        f.offset_z = offset_from_draw(stream.next());
        f.sum.frequency = frequency_from_draw(stream.next()) * s.frequency_factor;
        p.layer[l].bias = s.bias;
    }
    p.layer[kCoastLayer].field.sum.amplitude = w * 0.5f;
    p.layer[kReliefLayer].field.sum.warp = kReliefWarp;
    p.layer[kReliefLayer].field.sum.damp = kReliefDamp;
    p.layer[kReliefLayer].field.sum.damp_scale = kReliefDampScale;
    p.layer[kMountainLayer].field.sum.warp = kMountainWarp;

    p.gradients = gradients_from_degrees(band_angle, climate_angle);
    p.sink_end = 1.0f;  // 1 - 0 in the definition: the same float
    p.sink_start = p.sink_end - w;
    p.rise_start = p.sink_start - kInlandGap;
    p.rise_end = p.rise_start - w;
    p.low_t = (kWaterBandLow - position.y) / size.y;
    p.high_t = (kWaterBandHigh - position.y) / size.y;
    p.size = size;
    return p;
}

}  // namespace terrain
