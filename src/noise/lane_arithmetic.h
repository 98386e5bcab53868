#ifndef KILN_NOISE_LANE_ARITHMETIC_H
#define KILN_NOISE_LANE_ARITHMETIC_H

// KILN_LANE_ARITHMETIC(prefix, float_vector, int_vector) defines, in the
// unnamed namespace of one instruction set's kernels object, the part of the
// lane type (simplex.h) that every x86 vector width spells the same way but
// for the intrinsics' prefix (_mm, _mm256, _mm512): the F and I lanes, their
// arithmetic and conversions, and LaneBase with the lane count, load and
// store. The mask type M, comparisons, select, negation and the gradient
// lookup differ between the widths and stay in each object.

#define KILN_LANE_ARITHMETIC(P, FV, IV)                                                            \
    struct IntLanes {                                                                              \
        IV v;                                                                                      \
        IntLanes() = default;                                                                      \
        IntLanes(IV value) : v(value) {}                                                           \
        explicit IntLanes(int c) : v(P##_set1_epi32(c)) {}                                         \
    };                                                                                             \
    using I = IntLanes;                                                                            \
                                                                                                   \
    struct FloatLanes {                                                                            \
        FV v;                                                                                      \
        FloatLanes() = default;                                                                    \
        FloatLanes(FV value) : v(value) {}                                                         \
        explicit FloatLanes(float c) : v(P##_set1_ps(c)) {}                                        \
    };                                                                                             \
    using F = FloatLanes;                                                                          \
                                                                                                   \
    inline F operator+(F a, F b) { return P##_add_ps(a.v, b.v); }                                  \
    inline F operator-(F a, F b) { return P##_sub_ps(a.v, b.v); }                                  \
    inline F operator*(F a, F b) { return P##_mul_ps(a.v, b.v); }                                  \
    inline F operator/(F a, F b) { return P##_div_ps(a.v, b.v); }                                  \
    inline I operator+(I a, I b) { return P##_add_epi32(a.v, b.v); }                               \
    inline I operator-(I a, I b) { return P##_sub_epi32(a.v, b.v); }                               \
    inline F to_float(I a) { return P##_cvtepi32_ps(a.v); }                                        \
    inline I truncate(F a) { return P##_cvttps_epi32(a.v); }                                       \
    inline F positive_part(F r) { return P##_max_ps(r.v, P##_setzero_ps()); }                      \
                                                                                                   \
    struct LaneBase {                                                                              \
        using Real = float;                                                                        \
        using F = FloatLanes;                                                                      \
        using I = IntLanes;                                                                        \
        static constexpr std::size_t kLanes = sizeof(FV) / sizeof(float);                          \
        static F load(const float* p) { return P##_loadu_ps(p); }                                  \
        static void store(float* p, F v) { P##_storeu_ps(p, v.v); }                                \
    };

#endif  // KILN_NOISE_LANE_ARITHMETIC_H
