/*
 * Lets a caller test for an exact interface version match and read the name of the instruction set
 * level in use.
 */
#include "kiln_noise.h"
#include "noise/simd_level.h"

bool KilnNoise_VersionCheck(int version) { return version == KILN_NOISE_INTERFACE_VERSION; }

const char* KilnNoise_InstructionSet(void) { return noise::simd_level_name(noise::simd_level()); }
