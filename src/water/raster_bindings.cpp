// Binding the host's source image and tiled target; nothing is copied.
#include "water/raster_bindings.h"

#include <cstddef>

// The host lays both records out itself and they are read in place.
static_assert(offsetof(WaterRasterImage, width) == 0);
static_assert(offsetof(WaterRasterImage, height) == 4);
static_assert(offsetof(WaterRasterImage, maxX) == 8);
static_assert(offsetof(WaterRasterImage, maxY) == 12);
static_assert(offsetof(WaterRasterImage, rowShift) == 16);
// The last field starts at offset 16 and takes four bytes, so the record has no padding at its
// end.
static_assert(sizeof(WaterRasterImage) == 20);
static_assert(offsetof(WaterRasterTarget, stride) == 0);
static_assert(offsetof(WaterRasterTarget, maxCoord) == 8);
static_assert(offsetof(WaterRasterTarget, originX) == 12);
static_assert(offsetof(WaterRasterTarget, originY) == 16);
static_assert(offsetof(WaterRasterTarget, scaleX) == 28);
static_assert(offsetof(WaterRasterTarget, scaleY) == 32);
static_assert(offsetof(WaterRasterTarget, tileShift) == 40);
static_assert(offsetof(WaterRasterTarget, tilesPerRow) == 44);
static_assert(offsetof(WaterRasterTarget, maxTile) == 48);
static_assert(sizeof(WaterRasterTarget) == 52);

namespace water {
// The one shared instance. Both bind functions store into it without a lock, so binding has to be
// complete before another thread starts drawing from it.
RasterBindings bindings;
}  // namespace water

// Keeps only the two pointers, so the record and the texels must outlive every draw that uses
// them. A null is stored like any other value, and bindings_complete then reports false.
void Water_RasterBindImage(WaterRasterImage* image, uint8_t* texels) {
    water::bindings.image = image;
    water::bindings.texels = texels;
}

// Replaces all five target pointers together and leaves the image alone, so the two binds can come
// in either order.
void Water_RasterBindTarget(WaterRasterTarget* target, uint8_t* pixels, uint8_t* tileMask, int16_t* tileList,
                            int32_t* tileCount) {
    water::bindings.target = target;
    water::bindings.pixels = pixels;
    water::bindings.tileMask = tileMask;
    water::bindings.tileList = tileList;
    water::bindings.tileCount = tileCount;
}
