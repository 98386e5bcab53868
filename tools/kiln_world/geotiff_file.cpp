/*
 * Encodes a float raster as a GeoTIFF without touching the disk. libtiff is given callbacks that
 * read, write and seek in a growing byte buffer, and the encoder then sets the image tags, the
 * placement and the geographic keys, writes the strips and closes the directory. The buffer lives
 * on the encoder's stack and is handed to the caller once libtiff has closed the file.
 */
#include "geotiff_file.h"

#include <geotiff/geotiff.h>
#include <geotiff/geovalues.h>
#include <geotiff/xtiffio.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// A growing file in memory behind libtiff's client interface.
struct MemoryFile {
    Bytes bytes;
    // The file position. It may lie past the end: a read there yields 0 bytes and a write grows
    // the buffer to fit.
    toff_t at = 0;
};

tsize_t read_proc(thandle_t h, tdata_t data, tsize_t size) {
    auto* f = static_cast<MemoryFile*>(h);
    const size_t n = f->at < f->bytes.size() ? std::min<size_t>(size, f->bytes.size() - f->at) : 0;
    std::memcpy(data, f->bytes.data() + f->at, n);
    f->at += n;
    return static_cast<tsize_t>(n);
}

tsize_t write_proc(thandle_t h, tdata_t data, tsize_t size) {
    auto* f = static_cast<MemoryFile*>(h);
    if (f->bytes.size() < f->at + size) f->bytes.resize(f->at + size);
    std::memcpy(f->bytes.data() + f->at, data, size);
    f->at += size;
    return size;
}

toff_t seek_proc(thandle_t h, toff_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    // toff_t is unsigned, so a negative offset arrives wrapped; adding the base wraps it back, and
    // SEEK_END with -4 lands at size - 4.
    const toff_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->bytes.size() : 0;
    f->at = base + offset;
    return f->at;
}

// Frees nothing, because the bytes are still needed after the close.
int close_proc(thandle_t) { return 0; }
toff_t size_proc(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }
// Returning 0 says that the file cannot be mapped, so libtiff uses read_proc instead.
int map_proc(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmap_proc(thandle_t, tdata_t, toff_t) {}

// Strips of about this many bytes.
constexpr size_t kStripBytes = size_t{1} << 18;

}  // namespace

Bytes encode_geotiff(int width, int height, const float* lines, const GeoPlacement& at, const char* citation) {
    MemoryFile file;
    file.bytes.reserve(static_cast<size_t>(width) * height * sizeof(float) + 4096);
    // "w8" would be BigTIFF; plain TIFF holds up to 4 GiB.
    const bool big = static_cast<double>(width) * height * sizeof(float) > 4.0e9;
    // The limit of 4.0e9 pixel bytes stays below 2^32 = 4294967296 to leave room for header and
    // tags: 32000 x 32000 floats are 4.096e9 bytes and go to BigTIFF. The XTIFF call also
    // registers the GeoTIFF tags set below.
    TIFF* tif = XTIFFClientOpen("height_m.tif", big ? "w8" : "w", &file, read_proc, write_proc, seek_proc, close_proc,
                                size_proc, map_proc, unmap_proc);
    if (!tif) throw std::runtime_error("libtiff cannot start a file");
    // A line of 2048 floats is 8192 bytes, giving 262144 / 8192 = 32 rows. A line longer than a
    // strip would give 0, hence the minimum of 1.
    const uint32_t rows_per_strip =
        static_cast<uint32_t>(std::max<size_t>(1, kStripBytes / (sizeof(float) * static_cast<size_t>(width))));
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 32);
    // Without this tag readers take samples for unsigned integers.
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rows_per_strip);
    if (at.step_y < 0) {
        // North up: the tie point and pixel size every reader knows.
        const double scale[3] = {at.step_x, -at.step_y, 0.0};
        // Ties raster point (0, 0) to the origin; with RasterPixelIsArea below, that point is the
        // first pixel's outer corner.
        const double tie[6] = {0.0, 0.0, 0.0, at.origin_x, at.origin_y, 0.0};
        TIFFSetField(tif, TIFFTAG_GEOPIXELSCALE, 3, scale);
        TIFFSetField(tif, TIFFTAG_GEOTIEPOINTS, 6, tie);
    } else {
        // South up cannot be said with a pixel size: the full transform.
        const double m[16] = {at.step_x, 0, 0, at.origin_x, 0, at.step_y, 0, at.origin_y, 0, 0, 0, 0, 0, 0, 0, 1};
        TIFFSetField(tif, TIFFTAG_GEOTRANSMATRIX, 16, m);
    }
    GTIF* keys = GTIFNew(tif);
    GTIFKeySet(keys, GTModelTypeGeoKey, TYPE_SHORT, 1, ModelTypeProjected);
    GTIFKeySet(keys, GTRasterTypeGeoKey, TYPE_SHORT, 1, RasterPixelIsArea);
    GTIFKeySet(keys, GTCitationGeoKey, TYPE_ASCII, 0, citation);
    GTIFKeySet(keys, ProjectedCSTypeGeoKey, TYPE_SHORT, 1, KvUserDefined);
    GTIFKeySet(keys, ProjLinearUnitsGeoKey, TYPE_SHORT, 1, Linear_Meter);
    GTIFKeySet(keys, VerticalUnitsGeoKey, TYPE_SHORT, 1, Linear_Meter);
    // Stores the keys as tags of `tif`, so it must come before TIFFWriteDirectory.
    GTIFWriteKeys(keys);
    GTIFFree(keys);

    bool ok = true;
    for (uint32_t row = 0; ok && row < static_cast<uint32_t>(height); row += rows_per_strip) {
        // The last strip may be shorter: 100 lines at 32 per strip leave 4 for the strip starting
        // at row 96.
        const uint32_t rows = std::min<uint32_t>(rows_per_strip, height - row);
        const size_t bytes = sizeof(float) * static_cast<size_t>(width) * rows;
        ok = TIFFWriteEncodedStrip(tif, row / rows_per_strip,
                                   const_cast<float*>(lines) + static_cast<size_t>(row) * width,
                                   static_cast<tmsize_t>(bytes)) >= 0;
    }
    // The directory call stands first so that it runs even after a failed strip. The close comes
    // before the check, so the handle is released on both paths.
    ok = TIFFWriteDirectory(tif) && ok;
    XTIFFClose(tif);
    if (!ok) throw std::runtime_error("libtiff cannot write the height GeoTIFF");
    // A member is not moved implicitly on return; without std::move the whole file would be
    // copied.
    return std::move(file.bytes);
}
