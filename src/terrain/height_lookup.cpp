// The exported height and normal lookups. Weak, as the contract has them: a
// host may define its own.
#include "terrain/terrain.h"

[[gnu::weak]] float get_height(short* height, int res, float u, float v) {
    return terrain::height_at(height, res, u, v);
}

[[gnu::weak]] Vector3 get_normal(short* height, int res, Vector3 size, int x, int z) {
    return terrain::texel_normal(height, res, size, x, z);
}

[[gnu::weak]] Vector3 get_normal(short* height, int res, Vector3 size, float u, float v) {
    return terrain::normal_at(height, res, size, u, v);
}
