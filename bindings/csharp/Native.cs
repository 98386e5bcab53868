// Declarations of every libKilnNative export, one to one with
// include/kiln_native.h (the authority for units, ranges and ownership).
//
// Mapping rules:
// - Every export keeps its C name; the C++-linkage ones (terrain utilities,
//   RasterizeTriangle) bind by EntryPoint to their mangled symbols, and the
//   two get_normal forms and the two- and three-argument masks are overloads.
// - bool crosses as one byte ([MarshalAs(UnmanagedType.I1)]); the default
//   would be a four-byte BOOL and read garbage in the upper bytes.
// - Map buffers are managed arrays, pinned for the duration of the call.
// - The water rasterizer keeps its bound records and buffers after the call
//   returns, so its bind calls take IntPtr: pin (GCHandle.Alloc(...,
//   GCHandleType.Pinned)) or allocate them natively for as long as they stay
//   bound.
// - Texture buffers belong to the library: free them with free_texture, or
//   let Kiln.Texture do it.
using System;
using System.Runtime.InteropServices;

namespace Kiln
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector2
    {
        public float x, y;
        public Vector2(float x, float y) { this.x = x; this.y = y; }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct Vector2i
    {
        public int x, y;
        public Vector2i(int x, int y) { this.x = x; this.y = y; }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct Vector3
    {
        public float x, y, z;
        public Vector3(float x, float y, float z) { this.x = x; this.y = y; this.z = z; }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct Point2D
    {
        public int x, y;
        public Point2D(int x, int y) { this.x = x; this.y = y; }
    }

    // A 4x4 transform in column order; mRC is row R, column C.
    [StructLayout(LayoutKind.Sequential)]
    public struct Matrix4
    {
        public float m00, m10, m20, m30;
        public float m01, m11, m21, m31;
        public float m02, m12, m22, m32;
        public float m03, m13, m23, m33;

        public static Matrix4 Identity
        {
            get { return new Matrix4 { m00 = 1, m11 = 1, m22 = 1, m33 = 1 }; }
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct WaterRasterImage
    {
        public int width;     // texel columns, and the byte distance to the next row
        public int height;    // texel rows
        public int maxX;      // largest column sampling may read
        public int maxY;      // largest row sampling may read
        public int rowShift;  // 1 << rowShift == width
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct WaterRasterTarget
    {
        public int stride;    // bytes between pixel rows
        public int reserved0;
        public int maxCoord;  // largest fixed-point (8 fractional bits) coordinate drawn
        public float originX; // world position of target coordinate 0
        public float originY;
        public int reserved1_0, reserved1_1;  // int32_t reserved1[2]
        public float scaleX;  // target pixels per world unit
        public float scaleY;
        public int reserved2;
        public int tileShift;   // pixel (px, py) lies in tile (px >> tileShift, py >> tileShift)
        public int tilesPerRow; // tile index = ty * tilesPerRow + tx
        public int maxTile;     // largest tile coordinate on both axes
    }

    public static partial class Native
    {
        public const string Library = "KilnNative";

        // Topology bits.
        public const int TOPOLOGY_FIELD = 0x00000001;
        public const int TOPOLOGY_CLIFF = 0x00000002;
        public const int TOPOLOGY_HIGHLAND = 0x00000004;
        public const int TOPOLOGY_BEACHSIDE = 0x00000008;
        public const int TOPOLOGY_BEACH = 0x00000010;
        public const int TOPOLOGY_FOREST = 0x00000020;
        public const int TOPOLOGY_FORESTSIDE = 0x00000040;
        public const int TOPOLOGY_OCEAN = 0x00000080;
        public const int TOPOLOGY_OCEANSIDE = 0x00000100;
        public const int TOPOLOGY_BIT10 = 0x00000400;
        public const int TOPOLOGY_LAKE = 0x00010000;
        public const int TOPOLOGY_LAKESIDE = 0x00020000;
        public const int TOPOLOGY_OFFSHORE = 0x00040000;
        public const int TOPOLOGY_BIT23 = 0x00800000;
        public const int TOPOLOGY_BIT25 = 0x02000000;
        public const int TOPOLOGY_BAND0 = 0x04000000;
        public const int TOPOLOGY_BAND1 = 0x08000000;
        public const int TOPOLOGY_BAND2 = 0x10000000;
        public const int TOPOLOGY_MAINLAND = 0x20000000;
        public const int TOPOLOGY_UPLAND = 0x40000000;
        public const int TOPOLOGY_SHORE_OR_WATER = 0x00030198;
        public const int TOPOLOGY_NOT_MAINLAND_FILLABLE = 0x20030180;
        public const int TOPOLOGY_SLOPE_EXEMPT = 0x00800400;

        // The map layout: the header's KILN_ layout macros.
        public const int KILN_HEIGHT_ONE = 32766;
        public const float KILN_HEIGHT_SCALE = 3.05194408e-5f;
        public const float KILN_WATER_LINE = 0.5f;
        public const int KILN_WEIGHT_ONE = 255;
        public const float KILN_WEIGHT_SCALE = 0.00392156886f;
        public const int KILN_BIOME_PLANES = 4;
        public const int KILN_SPLAT_PLANES = 8;

        // ---- Frame ----------------------------------------------------------

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        [return: MarshalAs(UnmanagedType.I1)]
        public static extern bool KilnNative_VersionCheck(int version);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        [return: MarshalAs(UnmanagedType.I1)]
        public static extern bool CPU_SupportsSSE41();

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern long System_GetMemoryUsage();

        // ---- Noise ----------------------------------------------------------

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float snoise1_32(float x);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float snoise2_32(float x, float y);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float sdnoise1_32(float x, out float out_dx);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float sdnoise2_32(float x, float y, out float out_dx, out float out_dy);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double snoise1_64(double x);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double snoise2_64(double x, double y);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double sdnoise1_64(double x, out double out_dx);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double sdnoise2_64(double x, double y, out double out_dx, out double out_dy);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float turbulence_32(int octaves, float x, float y, float frequency, float amplitude,
                                                 float lacunarity, float gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float billow_32(int octaves, float x, float y, float frequency, float amplitude,
                                             float lacunarity, float gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float ridge_32(int octaves, float x, float y, float frequency, float amplitude,
                                            float lacunarity, float gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float sharp_32(int octaves, float x, float y, float frequency, float amplitude,
                                            float lacunarity, float gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float turbulence_iq_32(int octaves, float x, float y, float frequency,
                                                    float amplitude, float lacunarity, float gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float billow_iq_32(int octaves, float x, float y, float frequency, float amplitude,
                                                float lacunarity, float gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float ridge_iq_32(int octaves, float x, float y, float frequency, float amplitude,
                                               float lacunarity, float gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float sharp_iq_32(int octaves, float x, float y, float frequency, float amplitude,
                                               float lacunarity, float gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float turbulence_warp_32(int octaves, float x, float y, float frequency,
                                                      float amplitude, float lacunarity, float gain, float warp);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float billow_warp_32(int octaves, float x, float y, float frequency,
                                                  float amplitude, float lacunarity, float gain, float warp);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float ridge_warp_32(int octaves, float x, float y, float frequency,
                                                 float amplitude, float lacunarity, float gain, float warp);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float sharp_warp_32(int octaves, float x, float y, float frequency,
                                                 float amplitude, float lacunarity, float gain, float warp);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern float jordan_32(int octaves, float x, float y, float frequency, float amplitude,
                                             float lacunarity, float gain, float warp, float damp,
                                             float damp_scale);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double turbulence_64(int octaves, double x, double y, double frequency,
                                                  double amplitude, double lacunarity, double gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double billow_64(int octaves, double x, double y, double frequency,
                                              double amplitude, double lacunarity, double gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double ridge_64(int octaves, double x, double y, double frequency,
                                             double amplitude, double lacunarity, double gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double sharp_64(int octaves, double x, double y, double frequency,
                                             double amplitude, double lacunarity, double gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double turbulence_iq_64(int octaves, double x, double y, double frequency,
                                                     double amplitude, double lacunarity, double gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double billow_iq_64(int octaves, double x, double y, double frequency,
                                                 double amplitude, double lacunarity, double gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double ridge_iq_64(int octaves, double x, double y, double frequency,
                                                double amplitude, double lacunarity, double gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double sharp_iq_64(int octaves, double x, double y, double frequency,
                                                double amplitude, double lacunarity, double gain);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double turbulence_warp_64(int octaves, double x, double y, double frequency,
                                                       double amplitude, double lacunarity, double gain,
                                                       double warp);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double billow_warp_64(int octaves, double x, double y, double frequency,
                                                   double amplitude, double lacunarity, double gain,
                                                   double warp);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double ridge_warp_64(int octaves, double x, double y, double frequency,
                                                  double amplitude, double lacunarity, double gain,
                                                  double warp);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double sharp_warp_64(int octaves, double x, double y, double frequency,
                                                  double amplitude, double lacunarity, double gain,
                                                  double warp);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern double jordan_64(int octaves, double x, double y, double frequency,
                                              double amplitude, double lacunarity, double gain, double warp,
                                              double damp, double damp_scale);

        // ---- Terrain utilities (C++ linkage) ---------------------------------
        // init_terrain_utils state is process-wide: see World.TerrainLock.

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl,
                   EntryPoint = "_Z18init_terrain_utils7Vector3j")]
        public static extern void init_terrain_utils(Vector3 size, uint seed);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, EntryPoint = "_Z10get_plainsff")]
        public static extern float get_plains(float x, float z);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, EntryPoint = "_Z10get_plainsfff")]
        public static extern float get_plains(float x, float z, float height);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, EntryPoint = "_Z13get_aridgrassff")]
        public static extern float get_aridgrass(float x, float z);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, EntryPoint = "_Z14get_dirtstonesff")]
        public static extern float get_dirtstones(float x, float z);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, EntryPoint = "_Z14get_sandstonesff")]
        public static extern float get_sandstones(float x, float z);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, EntryPoint = "_Z14get_sandstonesfff")]
        public static extern float get_sandstones(float x, float z, float height);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, EntryPoint = "_Z14get_aridforestfff")]
        public static extern float get_aridforest(float x, float z, float height);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, EntryPoint = "_Z14get_tempforestfff")]
        public static extern float get_tempforest(float x, float z, float height);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl,
                   EntryPoint = "_Z16get_tundraforestfff")]
        public static extern float get_tundraforest(float x, float z, float height);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl,
                   EntryPoint = "_Z16get_arcticforestfff")]
        public static extern float get_arcticforest(float x, float z, float height);

        // ---- Textures -------------------------------------------------------------
        // The loads and saves are checked calls (NativeChecks.cs).

        // Frees data when it is not zero and sets it to zero.
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void free_texture(ref IntPtr data);

        // ---- Water interaction rasterizer ------------------------------------------
        // The bindings keep image, texels, target, pixels, tileMask, tileList
        // (int16) and tileCount (int32) until rebound: pass pinned or native
        // memory that outlives every draw. Draw from one thread at a time.

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void Water_RasterBindImage(IntPtr image, IntPtr texels);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void Water_RasterBindTarget(IntPtr target, IntPtr pixels, IntPtr tileMask,
                                                         IntPtr tileList, IntPtr tileCount);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void Water_RasterInteraction(Vector2 position, Vector2 scale, float rotation,
                                                          float strength, float secondary);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void Water_RasterClearTile(IntPtr buffer, int offset, int stride, int length,
                                                        int rows);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl,
                   EntryPoint = "_Z17RasterizeTriangle7Point2DS_S_7Vector2S0_S0_hh")]
        public static extern void RasterizeTriangle(Point2D p0, Point2D p1, Point2D p2, Vector2 uv0, Vector2 uv1,
                                                    Vector2 uv2, byte strength, byte secondary);

        // The exports that take maps, stamps or paths, as the library declares
        // them. Callers go through the checked methods of the same names in
        // NativeChecks.cs, which refuse what would make the library read or
        // write outside an array.
        internal static class Imports
        {
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl, EntryPoint = "_Z10get_heightPsiff")]
            public static extern float get_height(short[] height, int res, float u, float v);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl,
                       EntryPoint = "_Z10get_normalPsi7Vector3ii")]
            public static extern Vector3 get_normal(short[] height, int res, Vector3 size, int x, int z);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl,
                       EntryPoint = "_Z10get_normalPsi7Vector3ff")]
            public static extern Vector3 get_normal(short[] height, int res, Vector3 size, float u, float v);

            // ---- Generators -------------------------------------------------------
            // Host order for one world: height, biome, topology, splat (Kiln.World).

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void generate_height([In, Out] short[] height, int res, uint seed, Vector3 position,
                                                      Vector3 size, float bandAngle, float climateAngle);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void generate_biome([In, Out] byte[] biome, int res, uint seed, Vector3 position,
                                                     Vector3 size, short[] height, int heightRes, float bandAngle,
                                                     float climateAngle);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void generate_splat([In, Out] byte[] splat, int res, uint seed, Vector3 position,
                                                     Vector3 size, short[] height, int heightRes, byte[] biome,
                                                     int biomeRes, int[] topology, int topologyRes);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void generate_topology([In, Out] int[] topology, int res, uint seed,
                                                        Vector3 position, Vector3 size, short[] height,
                                                        int heightRes, byte[] biome, int biomeRes, float bandAngle,
                                                        float climateAngle);

            // ---- Transfers ----------------------------------------------------------
            // Stamps are RGBA byte arrays of stampRes * stampRes * 4 bytes; a height
            // stamp holds its 16-bit height in bytes 0 (low) and 2 (high).

            // stampBlend may be null (selects the edge weight).
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void transfer_monument_height([In, Out] short[] height, int res, byte[] stampHeight,
                                                               int stampHeightRes, byte[] stampBlend,
                                                               int stampBlendRes, Vector3 position, Vector3 size,
                                                               Vector3 mapSize, Vector3 mapOffset,
                                                               Matrix4 localToWorld, Matrix4 worldToLocal,
                                                               Vector3 center, float radius, float fade);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void transfer_monument_splat([In, Out] byte[] splat, int res, short[] height,
                                                              int heightRes, int[] topology, int topologyRes,
                                                              Vector3 position, Vector3 size, Vector3 mapSize,
                                                              Vector3 mapOffset, Matrix4 localToWorld,
                                                              Matrix4 worldToLocal, Vector3 center, float radius,
                                                              float fade, byte[] stampSplat0, int stampSplat0Res,
                                                              byte[] stampSplat1, int stampSplat1Res,
                                                              uint channelMask);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void transfer_monument_biome([In, Out] byte[] biome, int res, byte[] stampBiome,
                                                              int stampBiomeRes, uint channelMask, Vector3 position,
                                                              Vector3 size, Vector3 mapSize, Vector3 mapOffset,
                                                              Matrix4 localToWorld, Matrix4 worldToLocal,
                                                              Vector3 center, float radius, float fade);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void transfer_monument_alpha([In, Out] byte[] alpha, int res, byte[] stampAlpha,
                                                              int stampAlphaRes, Vector3 position, Vector3 size,
                                                              Vector3 mapSize, Vector3 mapOffset,
                                                              Matrix4 localToWorld, Matrix4 worldToLocal,
                                                              Vector3 center, float radius, float fade);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void transfer_monument_topology([In, Out] int[] topology, int res, short[] height,
                                                                 int heightRes, byte[] splat, int splatRes,
                                                                 Vector3 position, Vector3 size, Vector3 mapSize,
                                                                 Vector3 mapOffset, Matrix4 localToWorld,
                                                                 Matrix4 worldToLocal, Vector3 center,
                                                                 float radius, float fade, int[] stampTopology,
                                                                 int stampTopologyRes, int topologyMask);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void transfer_mountain_height([In, Out] short[] height, int res, byte[] stampHeight,
                                                               int stampHeightRes, Vector3 position, Vector3 size,
                                                               Vector3 mapSize, Vector3 mapOffset,
                                                               Matrix4 localToWorld, Matrix4 worldToLocal,
                                                               Vector3 center, float fadeHeight);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void transfer_mountain_splat([In, Out] byte[] splat, int res, byte[] stampHeight,
                                                              int stampHeightRes, byte[] stampSplat0,
                                                              int stampSplat0Res, Vector3 position, Vector3 size,
                                                              Vector3 mapSize, Vector3 mapOffset,
                                                              Matrix4 localToWorld, Matrix4 worldToLocal,
                                                              Vector3 center, float fadeHeight, byte[] stampSplat1,
                                                              int stampSplat1Res, uint channelMask);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void transfer_mountain_biome([In, Out] byte[] biome, int res, byte[] stampHeight,
                                                              int stampHeightRes, byte[] stampBiome,
                                                              int stampBiomeRes, Vector3 position, Vector3 size,
                                                              Vector3 mapSize, Vector3 mapOffset,
                                                              Matrix4 localToWorld, Matrix4 worldToLocal,
                                                              Vector3 center, float fadeHeight, uint channelMask);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void transfer_mountain_topology([In, Out] int[] topology, int res, short[] height,
                                                                 int heightRes, byte[] splat, int splatRes,
                                                                 Vector3 position, Vector3 size, Vector3 mapSize,
                                                                 Vector3 mapOffset, Matrix4 localToWorld,
                                                                 Matrix4 worldToLocal, Vector3 center,
                                                                 float fadeHeight, int[] stampTopology,
                                                                 int stampTopologyRes, int topologyMask);

            // ---- Textures -------------------------------------------------------------
            // Preset data to IntPtr.Zero: on failure nothing is written, so data
            // stays zero and the out ints must not be read. A non-zero data must be
            // given back with free_texture (Kiln.Texture does all of this).

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void load_texture_from_file([MarshalAs(UnmanagedType.LPStr)] string path,
                                                             ref IntPtr data, out int size, out int width,
                                                             out int height, out int channels,
                                                             [MarshalAs(UnmanagedType.I1)] bool normalMap,
                                                             [MarshalAs(UnmanagedType.I1)] bool dither,
                                                             [MarshalAs(UnmanagedType.I1)] bool highQuality);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void save_texture_to_cache([MarshalAs(UnmanagedType.LPStr)] string path, IntPtr data,
                                                            int size, int width, int height, int channels);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void save_texture_to_cache([MarshalAs(UnmanagedType.LPStr)] string path, byte[] data,
                                                            int size, int width, int height, int channels);
            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void load_texture_from_cache([MarshalAs(UnmanagedType.LPStr)] string path,
                                                              ref IntPtr data, out int size, out int width,
                                                              out int height, out int channels);

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            public static extern void Water_RasterClearTile([In, Out] byte[] buffer, int offset, int stride,
                                                            int length, int rows);
        }
    }
}
