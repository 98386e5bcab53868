// <immintrin.h> for the files whose functions run only where AVX-512F does,
// and the region that compiles them for it: KILN_AVX512_BEGIN after the
// includes, KILN_AVX512_END at the end of the file. No file is built with a
// global -mavx512f; callers choose these functions at run time.
#pragma once

// GCC 12's AVX-512 headers trip -Wuninitialized on their own placeholder
// operands (GCC bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#if defined(__clang__)
#define KILN_AVX512_BEGIN _Pragma("clang attribute push(__attribute__((target(\"avx512f\"))), apply_to = function)")
#define KILN_AVX512_END _Pragma("clang attribute pop")
#else
#define KILN_AVX512_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx512f\")")
#define KILN_AVX512_END _Pragma("GCC pop_options")
#endif
