/* Decodes a PNG in memory into malloc'ed samples (8-bit ones widened), or
   returns null. */
#ifndef STB_DECODE_C_H
#define STB_DECODE_C_H
#ifdef __cplusplus
extern "C" {
#endif
unsigned short* test_decode_png(const unsigned char* file, int size, int sixteen_bit, int* width, int* height,
                                int* channels);
#ifdef __cplusplus
}
#endif
#endif
