// A stand-in libKilnNative.so for the loading test: a binding that loads it
// by mistake sees every version check fail.
#include <stdbool.h>

bool KilnNative_VersionCheck(int version) {
    (void)version;
    return false;
}
