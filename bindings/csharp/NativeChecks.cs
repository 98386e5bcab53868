// The checked calls of Native: every export that takes a map, a stamp or a
// path, refusing before the native call what would make the library read or
// write outside an array (ArgumentException), a null array
// (ArgumentNullException) and a path the C side would cut short at a NUL.
// Resolutions below the ones a call acts on are passed through: the library
// then returns at once and touches nothing, as the header says.
using System;

namespace Kiln
{
    public static partial class Native
    {
        // Elements a texel of each map or stamp takes.
        private const int BiomePlanes = 4, SplatPlanes = 8, StampBytes = 4;

        // Throws unless `map` holds perTexel * res * res elements; any array
        // will do when res is below 1 (nothing is read or written then).
        private static void CheckMap(Array map, string name, int res, int perTexel, string resName)
        {
            if (map == null) throw new ArgumentNullException(name);
            if (res < 1) return;
            // Divided down rather than multiplied up: res * res * 8 passes long for res near int.MaxValue.
            if (map.LongLength / perTexel / res < res)
                throw new ArgumentException(string.Format(
                    "{0} holds {1} elements; {2} = {3} needs {4} * {3} * {3}", name, map.LongLength, resName,
                    res, perTexel), name);
        }

        // An input map of a generator writing `res` texels: read whenever
        // res is at least 1, so its own resolution must be at least 1 then.
        private static void CheckInput(Array map, string name, int mapRes, int perTexel, string resName, int res)
        {
            if (res >= 1 && mapRes < 1)
                throw new ArgumentOutOfRangeException(resName, mapRes, resName + " must be at least 1");
            CheckMap(map, name, mapRes, perTexel, resName);
        }

        // A height map sampled by the terrain utilities, which always read it.
        private static void CheckSampled(short[] height, int res)
        {
            if (res < 1) throw new ArgumentOutOfRangeException("res", res, "res must be at least 1");
            CheckMap(height, "height", res, 1, "res");
        }

        private static void CheckPath(string path)
        {
            if (path == null) throw new ArgumentNullException("path");
            if (path.IndexOf('\0') >= 0)
                throw new ArgumentException("the path holds a NUL character, where the library would cut it",
                                            "path");
        }

        // ---- Terrain utilities ------------------------------------------------

        public static float get_height(short[] height, int res, float u, float v)
        {
            CheckSampled(height, res);
            return Imports.get_height(height, res, u, v);
        }

        public static Vector3 get_normal(short[] height, int res, Vector3 size, int x, int z)
        {
            CheckSampled(height, res);
            return Imports.get_normal(height, res, size, x, z);
        }

        public static Vector3 get_normal(short[] height, int res, Vector3 size, float u, float v)
        {
            CheckSampled(height, res);
            return Imports.get_normal(height, res, size, u, v);
        }

        // ---- Generators -------------------------------------------------------

        public static void generate_height(short[] height, int res, uint seed, Vector3 position, Vector3 size,
                                           float bandAngle, float climateAngle)
        {
            CheckMap(height, "height", res, 1, "res");
            Imports.generate_height(height, res, seed, position, size, bandAngle, climateAngle);
        }

        public static void generate_biome(byte[] biome, int res, uint seed, Vector3 position, Vector3 size,
                                          short[] height, int heightRes, float bandAngle, float climateAngle)
        {
            CheckMap(biome, "biome", res, BiomePlanes, "res");
            CheckInput(height, "height", heightRes, 1, "heightRes", res);
            Imports.generate_biome(biome, res, seed, position, size, height, heightRes, bandAngle, climateAngle);
        }

        public static void generate_splat(byte[] splat, int res, uint seed, Vector3 position, Vector3 size,
                                          short[] height, int heightRes, byte[] biome, int biomeRes,
                                          int[] topology, int topologyRes)
        {
            CheckMap(splat, "splat", res, SplatPlanes, "res");
            CheckInput(height, "height", heightRes, 1, "heightRes", res);
            CheckInput(biome, "biome", biomeRes, BiomePlanes, "biomeRes", res);
            CheckInput(topology, "topology", topologyRes, 1, "topologyRes", res);
            Imports.generate_splat(splat, res, seed, position, size, height, heightRes, biome, biomeRes, topology,
                                   topologyRes);
        }

        public static void generate_topology(int[] topology, int res, uint seed, Vector3 position, Vector3 size,
                                             short[] height, int heightRes, byte[] biome, int biomeRes,
                                             float bandAngle, float climateAngle)
        {
            CheckMap(topology, "topology", res, 1, "res");
            CheckInput(height, "height", heightRes, 1, "heightRes", res);
            CheckInput(biome, "biome", biomeRes, BiomePlanes, "biomeRes", res);
            Imports.generate_topology(topology, res, seed, position, size, height, heightRes, biome, biomeRes,
                                      bandAngle, climateAngle);
        }

        // ---- Transfers --------------------------------------------------------
        // A resolution below 1 (a stamp's below 3) makes the call return at
        // once, so only the sizes of the maps given with usable ones matter;
        // every array but stampBlend must be given all the same.

        public static void transfer_monument_height(short[] height, int res, byte[] stampHeight,
                                                    int stampHeightRes, byte[] stampBlend, int stampBlendRes,
                                                    Vector3 position, Vector3 size, Vector3 mapSize,
                                                    Vector3 mapOffset, Matrix4 localToWorld,
                                                    Matrix4 worldToLocal, Vector3 center, float radius, float fade)
        {
            CheckMap(height, "height", res, 1, "res");
            CheckMap(stampHeight, "stampHeight", stampHeightRes, StampBytes, "stampHeightRes");
            if (stampBlend != null) CheckMap(stampBlend, "stampBlend", stampBlendRes, StampBytes, "stampBlendRes");
            Imports.transfer_monument_height(height, res, stampHeight, stampHeightRes, stampBlend, stampBlendRes,
                                             position, size, mapSize, mapOffset, localToWorld, worldToLocal,
                                             center, radius, fade);
        }

        public static void transfer_monument_splat(byte[] splat, int res, short[] height, int heightRes,
                                                   int[] topology, int topologyRes, Vector3 position,
                                                   Vector3 size, Vector3 mapSize, Vector3 mapOffset,
                                                   Matrix4 localToWorld, Matrix4 worldToLocal, Vector3 center,
                                                   float radius, float fade, byte[] stampSplat0,
                                                   int stampSplat0Res, byte[] stampSplat1, int stampSplat1Res,
                                                   uint channelMask)
        {
            CheckMap(splat, "splat", res, SplatPlanes, "res");
            CheckMap(height, "height", heightRes, 1, "heightRes");
            CheckMap(topology, "topology", topologyRes, 1, "topologyRes");
            CheckMap(stampSplat0, "stampSplat0", stampSplat0Res, StampBytes, "stampSplat0Res");
            CheckMap(stampSplat1, "stampSplat1", stampSplat1Res, StampBytes, "stampSplat1Res");
            Imports.transfer_monument_splat(splat, res, height, heightRes, topology, topologyRes, position, size,
                                            mapSize, mapOffset, localToWorld, worldToLocal, center, radius, fade,
                                            stampSplat0, stampSplat0Res, stampSplat1, stampSplat1Res, channelMask);
        }

        public static void transfer_monument_biome(byte[] biome, int res, byte[] stampBiome, int stampBiomeRes,
                                                   uint channelMask, Vector3 position, Vector3 size,
                                                   Vector3 mapSize, Vector3 mapOffset, Matrix4 localToWorld,
                                                   Matrix4 worldToLocal, Vector3 center, float radius, float fade)
        {
            CheckMap(biome, "biome", res, BiomePlanes, "res");
            CheckMap(stampBiome, "stampBiome", stampBiomeRes, StampBytes, "stampBiomeRes");
            Imports.transfer_monument_biome(biome, res, stampBiome, stampBiomeRes, channelMask, position, size,
                                            mapSize, mapOffset, localToWorld, worldToLocal, center, radius, fade);
        }

        public static void transfer_monument_alpha(byte[] alpha, int res, byte[] stampAlpha, int stampAlphaRes,
                                                   Vector3 position, Vector3 size, Vector3 mapSize,
                                                   Vector3 mapOffset, Matrix4 localToWorld, Matrix4 worldToLocal,
                                                   Vector3 center, float radius, float fade)
        {
            CheckMap(alpha, "alpha", res, 1, "res");
            CheckMap(stampAlpha, "stampAlpha", stampAlphaRes, StampBytes, "stampAlphaRes");
            Imports.transfer_monument_alpha(alpha, res, stampAlpha, stampAlphaRes, position, size, mapSize,
                                            mapOffset, localToWorld, worldToLocal, center, radius, fade);
        }

        public static void transfer_monument_topology(int[] topology, int res, short[] height, int heightRes,
                                                      byte[] splat, int splatRes, Vector3 position, Vector3 size,
                                                      Vector3 mapSize, Vector3 mapOffset, Matrix4 localToWorld,
                                                      Matrix4 worldToLocal, Vector3 center, float radius,
                                                      float fade, int[] stampTopology, int stampTopologyRes,
                                                      int topologyMask)
        {
            CheckMap(topology, "topology", res, 1, "res");
            CheckMap(height, "height", heightRes, 1, "heightRes");
            CheckMap(splat, "splat", splatRes, SplatPlanes, "splatRes");
            CheckMap(stampTopology, "stampTopology", stampTopologyRes, 1, "stampTopologyRes");
            Imports.transfer_monument_topology(topology, res, height, heightRes, splat, splatRes, position, size,
                                               mapSize, mapOffset, localToWorld, worldToLocal, center, radius, fade,
                                               stampTopology, stampTopologyRes, topologyMask);
        }

        public static void transfer_mountain_height(short[] height, int res, byte[] stampHeight,
                                                    int stampHeightRes, Vector3 position, Vector3 size,
                                                    Vector3 mapSize, Vector3 mapOffset, Matrix4 localToWorld,
                                                    Matrix4 worldToLocal, Vector3 center, float fadeHeight)
        {
            CheckMap(height, "height", res, 1, "res");
            CheckMap(stampHeight, "stampHeight", stampHeightRes, StampBytes, "stampHeightRes");
            Imports.transfer_mountain_height(height, res, stampHeight, stampHeightRes, position, size, mapSize,
                                             mapOffset, localToWorld, worldToLocal, center, fadeHeight);
        }

        public static void transfer_mountain_splat(byte[] splat, int res, byte[] stampHeight, int stampHeightRes,
                                                   byte[] stampSplat0, int stampSplat0Res, Vector3 position,
                                                   Vector3 size, Vector3 mapSize, Vector3 mapOffset,
                                                   Matrix4 localToWorld, Matrix4 worldToLocal, Vector3 center,
                                                   float fadeHeight, byte[] stampSplat1, int stampSplat1Res,
                                                   uint channelMask)
        {
            CheckMap(splat, "splat", res, SplatPlanes, "res");
            CheckMap(stampHeight, "stampHeight", stampHeightRes, StampBytes, "stampHeightRes");
            CheckMap(stampSplat0, "stampSplat0", stampSplat0Res, StampBytes, "stampSplat0Res");
            CheckMap(stampSplat1, "stampSplat1", stampSplat1Res, StampBytes, "stampSplat1Res");
            Imports.transfer_mountain_splat(splat, res, stampHeight, stampHeightRes, stampSplat0, stampSplat0Res,
                                            position, size, mapSize, mapOffset, localToWorld, worldToLocal, center,
                                            fadeHeight, stampSplat1, stampSplat1Res, channelMask);
        }

        public static void transfer_mountain_biome(byte[] biome, int res, byte[] stampHeight, int stampHeightRes,
                                                   byte[] stampBiome, int stampBiomeRes, Vector3 position,
                                                   Vector3 size, Vector3 mapSize, Vector3 mapOffset,
                                                   Matrix4 localToWorld, Matrix4 worldToLocal, Vector3 center,
                                                   float fadeHeight, uint channelMask)
        {
            CheckMap(biome, "biome", res, BiomePlanes, "res");
            CheckMap(stampHeight, "stampHeight", stampHeightRes, StampBytes, "stampHeightRes");
            CheckMap(stampBiome, "stampBiome", stampBiomeRes, StampBytes, "stampBiomeRes");
            Imports.transfer_mountain_biome(biome, res, stampHeight, stampHeightRes, stampBiome, stampBiomeRes,
                                            position, size, mapSize, mapOffset, localToWorld, worldToLocal, center,
                                            fadeHeight, channelMask);
        }

        public static void transfer_mountain_topology(int[] topology, int res, short[] height, int heightRes,
                                                      byte[] splat, int splatRes, Vector3 position, Vector3 size,
                                                      Vector3 mapSize, Vector3 mapOffset, Matrix4 localToWorld,
                                                      Matrix4 worldToLocal, Vector3 center, float fadeHeight,
                                                      int[] stampTopology, int stampTopologyRes, int topologyMask)
        {
            CheckMap(topology, "topology", res, 1, "res");
            CheckMap(height, "height", heightRes, 1, "heightRes");
            CheckMap(splat, "splat", splatRes, SplatPlanes, "splatRes");
            CheckMap(stampTopology, "stampTopology", stampTopologyRes, 1, "stampTopologyRes");
            Imports.transfer_mountain_topology(topology, res, height, heightRes, splat, splatRes, position, size,
                                               mapSize, mapOffset, localToWorld, worldToLocal, center, fadeHeight,
                                               stampTopology, stampTopologyRes, topologyMask);
        }

        // ---- Textures -----------------------------------------------------------
        // Preset data to IntPtr.Zero: on failure nothing is written, so data
        // stays zero and the out ints must not be read. A non-zero data must be
        // given back with free_texture (Kiln.Texture does all of this).

        public static void load_texture_from_file(string path, ref IntPtr data, out int size, out int width,
                                                  out int height, out int channels, bool normalMap, bool dither,
                                                  bool highQuality)
        {
            CheckPath(path);
            Imports.load_texture_from_file(path, ref data, out size, out width, out height, out channels, normalMap,
                                           dither, highQuality);
        }

        // `data` must stay valid for `size` bytes: it cannot be checked.
        public static void save_texture_to_cache(string path, IntPtr data, int size, int width, int height,
                                                 int channels)
        {
            CheckPath(path);
            Imports.save_texture_to_cache(path, data, size, width, height, channels);
        }

        public static void save_texture_to_cache(string path, byte[] data, int size, int width, int height,
                                                 int channels)
        {
            CheckPath(path);
            if (data == null) throw new ArgumentNullException("data");
            if (size < 0 || size > data.Length)
                throw new ArgumentOutOfRangeException("size", size,
                                                      "size must be from 0 to the " + data.Length + " bytes of data");
            Imports.save_texture_to_cache(path, data, size, width, height, channels);
        }

        public static void load_texture_from_cache(string path, ref IntPtr data, out int size, out int width,
                                                   out int height, out int channels)
        {
            CheckPath(path);
            Imports.load_texture_from_cache(path, ref data, out size, out width, out height, out channels);
        }

        // ---- Water interaction rasterizer -----------------------------------------

        // Every one of the `rows` runs of `length` bytes, `stride` apart from
        // `offset`, must lie inside buffer (nothing is cleared when length or
        // rows is 0 or below).
        public static void Water_RasterClearTile(byte[] buffer, int offset, int stride, int length, int rows)
        {
            if (buffer == null) throw new ArgumentNullException("buffer");
            if (length > 0 && rows > 0)
            {
                long first = offset, last = offset + (long)(rows - 1) * stride;
                long room = buffer.LongLength - length;
                if (Math.Min(first, last) < 0 || Math.Max(first, last) > room)
                    throw new ArgumentException(string.Format(
                        "rows {0} to {1} of {2} bytes reach outside the {3} bytes of buffer", first, last, length,
                        buffer.LongLength), "buffer");
            }
            Imports.Water_RasterClearTile(buffer, offset, stride, length, rows);
        }
    }
}
