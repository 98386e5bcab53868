// Loops outside the noise kernels that gain from wider vectors (the
// generators' row loops) run at the level the kernels run at: the body is
// inlined whole into one copy per instruction set, built with that set's
// target attribute, so the copies share one text and differ only in the
// vector width GCC picks. The arithmetic stays the scalar order (the build
// forbids contraction and no target here enables FMA), and each level is
// tested through KILN_SIMD as the kernels are.
#pragma once

#include "noise/simd_level.h"

namespace noise {
namespace simd_variants {

template <class Body>
[[gnu::target("avx512f,avx512vl,avx512bw,avx512dq,avx2,bmi,bmi2,popcnt"), gnu::flatten]] void on_avx512(Body& body) {
    body();
}

template <class Body>
[[gnu::target("avx2,bmi,bmi2,popcnt"), gnu::flatten]] void on_avx2(Body& body) {
    body();
}

}  // namespace simd_variants

// Runs body() compiled for the current simd_level(): AVX-512, AVX2, or the
// x86-64 base for SSE2 and scalar.
template <class Body>
void run_at_simd_level(Body&& body) {
    switch (simd_level()) {
        case SimdLevel::Avx512: return simd_variants::on_avx512(body);
        case SimdLevel::Avx2: return simd_variants::on_avx2(body);
        case SimdLevel::Sse2:
        case SimdLevel::Scalar: return body();
    }
}

}  // namespace noise
