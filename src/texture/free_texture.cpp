#include "kiln_native.h"

// Serves buffers from the loader and the cache alike; both come from new[].
extern "C" void free_texture(uint8_t** data) {
    delete[] *data;
    *data = nullptr;
}
