// Versions the tool reports and records in world.json.
#pragma once

#include "kiln_native.h"

#ifndef KILN_WORLD_VERSION
#define KILN_WORLD_VERSION "0"
#endif
inline constexpr const char* kToolVersion = KILN_WORLD_VERSION;

// The interface version of the header the tool was built with; the library
// confirms it through KilnNative_VersionCheck.
inline constexpr int kInterfaceVersion = KILN_NATIVE_INTERFACE_VERSION;

#define KILN_WORLD_STRINGIFY(x) #x
#define KILN_WORLD_DOTTED(a, b, c) KILN_WORLD_STRINGIFY(a) "." KILN_WORLD_STRINGIFY(b) "." KILN_WORLD_STRINGIFY(c)
// The library release of that header.
inline constexpr const char* kLibraryVersion =
    KILN_WORLD_DOTTED(KILN_NATIVE_VERSION_MAJOR, KILN_NATIVE_VERSION_MINOR, KILN_NATIVE_VERSION_PATCH);
