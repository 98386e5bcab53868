/*
 * Checks a caller's interface version against the library's.
 */
#include "kiln_native.h"

namespace {
constexpr int kInterfaceVersion = 5;
}

// Only equality passes: 4 and 6 both fail.
bool KilnNative_VersionCheck(int version) { return version == kInterfaceVersion; }
