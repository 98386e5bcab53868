using System;

namespace Kiln
{
    /// <summary>
    /// One generated world: the height, biome, topology and splat maps, built in the host order (each
    /// generator reads the maps made before it), all at resolution <see cref="Res"/> and laid out as the
    /// library lays them out: element (x, z) of plane k is k * Res * Res + z * Res + x.
    /// </summary>
    /// <remarks>
    /// The parameters are kiln-world's, with its names, defaults, ranges and order (see
    /// <see cref="WorldParameters"/>); every one is checked before any library call.
    /// </remarks>
    public sealed class World
    {
        /// <summary>Planes of the biome map: arid, temperate, tundra, arctic.</summary>
        public const int BiomePlanes = Native.KILN_BIOME_PLANES;
        /// <summary>Planes of the splat map.</summary>
        public const int SplatPlanes = Native.KILN_SPLAT_PLANES;

        /// <summary>
        /// Taken around every world build. init_terrain_utils (which generate_height calls) stores the
        /// terrain masks' offsets process-wide, and the topology and splat generators read them back, so two
        /// worlds built at once would mix their masks. Hold it too when calling init_terrain_utils, the masks
        /// or the generators through <see cref="Native"/>.
        /// </summary>
        public static readonly object TerrainLock = new object();

        /// <summary>The seed, 0 to 4294967295.</summary>
        public uint Seed { get; private set; }
        /// <summary>Texels along each side of every map.</summary>
        public int Res { get; private set; }
        /// <summary>Width and depth of the world in metres.</summary>
        public float Size { get; private set; }
        /// <summary>Direction of the height bands in degrees.</summary>
        public float BandAngle { get; private set; }
        /// <summary>Direction of the climate zones in degrees.</summary>
        public float ClimateAngle { get; private set; }
        /// <summary>The world's low corner in metres, as the generators' <c>position</c>.</summary>
        public Vector3 Position { get; private set; }
        /// <summary>Metres from normalised height 0 to 1.</summary>
        public float HeightSpan { get; private set; }

        /// <summary>(Size, HeightSpan, Size): the world's extent in metres, as the generators'
        /// <c>size</c>.</summary>
        public Vector3 Extent
        {
            get { return new Vector3(Size, HeightSpan, Size); }
        }

        /// <summary>Res * Res heights; value / 32766 is the normalised height, 0.5 the water line.</summary>
        public short[] Height { get; private set; }
        /// <summary>BiomePlanes * Res * Res climate weights, 255 = 1.0.</summary>
        public byte[] Biome { get; private set; }
        /// <summary>Res * Res masks of Native.TOPOLOGY_ bits.</summary>
        public int[] Topology { get; private set; }
        /// <summary>SplatPlanes * Res * Res ground-cover weights, 255 = 1.0.</summary>
        public byte[] Splat { get; private set; }

        /// <summary>Builds a world's four maps.</summary>
        /// <param name="seed">0 to 4294967295.</param>
        /// <param name="res">Texels along each side, 1 to the largest whose maps (res * res * 18 bytes) fit
        /// in the machine's memory, and at most <see cref="WorldParameters.MaxArrayRes"/>.</param>
        /// <param name="size">Width and depth in metres, 1 to 1000000.</param>
        /// <param name="bandAngle">Direction of the height bands, degrees, -360 to 360.</param>
        /// <param name="climateAngle">Direction of the climate zones, degrees, -360 to 360.</param>
        /// <param name="position">The low corner in metres, finite; by default centred on the origin with the
        /// water line at 0 m: (-size / 2, -heightSpan / 2, -size / 2).</param>
        /// <param name="heightSpan">Metres from normalised height 0 to 1, 1 to 1000000.</param>
        /// <exception cref="ArgumentOutOfRangeException">A parameter is out of its range (the message
        /// names it, the accepted range and, for res, the bytes needed).</exception>
        /// <exception cref="ArgumentException">The position is not finite.</exception>
        public World(uint seed = WorldParameters.DefaultSeed, int res = WorldParameters.DefaultRes,
                     float size = WorldParameters.DefaultSize, float bandAngle = WorldParameters.DefaultBandAngle,
                     float climateAngle = WorldParameters.DefaultClimateAngle, Vector3? position = null,
                     float heightSpan = WorldParameters.DefaultHeightSpan)
        {
            WorldParameters.CheckRes(res);
            WorldParameters.CheckSize("size", size);
            WorldParameters.CheckAngle("bandAngle", bandAngle);
            WorldParameters.CheckAngle("climateAngle", climateAngle);
            WorldParameters.CheckSize("heightSpan", heightSpan);
            Vector3 corner = WorldParameters.CheckPosition(
                "position", position ?? new Vector3(-0.5f * size, -0.5f * heightSpan, -0.5f * size));
            Seed = seed;
            Res = res;
            Size = size;
            BandAngle = bandAngle;
            ClimateAngle = climateAngle;
            Position = corner;
            HeightSpan = heightSpan;

            int texels = res * res;  // at most MaxArrayRes squared
            Height = new short[texels];
            Biome = new byte[BiomePlanes * texels];
            Topology = new int[texels];
            Splat = new byte[SplatPlanes * texels];
            Vector3 extent = Extent;
            lock (TerrainLock)
            {
                Native.generate_height(Height, res, seed, corner, extent, bandAngle, climateAngle);
                Native.generate_biome(Biome, res, seed, corner, extent, Height, res, bandAngle, climateAngle);
                Native.generate_topology(Topology, res, seed, corner, extent, Height, res, Biome, res, bandAngle,
                                         climateAngle);
                Native.generate_splat(Splat, res, seed, corner, extent, Height, res, Biome, res, Topology, res);
            }
        }

        /// <summary>Index of texel (x, z) within one plane.</summary>
        /// <exception cref="ArgumentOutOfRangeException">x or z is outside 0 .. Res - 1.</exception>
        public int Index(int x, int z)
        {
            if ((uint)x >= (uint)Res || (uint)z >= (uint)Res)
                throw new ArgumentOutOfRangeException(x < 0 || x >= Res ? "x" : "z");
            return z * Res + x;
        }

        /// <summary>Normalised height at texel (x, z), 0..1 with the water line at 0.5: the element times
        /// the float nearest 1/32766, as the library reads it.</summary>
        public float NormalisedHeight(int x, int z)
        {
            return Height[Index(x, z)] * Native.KILN_HEIGHT_SCALE;
        }

        /// <summary>One plane of the biome map (0 arid .. 3 arctic), as a view into the array.</summary>
        public ArraySegment<byte> BiomePlane(int plane)
        {
            return PlaneOf(Biome, BiomePlanes, plane);
        }

        /// <summary>One plane of the splat map (0 .. 7), as a view into the array.</summary>
        public ArraySegment<byte> SplatPlane(int plane)
        {
            return PlaneOf(Splat, SplatPlanes, plane);
        }

        /// <summary>Biome weight of one plane at texel (x, z), 255 = 1.0.</summary>
        public byte BiomeAt(int x, int z, int plane)
        {
            return Biome[PlaneStart(BiomePlanes, plane) + Index(x, z)];
        }

        /// <summary>Splat weight of one plane at texel (x, z), 255 = 1.0.</summary>
        public byte SplatAt(int x, int z, int plane)
        {
            return Splat[PlaneStart(SplatPlanes, plane) + Index(x, z)];
        }

        /// <summary>True when the topology cell (x, z) has any of the Native.TOPOLOGY_ bits given.</summary>
        public bool HasTopology(int x, int z, int bits)
        {
            return (Topology[Index(x, z)] & bits) != 0;
        }

        private int PlaneStart(int planes, int plane)
        {
            if ((uint)plane >= (uint)planes) throw new ArgumentOutOfRangeException("plane", plane, "no such plane");
            return plane * Res * Res;
        }

        private ArraySegment<byte> PlaneOf(byte[] map, int planes, int plane)
        {
            return new ArraySegment<byte>(map, PlaneStart(planes, plane), Res * Res);
        }
    }
}
