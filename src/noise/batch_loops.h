#ifndef KILN_NOISE_BATCH_LOOPS_H
#define KILN_NOISE_BATCH_LOOPS_H

// The batch entry points of fractal_batch.h over a lane type V: the loops
// that feed arrays of points through the noise of simplex.h and fractal.h,
// V::kLanes at a time, and the one switch over the thirteen shapes.
// batch_kernels_of<V>() fills the table of one instruction set. Like the
// noise itself, all of it is templates over V (see simplex.h).

#include <cstddef>

#include "noise/batch_kernels.h"
#include "noise/fractal.h"
#include "noise/fractal_batch.h"
#include "noise/lane_inline.h"

namespace noise {

// Runs kernel(x, y, k) -> F over whole blocks of lanes, then once over a
// padded copy of the remaining points. Each block reads its points before
// writing out, so out may be x or y.
template <class V, class Kernel>
KILN_LANE_INLINE void for_each_block(const float* x, const float* y, float* out, std::size_t n, Kernel& kernel) {
    constexpr std::size_t kLanes = V::kLanes;
    std::size_t k = 0;
    for (; k + kLanes <= n; k += kLanes) V::store(out + k, kernel(V::load(x + k), V::load(y + k), k));
    if (k == n) return;
    alignas(64) float bx[kLanes] = {};
    alignas(64) float by[kLanes] = {};
    alignas(64) float bo[kLanes];
    const std::size_t rest = n - k;
    for (std::size_t m = 0; m < rest; ++m) {
        bx[m] = x[k + m];
        by[m] = y[k + m];
    }
    V::store(bo, kernel(V::load(bx), V::load(by), k));
    for (std::size_t m = 0; m < rest; ++m) out[k + m] = bo[m];
}

template <class V, class Family>
struct FractalKernel {
    const Octaves<float>& octaves;
    Family start;
    KILN_LANE_INLINE typename V::F operator()(typename V::F x, typename V::F y, std::size_t /*k*/) {
        return fractal<V>(octaves, x, y, start);
    }
};

// Families whose octave position depends on the octave before (kChained) run
// two blocks side by side: one block alone leaves the core waiting on that
// chain, and the second fills the wait (8 octaves of ridge_warp ran 26% and
// jordan 11% faster on AVX2, 22% and 17% on SSE2; the other families gained
// nothing). The last block and the padded rest run alone.
template <class V, class Family>
inline void run_fractal(const Octaves<float>& o, Family start, const float* x, const float* y, float* out,
                        std::size_t n) {
    using F = typename V::F;
    using Sum = FractalSum<V, Family>;
    constexpr std::size_t kLanes = V::kLanes;
    std::size_t k = 0;
    if constexpr (Family::kChained) {
        const F gain(o.gain);
        for (; k + 2 * kLanes <= n; k += 2 * kLanes) {
            Sum s0 = Sum::start(o, V::load(x + k), V::load(y + k), start);
            Sum s1 = Sum::start(o, V::load(x + k + kLanes), V::load(y + k + kLanes), start);
            float f = 1.0f;
            for (int octave = 0; octave < o.count; ++octave) {
                s0.add_term(f);
                s1.add_term(f);
                f = f * o.lacunarity;
                s0.next_amplitude(gain);
                s1.next_amplitude(gain);
            }
            V::store(out + k, s0.result(o));
            V::store(out + k + kLanes, s1.result(o));
        }
    }
    FractalKernel<V, Family> kernel{o, start};
    for_each_block<V>(x + k, y + k, out + k, n - k, kernel);
}

template <class V>
void fractal_batch(const FractalParams& p, const float* x, const float* y, float* out, std::size_t n) {
    using F = typename V::F;
    const Octaves<float> o{p.octaves, p.frequency, p.amplitude, p.lacunarity, p.gain};
    const F warp(p.warp);
    switch (p.shape) {
        case Fractal::Turbulence: return run_fractal<V>(o, Plain<V, Turbulence>{}, x, y, out, n);
        case Fractal::Billow: return run_fractal<V>(o, Plain<V, Billow>{}, x, y, out, n);
        case Fractal::Ridge: return run_fractal<V>(o, Plain<V, Ridge>{}, x, y, out, n);
        case Fractal::Sharp: return run_fractal<V>(o, Plain<V, Sharp>{}, x, y, out, n);
        case Fractal::TurbulenceIq: return run_fractal<V>(o, Damped<V, Turbulence>{}, x, y, out, n);
        case Fractal::BillowIq: return run_fractal<V>(o, Damped<V, Billow>{}, x, y, out, n);
        case Fractal::RidgeIq: return run_fractal<V>(o, Damped<V, Ridge>{}, x, y, out, n);
        case Fractal::SharpIq: return run_fractal<V>(o, Damped<V, Sharp>{}, x, y, out, n);
        case Fractal::TurbulenceWarp: return run_fractal<V>(o, Warped<V, Turbulence>{warp}, x, y, out, n);
        case Fractal::BillowWarp: return run_fractal<V>(o, Warped<V, Billow>{warp}, x, y, out, n);
        case Fractal::RidgeWarp: return run_fractal<V>(o, Warped<V, Ridge>{warp}, x, y, out, n);
        case Fractal::SharpWarp: return run_fractal<V>(o, Warped<V, Sharp>{warp}, x, y, out, n);
        case Fractal::Jordan:
            return run_fractal<V>(o, Jordan<V>{warp, F(p.damp), F(p.damp_scale), F(p.gain)}, x, y, out, n);
    }
}

template <class V>
struct SnoiseKernel {
    KILN_LANE_INLINE typename V::F operator()(typename V::F x, typename V::F y, std::size_t /*k*/) {
        return snoise2<V>(x, y);
    }
};

template <class V>
void snoise2_batch(const float* x, const float* y, float* out, std::size_t n) {
    SnoiseKernel<V> kernel;
    for_each_block<V>(x, y, out, n, kernel);
}

// The derivatives of block k go straight to dx and dy, except for the padded
// last block, whose lanes are copied out one by one.
template <class V>
struct SdnoiseKernel {
    float* dx;
    float* dy;
    std::size_t n;
    KILN_LANE_INLINE typename V::F operator()(typename V::F x, typename V::F y, std::size_t k) {
        typename V::F gx;
        typename V::F gy;
        const typename V::F noise = sdnoise2<V>(x, y, gx, gy);
        if (k + V::kLanes <= n) {
            V::store(dx + k, gx);
            V::store(dy + k, gy);
        } else {
            alignas(64) float bx[V::kLanes];
            alignas(64) float by[V::kLanes];
            V::store(bx, gx);
            V::store(by, gy);
            for (std::size_t m = 0; k + m < n; ++m) {
                dx[k + m] = bx[m];
                dy[k + m] = by[m];
            }
        }
        return noise;
    }
};

template <class V>
void sdnoise2_batch(const float* x, const float* y, float* out, float* dx, float* dy, std::size_t n) {
    SdnoiseKernel<V> kernel{dx, dy, n};
    for_each_block<V>(x, y, out, n, kernel);
}

// The table of one instruction set's entry points: every object of the
// kernels defines its own as `extern const BatchKernels kKernels =
// batch_kernels_of<Lanes>();`.
template <class V>
constexpr BatchKernels batch_kernels_of() {
    return {&fractal_batch<V>, &snoise2_batch<V>, &sdnoise2_batch<V>};
}

}  // namespace noise

#endif  // KILN_NOISE_BATCH_LOOPS_H
