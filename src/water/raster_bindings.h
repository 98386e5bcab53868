// The rasterizer's process-wide bindings: borrowed host records and buffers.
#pragma once

#include <cstdint>

#include "kiln_native.h"

namespace water {

struct RasterBindings {
    WaterRasterImage* image = nullptr;
    uint8_t* texels = nullptr;
    WaterRasterTarget* target = nullptr;
    uint8_t* pixels = nullptr;
    uint8_t* tileMask = nullptr;
    int16_t* tileList = nullptr;
    int32_t* tileCount = nullptr;
};

// Null until the host binds; drawing goes on only once every pointer is set.
extern RasterBindings bindings;

inline bool bindings_complete() {
    return bindings.image != nullptr && bindings.texels != nullptr && bindings.target != nullptr &&
           bindings.pixels != nullptr && bindings.tileMask != nullptr && bindings.tileList != nullptr &&
           bindings.tileCount != nullptr;
}

}  // namespace water
