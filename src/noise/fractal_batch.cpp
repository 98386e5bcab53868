#include "noise/fractal_batch.h"

#include "kiln_native.h"

namespace noise {

void fractal_batch(const FractalParams& p, const float* x, const float* y, float* out, std::size_t n) {
    const int o = p.octaves;
    const float f = p.frequency, a = p.amplitude, l = p.lacunarity, g = p.gain, w = p.warp;
    for (std::size_t k = 0; k < n; ++k) {
        const float px = x[k], py = y[k];
        float v = 0.0f;
        switch (p.shape) {
            case Fractal::Turbulence: v = turbulence_32(o, px, py, f, a, l, g); break;
            case Fractal::Billow: v = billow_32(o, px, py, f, a, l, g); break;
            case Fractal::Ridge: v = ridge_32(o, px, py, f, a, l, g); break;
            case Fractal::Sharp: v = sharp_32(o, px, py, f, a, l, g); break;
            case Fractal::TurbulenceIq: v = turbulence_iq_32(o, px, py, f, a, l, g); break;
            case Fractal::BillowIq: v = billow_iq_32(o, px, py, f, a, l, g); break;
            case Fractal::RidgeIq: v = ridge_iq_32(o, px, py, f, a, l, g); break;
            case Fractal::SharpIq: v = sharp_iq_32(o, px, py, f, a, l, g); break;
            case Fractal::TurbulenceWarp: v = turbulence_warp_32(o, px, py, f, a, l, g, w); break;
            case Fractal::BillowWarp: v = billow_warp_32(o, px, py, f, a, l, g, w); break;
            case Fractal::RidgeWarp: v = ridge_warp_32(o, px, py, f, a, l, g, w); break;
            case Fractal::SharpWarp: v = sharp_warp_32(o, px, py, f, a, l, g, w); break;
            case Fractal::Jordan: v = jordan_32(o, px, py, f, a, l, g, w, p.damp, p.damp_scale); break;
        }
        out[k] = v;
    }
}

void snoise2_batch(const float* x, const float* y, float* out, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) out[k] = snoise2_32(x[k], y[k]);
}

void sdnoise2_batch(const float* x, const float* y, float* out, float* dx, float* dy, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) out[k] = sdnoise2_32(x[k], y[k], &dx[k], &dy[k]);
}

}  // namespace noise
