// A C11 host of the installed library: the header, a few exports, the
// version check and the topology bits as C sees them.
#include <kiln_native.h>
#include <stdio.h>

#include "world_sum.h"

int main(void) {
    if (!KilnNative_VersionCheck(KILN_NATIVE_INTERFACE_VERSION)) {
        fprintf(stderr, "the library refuses interface version %d\n", KILN_NATIVE_INTERFACE_VERSION);
        return 1;
    }
    if (TOPOLOGY_OCEAN != 0x80 || TOPOLOGY_SLOPE_EXEMPT != (TOPOLOGY_BIT23 | TOPOLOGY_BIT10)) {
        fprintf(stderr, "topology bits differ in C\n");
        return 1;
    }
    uint8_t* data = NULL;
    free_texture(&data);  // a null buffer is no error
    printf("library %d.%d.%d\n", KILN_NATIVE_VERSION_MAJOR, KILN_NATIVE_VERSION_MINOR, KILN_NATIVE_VERSION_PATCH);
    printf("world %08x\n", (unsigned)world_sum());
    return 0;
}
