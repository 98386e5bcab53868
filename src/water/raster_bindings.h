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

// Shift counts the rasterizer can apply: a tile shift of 0 to 31 bits on
// 32-bit pixel coordinates, and a row shift of 0 to 30 (1 << rowShift is the
// int32 width). Records with others describe no layout and draw nothing.
inline constexpr int32_t kMaxTileShift = 31;
inline constexpr int32_t kMaxRowShift = 30;

inline bool bindings_usable() {
    if (!bindings_complete()) return false;
    const int32_t tileShift = bindings.target->tileShift;
    const int32_t rowShift = bindings.image->rowShift;
    return tileShift >= 0 && tileShift <= kMaxTileShift && rowShift >= 0 && rowShift <= kMaxRowShift;
}

}  // namespace water
