// Loops outside the noise kernels that gain from wider vectors (the
// generators' row loops) run at the level the kernels run at: the body is
// inlined whole into one copy per instruction set, built with that set's
// target attribute, so the copies share one text and differ only in the
// vector width GCC picks. Each copy runs only where the processor has its
// target's features: the AVX2 copy on the AVX2 level, the AVX-512 copy (F,
// VL, BW, DQ) on the AVX-512 level where all four are there, else the AVX2
// copy. The arithmetic stays the scalar order (the build forbids contraction
// and no target here enables FMA), and each level is tested through KILN_SIMD
// as the kernels are.
#pragma once

#include "noise/simd_level.h"

namespace noise {
namespace simd_variants {

template <class Body>
[[gnu::target("avx512f,avx512vl,avx512bw,avx512dq"), gnu::flatten]] void on_avx512(Body& body) {
    body();
}

template <class Body>
[[gnu::target("avx2"), gnu::flatten]] void on_avx2(Body& body) {
    body();
}

}  // namespace simd_variants

// Runs body() compiled for the current simd_level(): AVX-512 (AVX2 without
// VL, BW and DQ), AVX2, or the x86-64 base for SSE2 and scalar.
template <class Body>
void run_at_simd_level(Body&& body) {
    switch (simd_level()) {
        case SimdLevel::Avx512:
            if (processor_has_avx512_vl_bw_dq()) return simd_variants::on_avx512(body);
            return simd_variants::on_avx2(body);
        case SimdLevel::Avx2: return simd_variants::on_avx2(body);
        case SimdLevel::Sse2:
        case SimdLevel::Scalar: return body();
    }
}

}  // namespace noise
