// A C11 host of the installed libKilnNoise.so: its header, its version
// check, and one array against the per-point exports of libKilnNative.so.
#include <kiln_native.h>
#include <kiln_noise.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    if (!KilnNoise_VersionCheck(KILN_NOISE_INTERFACE_VERSION)) {
        fprintf(stderr, "libKilnNoise refuses interface version %d\n", KILN_NOISE_INTERFACE_VERSION);
        return 1;
    }
    float x[17], y[17], out[17];
    for (int k = 0; k < 17; ++k) {
        x[k] = -3.25f + 0.5f * (float)k;
        y[k] = 1.5f - 0.375f * (float)k;
    }
    ridge_32_batch(6, x, y, 0.5f, 1.0f, 2.0f, 0.5f, out, 17);
    for (int k = 0; k < 17; ++k) {
        const float expected = ridge_32(6, x[k], y[k], 0.5f, 1.0f, 2.0f, 0.5f);
        if (memcmp(&out[k], &expected, sizeof expected) != 0) {
            fprintf(stderr, "ridge_32_batch differs from ridge_32 at point %d\n", k);
            return 1;
        }
    }
    printf("noise library %d.%d.%d on %s\n", KILN_NOISE_VERSION_MAJOR, KILN_NOISE_VERSION_MINOR,
           KILN_NOISE_VERSION_PATCH, KilnNoise_InstructionSet());
    return 0;
}
