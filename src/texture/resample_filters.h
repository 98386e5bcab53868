/* One axis of the resizer's filter, as stbir_resize_uint8 computes it, so that
   a resampler of our own can give the same bytes. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* The filter of an axis of input_size samples resampled to output_size. When
   the axis shrinks (or keeps its size), contributor j is input sample
   j - margin (clamped to the picture), adding
   coefficients[j * coefficient_width + (k - n0[j])] of itself to every output
   sample n0[j] <= k <= n1[j]. When it grows, contributor k is output sample
   k, the sum of coefficients[k * coefficient_width + (i - n0[k])] times input
   sample i (clamped) for n0[k] <= i <= n1[k]. */
typedef struct {
    int upsample;          /* nonzero when the axis grows */
    int contributors;      /* entries of n0, n1 */
    int coefficient_width; /* coefficients per contributor */
    int margin;            /* samples read past each edge */
} texture_axis_shape;

texture_axis_shape texture_axis_filter_shape(int input_size, int output_size);

/* Fills the shape's contributors (pairs n0, n1) and coefficients. */
void texture_axis_filter(int input_size, int output_size, int* n0_n1, float* coefficients);

#ifdef __cplusplus
}
#endif
