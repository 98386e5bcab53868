// Versions the tool reports and records in world.json.
#pragma once

#include "kiln_native.h"

#ifndef KILN_WORLD_VERSION
#define KILN_WORLD_VERSION "0"
#endif
inline constexpr const char* kToolVersion = KILN_WORLD_VERSION;

// The interface version this tool was written against; the library confirms
// it through KilnNative_VersionCheck.
#ifdef KILN_NATIVE_INTERFACE_VERSION
inline constexpr int kInterfaceVersion = KILN_NATIVE_INTERFACE_VERSION;
#else
inline constexpr int kInterfaceVersion = 5;
#endif
