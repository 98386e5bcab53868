/* A private copy of stb_image's PNG decoder, independent of the tool's
   encoder and of the library's own stb build. */
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "stb_decode_c.h"

unsigned short* test_decode_png(const unsigned char* file, int size, int sixteen_bit, int* width, int* height,
                                int* channels) {
    if (sixteen_bit) return stbi_load_16_from_memory(file, size, width, height, channels, 0);
    unsigned char* p = stbi_load_from_memory(file, size, width, height, channels, 0);
    if (!p) return 0;
    size_t count = (size_t)*width * *height * *channels;
    unsigned short* wide = (unsigned short*)malloc(count * sizeof *wide);
    for (size_t i = 0; wide && i < count; ++i) wide[i] = p[i];
    stbi_image_free(p);
    return wide;
}
