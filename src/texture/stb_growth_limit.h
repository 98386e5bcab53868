/* The largest block stb_image may grow to on this thread: a reallocation
   beyond it fails, and the decode with it, as if memory had run out. stb
   grows blocks only for PNG data (the gathered chunks and the inflated rows),
   so the limit bounds a stream that inflates without end. 0 lifts it. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void kiln_stb_set_growth_limit(size_t bytes);

#ifdef __cplusplus
}

namespace texture {

// Holds a growth limit for the decodes of its scope on this thread.
class StbGrowthLimit {
public:
    explicit StbGrowthLimit(size_t bytes) { kiln_stb_set_growth_limit(bytes); }
    ~StbGrowthLimit() { kiln_stb_set_growth_limit(0); }
    StbGrowthLimit(const StbGrowthLimit&) = delete;
    StbGrowthLimit& operator=(const StbGrowthLimit&) = delete;
};

}  // namespace texture
#endif
