// Kiln.World against write_world_maps, its layout and its lock, and the
// transfers on that world against binding_reference.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Threading;

namespace Kiln.Tests
{
    static partial class Program
    {
        static void WorldMatchesCxx()
        {
            World w = SharedWorld();
            string dir = Work("world");
            Directory.CreateDirectory(dir);
            Run(options["world-maps"], new[] { dir }.Concat(WorldArguments()).ToArray());
            Check.SameBytes(File.ReadAllBytes(Path.Combine(dir, "height.raw")), BytesOf(w.Height), "height map");
            Check.SameBytes(File.ReadAllBytes(Path.Combine(dir, "biome.raw")), w.Biome, "biome map");
            Check.SameBytes(File.ReadAllBytes(Path.Combine(dir, "topology.raw")), BytesOf(w.Topology),
                            "topology map");
            Check.SameBytes(File.ReadAllBytes(Path.Combine(dir, "splat.raw")), w.Splat, "splat map");
            // A world of all-zero maps would match a broken reference too.
            Check.True(w.Height.Distinct().Count() > 100, "the height map varies");
            Check.True(w.Topology.Any(t => (t & Native.TOPOLOGY_OCEAN) != 0) &&
                       w.Topology.Any(t => (t & Native.TOPOLOGY_MAINLAND) != 0),
                       "the world has ocean and mainland");
        }

        static void WorldLayout()
        {
            World w = SharedWorld();
            Check.Equal(Res, w.Res, "resolution");
            Check.Equal(Res * Res, w.Height.Length, "height elements");
            Check.Equal(World.BiomePlanes * Res * Res, w.Biome.Length, "biome elements");
            Check.Equal(World.SplatPlanes * Res * Res, w.Splat.Length, "splat elements");
            Check.Equal(Res * Res, w.Topology.Length, "topology elements");
            const int x = 201, z = 37;
            Check.Equal(z * Res + x, w.Index(x, z), "index of (x, z)");
            for (int k = 0; k < World.SplatPlanes; ++k)
            {
                ArraySegment<byte> plane = w.SplatPlane(k);
                Check.Equal(k * Res * Res, plane.Offset, "splat plane " + k + " offset");
                Check.Equal(w.Splat[k * Res * Res + z * Res + x], w.SplatAt(x, z, k), "splat at (x, z) plane " + k);
            }
            for (int k = 0; k < World.BiomePlanes; ++k)
                Check.Equal(w.Biome[k * Res * Res + z * Res + x], w.BiomeAt(x, z, k), "biome at (x, z) plane " + k);
            // The library's own reading of a height element, at the two corners
            // where get_height lands exactly on a texel.
            Check.Equal(Native.get_height(w.Height, Res, 0f, 0f), w.NormalisedHeight(0, 0), "height at (0, 0)");
            Check.Equal(Native.get_height(w.Height, Res, 1f, 1f), w.NormalisedHeight(Res - 1, Res - 1),
                        "height at the last texel");
            Check.Throws<ArgumentOutOfRangeException>(() => w.Index(Res, 0), "x beyond the map");
            Check.Throws<ArgumentOutOfRangeException>(() => w.Index(0, -1), "z before the map");
            Check.Throws<ArgumentOutOfRangeException>(() => w.SplatPlane(World.SplatPlanes), "splat plane 8");
            Check.Throws<ArgumentOutOfRangeException>(() => w.BiomeAt(0, 0, -1), "biome plane -1");
        }

        static void ConcurrentWorlds()
        {
            // Different sizes and seeds, so one world's masks in the other's
            // topology and splat maps would show.
            var first = new Func<World>(() => new World(11u, 128, Size.x, 10f, 70f));
            var second = new Func<World>(() => new World(977u, 128, 6000f, 45f, 200f, new Vector3(0f, -300f, 0f),
                                                         800f));
            World a = first(), b = second();
            for (int round = 0; round < 4; ++round)
            {
                World ca = null, cb = null;
                var ta = new Thread(() => ca = first());
                var tb = new Thread(() => cb = second());
                ta.Start();
                tb.Start();
                ta.Join();
                tb.Join();
                foreach (var pair in new[] { Tuple.Create(a, ca, "first"), Tuple.Create(b, cb, "second") })
                {
                    Check.SameBytes(BytesOf(pair.Item1.Topology), BytesOf(pair.Item2.Topology),
                                    pair.Item3 + " world topology, round " + round);
                    Check.SameBytes(pair.Item1.Splat, pair.Item2.Splat,
                                    pair.Item3 + " world splat, round " + round);
                }
            }
        }

        // ---- transfers ---------------------------------------------------------------

        // One monument and one mountain placement on the shared world, rotated
        // 30 degrees about a vertical axis through the object's centre.
        class TransferScenario
        {
            public const int StampRes = 33;
            public uint ChannelMask = 0xB7u;
            public int TopologyMask = Native.TOPOLOGY_FOREST | Native.TOPOLOGY_FIELD | Native.TOPOLOGY_BIT25;
            public Vector3 MapSize = new Vector3(1400f, 500f, 1400f);
            public Vector3 MapOffset = new Vector3(700f, 0f, 700f);
            public Vector3 Center = new Vector3(300f, 20f, -200f);
            public float Radius = 600f, Fade = 150f, FadeHeight = 0.3f;
            public Matrix4 LocalToWorld, WorldToLocal;
            public byte[] Height, Blend, Splat0, Splat1, Biome, Alpha;
            public int[] Topology;

            public TransferScenario()
            {
                double r = 30.0 * Math.PI / 180.0;
                float c = (float)Math.Cos(r), s = (float)Math.Sin(r), cx = Center.x, cz = Center.z;
                LocalToWorld = Matrix4.Identity;
                LocalToWorld.m00 = c; LocalToWorld.m02 = s; LocalToWorld.m20 = -s; LocalToWorld.m22 = c;
                LocalToWorld.m03 = cx - (c * cx + s * cz); LocalToWorld.m23 = cz - (-s * cx + c * cz);
                WorldToLocal = Matrix4.Identity;
                WorldToLocal.m00 = c; WorldToLocal.m02 = -s; WorldToLocal.m20 = s; WorldToLocal.m22 = c;
                WorldToLocal.m03 = cx - (c * cx - s * cz); WorldToLocal.m23 = cz - (s * cx + c * cz);

                int n = StampRes * StampRes;
                Height = new byte[4 * n];
                for (int j = 0; j < StampRes; ++j)
                    for (int i = 0; i < StampRes; ++i)
                    {
                        // A dome, with junk in the bytes that are never read.
                        int d = (i - 16) * (i - 16) + (j - 16) * (j - 16);
                        ushort h = (ushort)Math.Max(2000, 30000 - 100 * d);
                        int e = 4 * (j * StampRes + i);
                        Height[e] = (byte)h;
                        Height[e + 1] = 0xA5;
                        Height[e + 2] = (byte)(h >> 8);
                        Height[e + 3] = 0x5A;
                    }
                Blend = Pattern(n, 1);
                Splat0 = Pattern(n, 2);
                Splat1 = Pattern(n, 3);
                Biome = Pattern(n, 4);
                Alpha = Pattern(n, 5);
                Topology = new int[n];
                for (int k = 0; k < n; ++k) Topology[k] = (int)(((uint)k * 2654435761u) >> 4);
            }

            static byte[] Pattern(int texels, int seed)
            {
                var bytes = new byte[4 * texels];
                for (int k = 0; k < bytes.Length; ++k) bytes[k] = (byte)((k * 37 + (k >> 2) * 91 + seed) * 17);
                return bytes;
            }

            public void Write(string dir, World w, byte[] alpha)
            {
                using (var file = new BinaryWriter(File.Create(Path.Combine(dir, "placement.raw"))))
                {
                    file.Write(w.Res);
                    file.Write(StampRes);
                    file.Write(ChannelMask);
                    file.Write(TopologyMask);
                    foreach (Vector3 v in new[] { w.Position, w.Extent, MapSize, MapOffset }) WriteVector(file, v);
                    file.Write(StructBytes(LocalToWorld));
                    file.Write(StructBytes(WorldToLocal));
                    WriteVector(file, Center);
                    file.Write(Radius);
                    file.Write(Fade);
                    file.Write(FadeHeight);
                }
                var files = new Dictionary<string, Array>
                {
                    { "world_height", w.Height }, { "world_biome", w.Biome }, { "world_topology", w.Topology },
                    { "world_splat", w.Splat }, { "world_alpha", alpha }, { "stamp_height", Height },
                    { "stamp_blend", Blend }, { "stamp_splat0", Splat0 }, { "stamp_splat1", Splat1 },
                    { "stamp_biome", Biome }, { "stamp_alpha", Alpha }, { "stamp_topology", Topology },
                };
                foreach (var f in files) File.WriteAllBytes(Path.Combine(dir, f.Key + ".raw"), BytesOf(f.Value));
            }

            static void WriteVector(BinaryWriter file, Vector3 v)
            {
                file.Write(v.x);
                file.Write(v.y);
                file.Write(v.z);
            }

            // The order of binding_reference's transfers command.
            public void Apply(World w, short[] height, byte[] biome, int[] topology, byte[] splat, byte[] alpha)
            {
                int r = w.Res, sr = StampRes;
                Vector3 p = w.Position, s = w.Extent;
                Native.transfer_monument_height(height, r, Height, sr, null, 0, p, s, MapSize, MapOffset,
                                                LocalToWorld, WorldToLocal, Center, Radius, Fade);
                Native.transfer_monument_height(height, r, Height, sr, Blend, sr, p, s, MapSize, MapOffset,
                                                LocalToWorld, WorldToLocal, Center, Radius, Fade);
                Native.transfer_monument_splat(splat, r, height, r, topology, r, p, s, MapSize, MapOffset,
                                               LocalToWorld, WorldToLocal, Center, Radius, Fade, Splat0, sr,
                                               Splat1, sr, ChannelMask);
                Native.transfer_monument_biome(biome, r, Biome, sr, ChannelMask, p, s, MapSize, MapOffset,
                                               LocalToWorld, WorldToLocal, Center, Radius, Fade);
                Native.transfer_monument_alpha(alpha, r, Alpha, sr, p, s, MapSize, MapOffset, LocalToWorld,
                                               WorldToLocal, Center, Radius, Fade);
                Native.transfer_monument_topology(topology, r, height, r, splat, r, p, s, MapSize, MapOffset,
                                                  LocalToWorld, WorldToLocal, Center, Radius, Fade, Topology, sr,
                                                  TopologyMask);
                Native.transfer_mountain_height(height, r, Height, sr, p, s, MapSize, MapOffset, LocalToWorld,
                                                WorldToLocal, Center, FadeHeight);
                Native.transfer_mountain_splat(splat, r, Height, sr, Splat0, sr, p, s, MapSize, MapOffset,
                                               LocalToWorld, WorldToLocal, Center, FadeHeight, Splat1, sr,
                                               ChannelMask);
                Native.transfer_mountain_biome(biome, r, Height, sr, Biome, sr, p, s, MapSize, MapOffset,
                                               LocalToWorld, WorldToLocal, Center, FadeHeight, ChannelMask);
                Native.transfer_mountain_topology(topology, r, height, r, splat, r, p, s, MapSize, MapOffset,
                                                  LocalToWorld, WorldToLocal, Center, FadeHeight, Topology, sr,
                                                  TopologyMask);
            }
        }

        static void TransfersMatchCxx()
        {
            World w = SharedWorld();
            var scenario = new TransferScenario();
            var alpha = new byte[w.Res * w.Res];
            for (int k = 0; k < alpha.Length; ++k) alpha[k] = (byte)(k * 7 >> 3);
            string dir = Work("transfers");
            Directory.CreateDirectory(dir);
            scenario.Write(dir, w, alpha);

            var height = (short[])w.Height.Clone();
            var biome = (byte[])w.Biome.Clone();
            var topology = (int[])w.Topology.Clone();
            var splat = (byte[])w.Splat.Clone();
            var outAlpha = (byte[])alpha.Clone();
            scenario.Apply(w, height, biome, topology, splat, outAlpha);
            Run(options["reference"], "transfers", dir);

            var maps = new[]
            {
                Tuple.Create("height", BytesOf(w.Height), BytesOf(height)),
                Tuple.Create("biome", w.Biome, biome),
                Tuple.Create("topology", BytesOf(w.Topology), BytesOf(topology)),
                Tuple.Create("splat", w.Splat, splat),
                Tuple.Create("alpha", alpha, outAlpha),
            };
            foreach (var map in maps)
            {
                Check.SameBytes(File.ReadAllBytes(Path.Combine(dir, "out_" + map.Item1 + ".raw")), map.Item3,
                                map.Item1 + " map after the transfers");
                Check.True(!map.Item2.SequenceEqual(map.Item3), "the transfers changed the " + map.Item1 + " map");
            }
        }
    }
}
