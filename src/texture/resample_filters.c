/* A private copy of the resizer's code, used only for its filter tables: the
   resampler of the texture levels applies them itself so that rows of a level
   can be computed on several workers and the bytes stay those of
   stbir_resize_uint8. */
#include "texture/resample_filters.h"

#include <stdlib.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

/* The scale, shift and filter stbir_resize_uint8 picks for an axis: the
   whole picture (s0 = 0, s1 = 1), the default filter for the direction. */
static float axis_scale(int input_size, int output_size) { return ((float)output_size / input_size) / (1.0f - 0.0f); }

static stbir_filter axis_filter(float scale) {
    return stbir__use_upsampling(scale) ? STBIR_DEFAULT_FILTER_UPSAMPLE : STBIR_DEFAULT_FILTER_DOWNSAMPLE;
}

texture_axis_shape texture_axis_filter_shape(int input_size, int output_size) {
    const float scale = axis_scale(input_size, output_size);
    const stbir_filter filter = axis_filter(scale);
    texture_axis_shape shape;
    shape.upsample = stbir__use_upsampling(scale);
    shape.contributors = stbir__get_contributors(scale, filter, input_size, output_size);
    shape.coefficient_width = stbir__get_coefficient_width(filter, scale);
    shape.margin = stbir__get_filter_pixel_margin(filter, scale);
    return shape;
}

void texture_axis_filter(int input_size, int output_size, int* n0_n1, float* coefficients) {
    const float scale = axis_scale(input_size, output_size);
    const float shift = 0.0f * output_size / (1.0f - 0.0f);
    stbir__calculate_filters((stbir__contributors*)n0_n1, coefficients, axis_filter(scale), scale, shift, input_size,
                             output_size);
}
