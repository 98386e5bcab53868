// Zeroing a rectangle of bytes in a host buffer, one row at a time.
#include <cstddef>
#include <cstring>

#include "kiln_native.h"

void Water_RasterClearTile(uint8_t* buffer, int offset, int stride, int length, int rows) {
    // A negative length would become a huge memset size; treat it as empty.
    if (length <= 0) return;
    for (int row = 0; row < rows; ++row) {
        std::memset(buffer + (offset + static_cast<ptrdiff_t>(row) * stride), 0, static_cast<size_t>(length));
    }
}
