// libKilnNative: the numeric core of a procedural world.
//
// Every export takes plain numbers and caller-owned buffers, does its work and
// returns; nothing is validated and nothing is reported. Results are defined
// bit for bit: the same arguments give the same maps on every machine and for
// every thread count. The generators evaluate their noise several points at a
// time on the widest instruction set the processor offers (SSE2, AVX2,
// AVX-512); the environment variable KILN_SIMD=scalar|sse2|avx2|avx512 caps
// that choice for diagnostics, and no result depends on it.
//
// Maps are square and row-major: element (x, z) of a map of resolution `res` is
// z * res + x, and plane k of a multi-plane map starts at k * res * res.
// Row 0 / column 0 is the world's south-west corner, the texel at the lowest x
// and lowest z (the world's `position`); +x runs east, along a row, column by
// column; +z runs north, row by row; so row res - 1 is the north edge and
// column res - 1 the east edge. The texture loader reads images bottom row
// first, so a picture drawn north up loads with its south edge as row 0.
//   height map    int16, 1 plane; value / 32766 is the normalised height and
//                 0.5 is the water line (KILN_HEIGHT_SCALE, KILN_WATER_LINE)
//   biome map     uint8, 4 planes: arid, temperate, tundra, arctic (255 = 1.0)
//   splat map     uint8, 8 planes of ground-cover weights (KILN_*_PLANES)
//   topology map  int32, 1 plane, a mask of the TOPOLOGY_ bits below
//   alpha map     uint8, 1 plane
// Maps of different resolutions passed to one call are addressed by the same
// normalised position (texel centre (x + 0.5) / res), not by the same index.
//
// Threads: each generator and transfer starts its own workers (one per CPU
// that the process may use: its affinity mask, capped by a cgroup CPU quota)
// and joins them before returning; the result never depends on their number.
// Each export runs to completion on the calling thread. Several host threads
// may call exports at once within these rules, set by the process-wide state:
//   - init_terrain_utils (and so generate_height) stores the terrain masks'
//     offsets, which generate_topology, generate_splat and the get_ masks
//     read: it must not overlap any of them; build one world at a time. The
//     noise exports keep no state and overlap anything.
//   - The transfers keep no state: calls on different target maps overlap
//     freely, also while they read the same stamps and world inputs.
//   - The water bindings are seven process-wide pointers: bind and draw from
//     one thread at a time, and keep the bound buffers alive while drawing.
//   - Every texture load sets stb_image's process-wide vertical-flip flag to
//     on; loads may overlap each other (the flag only ever becomes on), but a
//     host's own stbi_ calls see it on as well and should not expect it off
//     while a load may run. stb's failure reason is kept per thread. The
//     cache calls keep no state; calls on different paths overlap freely.
// Everything else a call touches is its own or the caller's buffers, which
// must not change while the call runs.
//
// C programs can include this header too; they see everything but the
// terrain utilities and RasterizeTriangle, which have C++ linkage.
#ifndef KILN_NATIVE_H
#define KILN_NATIVE_H

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdbool.h>
#include <stdint.h>
#endif

// The interface version that KilnNative_VersionCheck accepts; it changes only
// when an export's arguments or meaning change.
#define KILN_NATIVE_INTERFACE_VERSION 5

// The library's release, MAJOR * 10000 + MINOR * 100 + PATCH.
#define KILN_NATIVE_VERSION_MAJOR 1
#define KILN_NATIVE_VERSION_MINOR 0
#define KILN_NATIVE_VERSION_PATCH 0
#define KILN_NATIVE_VERSION \
    (KILN_NATIVE_VERSION_MAJOR * 10000 + KILN_NATIVE_VERSION_MINOR * 100 + KILN_NATIVE_VERSION_PATCH)

// The map layout above, for hosts that read the maps. A height element e
// stands for the normalised height e * KILN_HEIGHT_SCALE and a byte weight b
// for b * KILN_WEIGHT_SCALE: each scale is the single-precision value nearest
// 1 / its _ONE (bits 0x38000200 and 0x3B808081), the factor the library
// itself reads maps with; writing, it rounds v * _ONE + 0.5 down.
#define KILN_HEIGHT_ONE 32766
#define KILN_HEIGHT_SCALE 3.05194408e-5f
#define KILN_WATER_LINE 0.5f
#define KILN_WEIGHT_ONE 255
#define KILN_WEIGHT_SCALE 0.00392156886f
#define KILN_BIOME_PLANES 4
#define KILN_SPLAT_PLANES 8

// A position or extent in the plane, passed by value.
typedef struct Vector2 {
    float x, y;  // components
} Vector2;
// Whole-number coordinates in the plane.
typedef struct Vector2i {
    int32_t x, y;  // components
} Vector2i;
// A world position or extent in metres; y is up.
typedef struct Vector3 {
    float x, y, z;  // components
} Vector3;
// A rasterizer vertex in fixed point (8 fractional bits).
typedef struct Point2D {
    int32_t x, y;  // components
} Point2D;
// A 4x4 transform in column order; mRC is row R, column C. A point p maps to
// x' = ((m00 * p.x + m01 * p.y) + m02 * p.z) + m03, likewise y' and z'.
typedef struct Matrix4 {
    float m00, m10, m20, m30;  // column 0
    float m01, m11, m21, m31;  // column 1
    float m02, m12, m22, m32;  // column 2
    float m03, m13, m23, m33;  // column 3: the translation
} Matrix4;

// ---------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------
#ifdef __cplusplus
extern "C" {
#endif
// True exactly when `version` is this library's interface version, 5.
bool KilnNative_VersionCheck(int version);
// Always false: the library never relies on SSE4.1.
bool CPU_SupportsSSE41(void);
// (ru_idrss + ru_isrss) * 1024 of this process, in bytes. Linux leaves both
// fields at zero, so this is 0 there.
int64_t System_GetMemoryUsage(void);
#ifdef __cplusplus
}
#endif

// ---------------------------------------------------------------------------
// Noise. Simplex noise in one and two dimensions and thirteen fractal sums,
// each in single (_32) and double (_64) precision. Pure functions, safe from
// any thread. Results stay within about +-1 for the primitives; the derivative
// outputs are mandatory and always written. Coordinates must fit in int32.
// ---------------------------------------------------------------------------
#ifdef __cplusplus
extern "C" {
#endif
float snoise1_32(float x);
float snoise2_32(float x, float y);
// Writes the derivative of the unscaled sum (the noise is scaled by 65/27).
float sdnoise1_32(float x, float* out_dx);
// Writes the partial derivatives, each multiplied by 4.
float sdnoise2_32(float x, float y, float* out_dx, float* out_dy);
double snoise1_64(double x);
double snoise2_64(double x, double y);
double sdnoise1_64(double x, double* out_dx);
double sdnoise2_64(double x, double y, double* out_dx, double* out_dy);

// Fractal sums: the position is multiplied by `frequency`, `octaves` layers
// (none for octaves <= 0) are summed with the octave frequency growing by
// `lacunarity` and the octave amplitude by `gain`, and the sum is multiplied
// by `amplitude`. turbulence adds n, billow |n|, ridge 1 - |n|, sharp n * n.
// The _iq forms damp each octave by the slope accumulated so far; the _warp
// forms warp the domain by `warp` and fade later octaves where the running sum
// is low; jordan warps, damps by `damp` and suppresses by `damp_scale`.
float turbulence_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity,
                    float gain);
float billow_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity, float gain);
float ridge_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity, float gain);
float sharp_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity, float gain);
float turbulence_iq_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity,
                       float gain);
float billow_iq_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity,
                   float gain);
float ridge_iq_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity, float gain);
float sharp_iq_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity, float gain);
float turbulence_warp_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity,
                         float gain, float warp);
float billow_warp_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity,
                     float gain, float warp);
float ridge_warp_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity,
                    float gain, float warp);
float sharp_warp_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity,
                    float gain, float warp);
float jordan_32(int octaves, float x, float y, float frequency, float amplitude, float lacunarity, float gain,
                float warp, float damp, float damp_scale);
// The same sums in double precision.
double turbulence_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                     double gain);
double billow_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                 double gain);
double ridge_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                double gain);
double sharp_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                double gain);
double turbulence_iq_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                        double gain);
double billow_iq_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                    double gain);
double ridge_iq_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                   double gain);
double sharp_iq_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                   double gain);
double turbulence_warp_64(int octaves, double x, double y, double frequency, double amplitude,
                          double lacunarity, double gain, double warp);
double billow_warp_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                      double gain, double warp);
double ridge_warp_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                     double gain, double warp);
double sharp_warp_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                     double gain, double warp);
double jordan_64(int octaves, double x, double y, double frequency, double amplitude, double lacunarity,
                 double gain, double warp, double damp, double damp_scale);
#ifdef __cplusplus
}
#endif

// ---------------------------------------------------------------------------
// Terrain utilities (C++ linkage: exported under these mangled signatures).
// x and z are world positions (u * size.x, v * size.z); `height` arguments of
// the masks are normalised heights. The masks read the offsets that
// init_terrain_utils stored last (all 0 before its first call).
// ---------------------------------------------------------------------------
#ifdef __cplusplus
// Stores size.x and eight noise offsets drawn from `seed`. generate_height
// calls it; the splat and topology generators rely on it having run.
void init_terrain_utils(Vector3 size, unsigned int seed);
// Plains mask, 0..1; always 0 for worlds narrower than 4500.
float get_plains(float x, float z);
// Plains mask on land: 0 below height 0.506, full from 0.51.
float get_plains(float x, float z, float height);
float get_aridgrass(float x, float z);
float get_dirtstones(float x, float z);
float get_sandstones(float x, float z);
// Sand stones on the beach only: 0 below height 0.499, full from 0.501.
float get_sandstones(float x, float z, float height);
// Forest masks of the four biomes, 0..1, limited to land like get_plains.
float get_aridforest(float x, float z, float height);
float get_tempforest(float x, float z, float height);
float get_tundraforest(float x, float z, float height);
float get_arcticforest(float x, float z, float height);
// Bilinear normalised height at (u, v), 0 at the first texel and 1 at the
// last; positions outside 0..1 give the nearest edge value.
float get_height(short* height, int res, float u, float v);
// Unit normal at texel (x, z) in world proportions, y up; (0, 0, 0) where the
// surface gives no direction (e.g. size.x = 0 on a flat map).
Vector3 get_normal(short* height, int res, Vector3 size, int x, int z);
// The four surrounding texel normals interpolated at (u, v) and renormalised.
Vector3 get_normal(short* height, int res, Vector3 size, float u, float v);
#endif

// ---------------------------------------------------------------------------
// Generators. Call them in this order for one world: height, biome, topology,
// splat. A `res` below 1 writes nothing. Input maps may have their own
// resolutions (at least 1). Angles are in degrees.
// ---------------------------------------------------------------------------
#ifdef __cplusplus
extern "C" {
#endif
// Fills res * res heights; calls init_terrain_utils(size, seed) first. Only
// position.y is read (it places the water-line band).
void generate_height(int16_t* height, int res, uint32_t seed, Vector3 position, Vector3 size, float bandAngle,
                     float climateAngle);
// Writes exactly two adjacent planes per texel and leaves the other two as the
// caller's buffer holds them; zero the buffer first for clean weights.
void generate_biome(uint8_t* biome, int res, uint32_t seed, Vector3 position, Vector3 size, int16_t* height,
                    int heightRes, float bandAngle, float climateAngle);
// Writes planes 1, 2, 4, 5 and 6, writes 0 into planes 0 and 3, and leaves
// plane 7 untouched. Reads the masks of init_terrain_utils.
void generate_splat(uint8_t* splat, int res, uint32_t seed, Vector3 position, Vector3 size, int16_t* height,
                    int heightRes, uint8_t* biome, int biomeRes, int32_t* topology, int topologyRes);
// Adds topology bits in place: bits the caller's buffer already holds stay and
// take part in the tests. Reads the masks of init_terrain_utils.
void generate_topology(int32_t* topology, int res, uint32_t seed, Vector3 position, Vector3 size,
                       int16_t* height, int heightRes, uint8_t* biome, int biomeRes, float bandAngle,
                       float climateAngle);
#ifdef __cplusplus
}
#endif

// Topology bits (in C, a plain enum of the same values).
#ifdef __cplusplus
enum : int32_t {
#else
enum {
#endif
    TOPOLOGY_FIELD = 0x00000001,
    TOPOLOGY_CLIFF = 0x00000002,
    TOPOLOGY_HIGHLAND = 0x00000004,
    TOPOLOGY_BEACHSIDE = 0x00000008,
    TOPOLOGY_BEACH = 0x00000010,
    TOPOLOGY_FOREST = 0x00000020,
    TOPOLOGY_FORESTSIDE = 0x00000040,
    TOPOLOGY_OCEAN = 0x00000080,
    TOPOLOGY_OCEANSIDE = 0x00000100,
    TOPOLOGY_BIT10 = 0x00000400,  // host's: exempts a cell from the transfers' slope rules
    TOPOLOGY_LAKE = 0x00010000,
    TOPOLOGY_LAKESIDE = 0x00020000,
    TOPOLOGY_OFFSHORE = 0x00040000,
    TOPOLOGY_BIT23 = 0x00800000,  // host's: the same exemption as TOPOLOGY_BIT10
    // A marker with no single meaning, hence its number: deep water beyond the
    // outer offshore ring, open fields, cool temperate forest and the fields
    // turned forest beside lakes, and forest-side cells within 4 of those.
    TOPOLOGY_BIT25 = 0x02000000,
    TOPOLOGY_BAND0 = 0x04000000,
    TOPOLOGY_BAND1 = 0x08000000,
    TOPOLOGY_BAND2 = 0x10000000,
    TOPOLOGY_MAINLAND = 0x20000000,
    TOPOLOGY_UPLAND = 0x40000000,

    // BEACHSIDE | BEACH | OCEAN | OCEANSIDE | LAKE | LAKESIDE
    TOPOLOGY_SHORE_OR_WATER = 0x00030198,
    // MAINLAND | LAKESIDE | LAKE | OCEANSIDE | OCEAN
    TOPOLOGY_NOT_MAINLAND_FILLABLE = 0x20030180,
    // BIT23 | BIT10
    TOPOLOGY_SLOPE_EXEMPT = 0x00800400,
};

// ---------------------------------------------------------------------------
// Transfers: lay a placed object's stamp into one world map, in place.
// position/size place the world maps (y: world height of normalised 0 and the
// span of 0..1); mapSize/mapOffset give the stamp frame around `center` in
// local units; worldToLocal must be the inverse of localToWorld (not checked).
// Colour stamps have 4 bytes a texel (RGBA); height stamps hold a 16-bit
// height in bytes 0 (low) and 2 (high); a stamp's outer ring is never read.
// A call given a world or input map resolution below 1, or a stamp resolution
// below 3 (no inside), returns at once and touches nothing (a blend stamp's
// resolution counts only when one is given). Monuments fade over a noisy
// ring of width `fade` inside `radius`; mountains fade with their surface height up to
// `fadeHeight` above their origin. A mirroring transform visits nothing,
// unless the clamped footprint is flat (pressed onto one edge of the world).
// Heights are clamped to the int16 range instead of wrapping. Non-finite
// placements (a degenerate transform) stay on the map: corners and stamp
// positions are clamped, and a texel whose weight is not a number is skipped.
// ---------------------------------------------------------------------------
#ifdef __cplusplus
extern "C" {
#endif
// A null stampBlend selects the edge weight; otherwise its channel 3 is the
// weight and `fade` is not read.
void transfer_monument_height(int16_t* height, int res, uint8_t* stampHeight, int stampHeightRes,
                              uint8_t* stampBlend, int stampBlendRes, Vector3 position, Vector3 size,
                              Vector3 mapSize, Vector3 mapOffset, Matrix4 localToWorld, Matrix4 worldToLocal,
                              Vector3 center, float radius, float fade);
// Before blending, on every visited texel whose world topology cell is not
// slope-exempt and whose slope exceeds 30 degrees, writes the slope byte
// (rising to 255 at 50 degrees) into splat plane 3, the plane the topology
// transfers read as steepness; flatter texels keep that plane's value.
// channelMask bits 0..7 select the stamp channels; none returns at once.
void transfer_monument_splat(uint8_t* splat, int res, int16_t* height, int heightRes, int32_t* topology,
                             int topologyRes, Vector3 position, Vector3 size, Vector3 mapSize, Vector3 mapOffset,
                             Matrix4 localToWorld, Matrix4 worldToLocal, Vector3 center, float radius,
                             float fade, uint8_t* stampSplat0, int stampSplat0Res, uint8_t* stampSplat1,
                             int stampSplat1Res, uint32_t channelMask);
// channelMask bits 0..3 select the stamp channels; none returns at once.
void transfer_monument_biome(uint8_t* biome, int res, uint8_t* stampBiome, int stampBiomeRes,
                             uint32_t channelMask, Vector3 position, Vector3 size, Vector3 mapSize,
                             Vector3 mapOffset, Matrix4 localToWorld, Matrix4 worldToLocal, Vector3 center,
                             float radius, float fade);
// Blends the stamp's channel 3 into the alpha map.
void transfer_monument_alpha(uint8_t* alpha, int res, uint8_t* stampAlpha, int stampAlphaRes, Vector3 position,
                             Vector3 size, Vector3 mapSize, Vector3 mapOffset, Matrix4 localToWorld,
                             Matrix4 worldToLocal, Vector3 center, float radius, float fade);
// Re-tests TOPOLOGY_CLIFF from the slope and splat plane 3 (not on exempt
// cells), then ORs in the nearest stamp bits within topologyMask. No weight:
// `fade` is not read.
void transfer_monument_topology(int32_t* topology, int res, int16_t* height, int heightRes, uint8_t* splat,
                                int splatRes, Vector3 position, Vector3 size, Vector3 mapSize,
                                Vector3 mapOffset, Matrix4 localToWorld, Matrix4 worldToLocal, Vector3 center,
                                float radius, float fade, int32_t* stampTopology, int stampTopologyRes,
                                int32_t topologyMask);
// Soft maximum of the mountain surface and the terrain.
void transfer_mountain_height(int16_t* height, int res, uint8_t* stampHeight, int stampHeightRes,
                              Vector3 position, Vector3 size, Vector3 mapSize, Vector3 mapOffset,
                              Matrix4 localToWorld, Matrix4 worldToLocal, Vector3 center, float fadeHeight);
// Blends the stamp's splat channels (channelMask bits 0..7; none returns at
// once) by the mountain surface's fade weight.
void transfer_mountain_splat(uint8_t* splat, int res, uint8_t* stampHeight, int stampHeightRes,
                             uint8_t* stampSplat0, int stampSplat0Res, Vector3 position, Vector3 size,
                             Vector3 mapSize, Vector3 mapOffset, Matrix4 localToWorld, Matrix4 worldToLocal,
                             Vector3 center, float fadeHeight, uint8_t* stampSplat1, int stampSplat1Res,
                             uint32_t channelMask);
// Blends the stamp's biome channels (channelMask bits 0..3; none returns at
// once) by the mountain surface's fade weight.
void transfer_mountain_biome(uint8_t* biome, int res, uint8_t* stampHeight, int stampHeightRes,
                             uint8_t* stampBiome, int stampBiomeRes, Vector3 position, Vector3 size,
                             Vector3 mapSize, Vector3 mapOffset, Matrix4 localToWorld, Matrix4 worldToLocal,
                             Vector3 center, float fadeHeight, uint32_t channelMask);
// As transfer_monument_topology over the mountain footprint; `fadeHeight` is
// not read.
void transfer_mountain_topology(int32_t* topology, int res, int16_t* height, int heightRes, uint8_t* splat,
                                int splatRes, Vector3 position, Vector3 size, Vector3 mapSize,
                                Vector3 mapOffset, Matrix4 localToWorld, Matrix4 worldToLocal, Vector3 center,
                                float fadeHeight, int32_t* stampTopology, int stampTopologyRes,
                                int32_t topologyMask);
#ifdef __cplusplus
}
#endif

// ---------------------------------------------------------------------------
// Textures. On success the out-parameters receive a buffer (release it with
// free_texture), its byte size, the level-0 width and height (powers of two)
// and the channel count: 4 for BC3 blocks with alpha, 3 for BC1 blocks. All
// mipmap levels follow each other, level 0 first, block rows bottom-up; a side
// below 4 still gets whole 4x4 blocks, repeating the edge texels. On any
// failure nothing is written or allocated: preset *data to null and test it.
// A load fails for a null path, a path that is missing or not a regular file
// (a directory, FIFO or device is never opened for reading in a way that
// could block), a file that cannot be decoded, memory that cannot be had, and
// before decoding: a picture side above 16384, a header announcing more
// picture than the file could encode (uncompressed BMP, TGA, PSD and PNM data
// that is not all there, too little run-length, LZW or JPEG scan data for
// the pixels, PNG data inflating past its rows), a 16-bit binary PGM/PPM, and
// the malformed structures the bundled stb_image mishandles (a JPEG Huffman
// table of more than 256 codes or a scan using a table never defined, an HDR
// scanline running past the end or holding a zero-length run). The file is
// read once; the checks and the decode see the same bytes. What stb decodes
// from a damaged file that it still accepts is fully determined by the file:
// its allocations start zeroed, so what it did not write reads as 0.
// ---------------------------------------------------------------------------
#ifdef __cplusplus
extern "C" {
#endif
void load_texture_from_file(const char* path, uint8_t** data, int* size, int* width, int* height,
                            int* channels, bool normalMap, bool dither, bool highQuality);
// Releases *data if it is not null and sets it to null; safe to call twice.
void free_texture(uint8_t** data);
// Writes width, height, channels, size (int32 little-endian) then the data,
// through a temporary file in the same folder that is renamed over `path`
// once every byte was written and flushed to disk: a full disk, a read-only
// folder or a crash leaves the previous file (or none) and no temporary
// file, never a cut one. A null path, or a null data with a positive size,
// writes nothing.
void save_texture_to_cache(const char* path, const uint8_t* data, int size, int width, int height,
                           int channels);
// Reads a file written by save_texture_to_cache. Header fields past the end
// of a short file read as 0 (a file of up to 12 bytes gives size 0 and an
// empty buffer, still to be freed). Fails like a missing file, writing and
// allocating nothing: a null path, a path that is not a regular file, a
// negative size field, and a data part shorter than the size field (damage:
// the cache should be rebuilt from the source picture), which is found
// before the buffer is allocated.
void load_texture_from_cache(const char* path, uint8_t** data, int* size, int* width, int* height,
                             int* channels);
#ifdef __cplusplus
}
#endif

// ---------------------------------------------------------------------------
// Water interaction rasterizer. Bind a source image and a tiled target, then
// stamp interactions; touched tiles are appended to the tile list once while
// their mask byte stays set (resetting mask, list and count is the host's
// job). The bindings borrow the records and buffers until rebound. Draw from
// one thread at a time. Calls before both bindings exist, or with a bound
// tileShift outside 0..31 or rowShift outside 0..30, draw and mark nothing.
// ---------------------------------------------------------------------------
// The bound source image: a grey stamp of width x height bytes.
typedef struct WaterRasterImage {
    int32_t width;     // texel columns, and the byte distance to the next row
    int32_t height;    // texel rows
    int32_t maxX;      // largest column sampling may read
    int32_t maxY;      // largest row sampling may read
    int32_t rowShift;  // 1 << rowShift == width
} WaterRasterImage;
// The bound target: a byte map divided into square tiles.
typedef struct WaterRasterTarget {
    int32_t stride;  // bytes between pixel rows
    int32_t reserved0;  // not read
    int32_t maxCoord;  // largest fixed-point (8 fractional bits) coordinate drawn
    float originX;     // world position of target coordinate 0
    float originY;     // likewise for y
    int32_t reserved1[2];  // not read
    float scaleX;  // target pixels per world unit
    float scaleY;  // likewise for y
    int32_t reserved2;  // not read
    int32_t tileShift;    // pixel (px, py) lies in tile (px >> tileShift, py >> tileShift)
    int32_t tilesPerRow;  // tile index = ty * tilesPerRow + tx
    int32_t maxTile;      // largest tile coordinate on both axes
} WaterRasterTarget;

#ifdef __cplusplus
extern "C" {
#endif
// Bind the source image and its texels, and the target with its pixels, tile
// mask, tile list and tile count; all stay borrowed until rebound.
void Water_RasterBindImage(WaterRasterImage* image, uint8_t* texels);
void Water_RasterBindTarget(WaterRasterTarget* target, uint8_t* pixels, uint8_t* tileMask, int16_t* tileList,
                            int32_t* tileCount);
// Stamps the bound image centred on world `position`, scaled (each side capped
// at 1024 pixels) and rotated by `rotation` degrees, adding value * strength
// with saturation. strength and secondary are 0..1; secondary has no effect.
void Water_RasterInteraction(Vector2 position, Vector2 scale, float rotation, float strength, float secondary);
// Zeroes `length` bytes at buffer + offset, `rows` times, `stride` apart.
void Water_RasterClearTile(uint8_t* buffer, int offset, int stride, int length, int rows);
#ifdef __cplusplus
}
#endif
// Draws one counter-clockwise triangle (y up) of fixed-point (8-bit fraction)
// vertices with texel-centred texture coordinates; always marks the tiles of
// its bounding box. Exported under its mangled name.
#ifdef __cplusplus
void RasterizeTriangle(Point2D p0, Point2D p1, Point2D p2, Vector2 uv0, Vector2 uv1, Vector2 uv2,
                       unsigned char strength, unsigned char secondary);
#endif

#endif
