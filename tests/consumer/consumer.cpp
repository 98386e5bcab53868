// A C++ host of the installed library: besides the C exports it reaches the
// functions exported under their C++ signatures.
#include <kiln_native.h>

#include <cstdio>

#include "world_sum.h"

int main() {
    if (!KilnNative_VersionCheck(KILN_NATIVE_INTERFACE_VERSION)) {
        std::fprintf(stderr, "the library refuses interface version %d\n", KILN_NATIVE_INTERFACE_VERSION);
        return 1;
    }
    std::printf("world %08x\n", static_cast<unsigned>(world_sum()));
    short flat[4] = {16383, 16383, 16383, 16383};
    const float h = get_height(flat, 2, 0.5f, 0.5f);
    const float plains = get_plains(100.0f, 200.0f, h);
    std::printf("flat height %.6f, plains %.6f\n", h, plains);
    return h > 0.49f && h < 0.51f ? 0 : 1;
}
