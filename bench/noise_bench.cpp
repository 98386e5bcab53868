/*
 * Times the noise functions in two ways: one point per call, in float and double, and in batches
 * of 1024 points under each supported instruction set. The single-point benchmarks share a loop
 * that moves the position on every call, and are registered by macro under fixed names. The batch
 * benchmarks reuse one prepared set of points, hold a level for their whole run and report time
 * per point and octave. They are registered at start-up by a loop, because the list of levels is
 * known only at run time.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kiln_native.h"
#include "noise/fractal_batch.h"
#include "noise/simd_level.h"

namespace {

// Each iteration is one call at a new position, so the figure is ns per call
// and nothing can be hoisted out of the loop.
constexpr double kStepX = 0.0137;
constexpr double kStepY = 0.0071;
// The benchmark names spell out "8_octaves" as text, so a change here has to be made in them too.
constexpr int kOctaves = 8;

// Fractal parameters of the height map's typical use.
constexpr double kFrequency = 0.002;
constexpr double kAmplitude = 1.0;
constexpr double kLacunarity = 2.0;
constexpr double kGain = 0.5;
constexpr double kWarp = 0.5;
constexpr double kDamp = 0.8;
constexpr double kDampScale = 0.5;

// T must be given explicitly, as it sets the precision of the position and the steps. After 1000
// calls x has gone from -512.25 to about -498.55 and y from 731.5 to about 724.4.
template <typename T, typename Call>
void run(benchmark::State& state, Call call) {
    T x = T(-512.25);
    T y = T(731.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(call(x, y));
        x += T(kStepX);
        y -= T(kStepY);
    }
}

template <typename T>
void BM_snoise2(benchmark::State& state) {
    run<T>(state, [](T x, T y) {
        if constexpr (sizeof(T) == 4) return snoise2_32(x, y);
        else return snoise2_64(x, y);
    });
}

template <typename T>
void BM_sdnoise2(benchmark::State& state) {
    run<T>(state, [](T x, T y) {
        T dx, dy;
        T n;
        if constexpr (sizeof(T) == 4) n = sdnoise2_32(x, y, &dx, &dy);
        else n = sdnoise2_64(x, y, &dx, &dy);
        // The derivatives come back through pointers, so they are marked as used here; the
        // returned value is marked in run.
        benchmark::DoNotOptimize(dx);
        benchmark::DoNotOptimize(dy);
        return n;
    });
}

// The time is for a whole call of eight octaves; divide it by 8 before setting it beside the batch
// figures.
template <typename T>
void BM_ridge_8_octaves(benchmark::State& state) {
    run<T>(state, [](T x, T y) {
        if constexpr (sizeof(T) == 4)
            return ridge_32(kOctaves, x, y, T(kFrequency), T(kAmplitude), T(kLacunarity), T(kGain));
        else
            return ridge_64(kOctaves, x, y, T(kFrequency), T(kAmplitude), T(kLacunarity), T(kGain));
    });
}

template <typename T>
void BM_jordan_8_octaves(benchmark::State& state) {
    run<T>(state, [](T x, T y) {
        if constexpr (sizeof(T) == 4)
            return jordan_32(kOctaves, x, y, T(kFrequency), T(kAmplitude), T(kLacunarity), T(kGain), T(kWarp),
                             T(kDamp), T(kDampScale));
        else
            return jordan_64(kOctaves, x, y, T(kFrequency), T(kAmplitude), T(kLacunarity), T(kGain), T(kWarp),
                             T(kDamp), T(kDampScale));
    });
}

BENCHMARK_TEMPLATE(BM_snoise2, float)->Name("noise/snoise2_32");
BENCHMARK_TEMPLATE(BM_snoise2, double)->Name("noise/snoise2_64");
BENCHMARK_TEMPLATE(BM_sdnoise2, float)->Name("noise/sdnoise2_32");
BENCHMARK_TEMPLATE(BM_sdnoise2, double)->Name("noise/sdnoise2_64");
BENCHMARK_TEMPLATE(BM_ridge_8_octaves, float)->Name("noise/ridge_32/8_octaves");
BENCHMARK_TEMPLATE(BM_ridge_8_octaves, double)->Name("noise/ridge_64/8_octaves");
BENCHMARK_TEMPLATE(BM_jordan_8_octaves, float)->Name("noise/jordan_32/8_octaves");
BENCHMARK_TEMPLATE(BM_jordan_8_octaves, double)->Name("noise/jordan_64/8_octaves");

// The batch kernels on one run of points along a map row, under each
// instruction set this processor has (scalar included), so that the paths'
// ratios come from one run. time_per_point_octave is the figure to compare.
constexpr int kRunLength = 1024;

struct Run {
    std::vector<float> x;
    std::vector<float> y;
    std::vector<float> out;
    std::vector<float> dx;
    std::vector<float> dy;

    Run() : x(kRunLength), y(kRunLength), out(kRunLength), dx(kRunLength), dy(kRunLength) {
        for (int k = 0; k < kRunLength; ++k) {
            // Each point is computed from k in double and then narrowed, so rounding does not
            // build up along the row. x advances 1.3289 a point and y falls 0.0213, so the last
            // point lies near (847.2, 709.7).
            x[k] = float(-512.25 + kStepX * 97.0 * k);
            y[k] = float(731.5 - kStepY * 3.0 * k);
        }
    }
};

// Call it after the loop, when the iteration count is final. kIsRate divides the count by the
// elapsed time and kInvert turns that into time per unit: 1000 iterations of 1024 points and 8
// octaves are 8,192,000 point-octaves, so 8.192 ms shows as 1 ns.
void set_rate(benchmark::State& state, int octaves) {
    const double point_octaves = double(state.iterations()) * kRunLength * octaves;
    state.counters["time_per_point_octave"] =
        benchmark::Counter(point_octaves, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_snoise2_batch(benchmark::State& state, noise::SimdLevel level) {
    // Has to stay in scope until the loop ends, so that each batch call runs under this level.
    const noise::ScopedSimdLevel cap(level);
    Run run;
    for (auto _ : state) {
        noise::snoise2_batch(run.x.data(), run.y.data(), run.out.data(), kRunLength);
        benchmark::DoNotOptimize(run.out.data());
        // Together with the pointer passed above, this makes the stored results count as read, so
        // the writes to the array cannot be dropped.
        benchmark::ClobberMemory();
    }
    set_rate(state, 1);
}

void BM_sdnoise2_batch(benchmark::State& state, noise::SimdLevel level) {
    const noise::ScopedSimdLevel cap(level);
    Run run;
    for (auto _ : state) {
        noise::sdnoise2_batch(run.x.data(), run.y.data(), run.out.data(), run.dx.data(), run.dy.data(), kRunLength);
        benchmark::DoNotOptimize(run.out.data());
        benchmark::ClobberMemory();
    }
    set_rate(state, 1);
}

void BM_fractal_batch(benchmark::State& state, noise::SimdLevel level, noise::Fractal shape) {
    const noise::ScopedSimdLevel cap(level);
    // The values are positional and must follow the field order of FractalParams. Each shape gets
    // the same set, so rows differ only in shape and level.
    const noise::FractalParams p = {shape,       kOctaves,          float(kFrequency), float(kAmplitude),
                                    float(kLacunarity), float(kGain), float(kWarp),      float(kDamp),
                                    float(kDampScale)};
    Run run;
    for (auto _ : state) {
        noise::fractal_batch(p, run.x.data(), run.y.data(), run.out.data(), kRunLength);
        benchmark::DoNotOptimize(run.out.data());
        benchmark::ClobberMemory();
    }
    set_rate(state, kOctaves);
}

struct BatchShape {
    const char* name;
    noise::Fractal shape;
};

// The shapes the generators use, then the rest.
constexpr BatchShape kBatchShapes[] = {
    {"ridge", noise::Fractal::Ridge},
    {"jordan", noise::Fractal::Jordan},
    {"billow", noise::Fractal::Billow},
    {"sharp", noise::Fractal::Sharp},
    {"turbulence", noise::Fractal::Turbulence},
    {"ridge_warp", noise::Fractal::RidgeWarp},
    {"turbulence_iq", noise::Fractal::TurbulenceIq},
    {"billow_iq", noise::Fractal::BillowIq},
    {"ridge_iq", noise::Fractal::RidgeIq},
    {"sharp_iq", noise::Fractal::SharpIq},
    {"turbulence_warp", noise::Fractal::TurbulenceWarp},
    {"billow_warp", noise::Fractal::BillowWarp},
    {"sharp_warp", noise::Fractal::SharpWarp},
};

// The lambda is run for its side effect while statics are initialised, before main; the bool only
// gives it something to initialise.
const bool kBatchRegistered = [] {
    for (const noise::SimdLevel level : noise::supported_simd_levels()) {
        const std::string path = noise::simd_level_name(level);
        benchmark::RegisterBenchmark(("batch/snoise2/" + path).c_str(), BM_snoise2_batch, level);
        benchmark::RegisterBenchmark(("batch/sdnoise2/" + path).c_str(), BM_sdnoise2_batch, level);
    }
    // Levels form the inner loop, so the rows to compare for one shape are registered next to each
    // other.
    for (const BatchShape& shape : kBatchShapes) {
        for (const noise::SimdLevel level : noise::supported_simd_levels()) {
            const std::string name = std::string("batch/") + shape.name + "/8_octaves/" + noise::simd_level_name(level);
            // The arguments after the function are stored with the benchmark and passed to it
            // after the state on each run.
            benchmark::RegisterBenchmark(name.c_str(), BM_fractal_batch, level, shape.shape);
        }
    }
    return true;
}();

}  // namespace
