using System;

namespace Kiln
{
    // One generated world: the height, biome, topology and splat maps, built in
    // the host order (each generator reads the maps made before it), all at
    // resolution Res and laid out as the library lays them out: element (x, z)
    // of plane k is k * Res * Res + z * Res + x.
    public sealed class World
    {
        public const int BiomePlanes = Native.KILN_BIOME_PLANES;  // arid, temperate, tundra, arctic
        public const int SplatPlanes = Native.KILN_SPLAT_PLANES;

        // Taken around every world build. init_terrain_utils (which
        // generate_height calls) stores the terrain masks' offsets process-wide,
        // and the topology and splat generators read them back, so two worlds
        // built at once would mix their masks. Hold it too when calling
        // init_terrain_utils, the masks or the generators through Native.
        public static readonly object TerrainLock = new object();

        public uint Seed { get; private set; }
        public Vector3 Position { get; private set; }
        public Vector3 Size { get; private set; }
        public int Res { get; private set; }
        public float BandAngle { get; private set; }
        public float ClimateAngle { get; private set; }

        // Res * Res heights; value / 32766 is the normalised height, 0.5 the
        // water line.
        public short[] Height { get; private set; }
        // BiomePlanes * Res * Res climate weights, 255 = 1.0.
        public byte[] Biome { get; private set; }
        // Res * Res masks of Native.TOPOLOGY_ bits.
        public int[] Topology { get; private set; }
        // SplatPlanes * Res * Res ground-cover weights.
        public byte[] Splat { get; private set; }

        public World(uint seed, Vector3 position, Vector3 size, int res, float bandAngle, float climateAngle)
        {
            if (res < 1)
                throw new ArgumentOutOfRangeException("res", res, "a world needs a resolution of at least 1");
            long texels = (long)res * res;
            if (SplatPlanes * texels > int.MaxValue)
                throw new ArgumentOutOfRangeException("res", res, "the splat map would not fit in one array");
            Seed = seed;
            Position = position;
            Size = size;
            Res = res;
            BandAngle = bandAngle;
            ClimateAngle = climateAngle;

            Height = new short[texels];
            Biome = new byte[BiomePlanes * texels];
            Topology = new int[texels];
            Splat = new byte[SplatPlanes * texels];
            lock (TerrainLock)
            {
                Native.generate_height(Height, res, seed, position, size, bandAngle, climateAngle);
                Native.generate_biome(Biome, res, seed, position, size, Height, res, bandAngle, climateAngle);
                Native.generate_topology(Topology, res, seed, position, size, Height, res, Biome, res, bandAngle,
                                         climateAngle);
                Native.generate_splat(Splat, res, seed, position, size, Height, res, Biome, res, Topology, res);
            }
        }

        // Index of (x, z) within one plane.
        public int Index(int x, int z)
        {
            if ((uint)x >= (uint)Res || (uint)z >= (uint)Res)
                throw new ArgumentOutOfRangeException(x < 0 || x >= Res ? "x" : "z");
            return z * Res + x;
        }

        // Normalised height at texel (x, z): the element times the float
        // nearest 1/32766, as the library reads it.
        public float NormalisedHeight(int x, int z)
        {
            return Height[Index(x, z)] * Native.KILN_HEIGHT_SCALE;
        }

        // One plane of the biome or splat map, as a view into the array.
        public ArraySegment<byte> BiomePlane(int plane)
        {
            return PlaneOf(Biome, BiomePlanes, plane);
        }

        public ArraySegment<byte> SplatPlane(int plane)
        {
            return PlaneOf(Splat, SplatPlanes, plane);
        }

        public byte BiomeAt(int x, int z, int plane)
        {
            return Biome[PlaneStart(BiomePlanes, plane) + Index(x, z)];
        }

        public byte SplatAt(int x, int z, int plane)
        {
            return Splat[PlaneStart(SplatPlanes, plane) + Index(x, z)];
        }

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
