#include <benchmark/benchmark.h>

#include "kiln_native.h"

namespace {

// Each iteration is one call at a new position, so the figure is ns per call
// and nothing can be hoisted out of the loop.
constexpr double kStepX = 0.0137;
constexpr double kStepY = 0.0071;
constexpr int kOctaves = 8;

// Fractal parameters of the height map's typical use.
constexpr double kFrequency = 0.002;
constexpr double kAmplitude = 1.0;
constexpr double kLacunarity = 2.0;
constexpr double kGain = 0.5;
constexpr double kWarp = 0.5;
constexpr double kDamp = 0.8;
constexpr double kDampScale = 0.5;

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
        benchmark::DoNotOptimize(dx);
        benchmark::DoNotOptimize(dy);
        return n;
    });
}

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

}  // namespace
