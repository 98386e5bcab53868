// KILN_SEPARATE_ARRAYS before a row loop says that the arrays it reads and
// writes never overlap, so GCC's vectoriser need not check every pair of them
// at run time (it gives up past ten pairs, and byte stores may alias any
// float). Clang's forced form warns where it cannot vectorise, so clang builds
// go without.
#pragma once

#if defined(__clang__)
#define KILN_SEPARATE_ARRAYS
#else
#define KILN_SEPARATE_ARRAYS _Pragma("GCC ivdep")
#endif
