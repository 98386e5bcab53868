// Native's checked calls refuse, before the library is reached, every array
// too short for its resolution, every null array and every path with a NUL;
// Texture.SaveToCache fails loudly when the file is not written whole.
using System;
using System.IO;
using System.Linq;
using System.Text;

namespace Kiln.Tests
{
    static partial class Program
    {
        struct ArgumentCase
        {
            public string Name;
            public Type Refusal;  // the exact exception; null: the call goes through
            public Action Call;
        }

        static ArgumentCase Refused<E>(string name, Action call) where E : Exception
        {
            return new ArgumentCase { Name = name, Refusal = typeof(E), Call = call };
        }

        static ArgumentCase Passes(string name, Action call)
        {
            return new ArgumentCase { Name = name, Call = call };
        }

        static void NativeRefusesBadArguments()
        {
            const int R = 8, S = 5;  // map and stamp resolutions
            Vector3 p = Position, s = Size, zero = new Vector3(), c = new Vector3();
            Matrix4 id = Matrix4.Identity;
            var height = new short[R * R];
            var biome = new byte[4 * R * R];
            var splat = new byte[8 * R * R];
            var topology = new int[R * R];
            var stamp = new byte[4 * S * S];
            var stampTopology = new int[S * S];
            string victim = Work("victim.cache");
            File.WriteAllText(victim, "kept");

            var cases = new[]
            {
                Refused<ArgumentException>("16 heights for res 64",
                    () => Native.generate_height(new short[16], 64, 1, p, s, 30, 120)),
                Refused<ArgumentException>("res near int.MaxValue cannot overflow the size check",
                    () => Native.generate_height(new short[16], int.MaxValue, 1, p, s, 30, 120)),
                Refused<ArgumentNullException>("null height map", () => Native.generate_height(null, R, 1, p, s, 30, 120)),
                Passes("res 0 writes nothing", () => Native.generate_height(new short[0], 0, 1, p, s, 30, 120)),
                Refused<ArgumentException>("biome one byte short",
                    () => Native.generate_biome(new byte[4 * R * R - 1], R, 1, p, s, height, R, 30, 120)),
                Refused<ArgumentOutOfRangeException>("input resolution 0",
                    () => Native.generate_biome(biome, R, 1, p, s, height, 0, 30, 120)),
                Refused<ArgumentException>("input map shorter than its resolution",
                    () => Native.generate_topology(topology, R, 1, p, s, height, R, biome, 2 * R, 30, 120)),
                Refused<ArgumentException>("splat input topology short",
                    () => Native.generate_splat(splat, R, 1, p, s, height, R, biome, R, new int[R], R)),
                Refused<ArgumentNullException>("null sampled height", () => Native.get_height(null, R, 0.5f, 0.5f)),
                Refused<ArgumentOutOfRangeException>("sampling res 0", () => Native.get_height(height, 0, 0.5f, 0.5f)),
                Refused<ArgumentException>("normal of a short map",
                    () => Native.get_normal(new short[3], 2, s, 1, 1)),
                Refused<ArgumentException>("height stamp one texel short",
                    () => Native.transfer_mountain_height(height, R, new byte[4 * S * S - 4], S, p, s, s, zero, id, id,
                                                          c, 10)),
                Passes("no blend stamp", () => Native.transfer_monument_height(height, R, stamp, S, null, 0, p, s, s,
                                                                               zero, id, id, c, 10, 1)),
                Refused<ArgumentException>("short blend stamp",
                    () => Native.transfer_monument_height(height, R, stamp, S, new byte[4], S, p, s, s, zero, id, id, c,
                                                          10, 1)),
                Refused<ArgumentNullException>("null second splat stamp",
                    () => Native.transfer_monument_splat(splat, R, height, R, topology, R, p, s, s, zero, id, id, c,
                                                         10, 1, stamp, S, null, S, 0xFF)),
                Refused<ArgumentException>("short topology stamp",
                    () => Native.transfer_mountain_topology(topology, R, height, R, splat, R, p, s, s, zero, id, id, c,
                                                            10, new int[S], S, -1)),
                Refused<ArgumentException>("short transfer target",
                    () => Native.transfer_mountain_biome(new byte[R * R], R, stamp, S, stamp, S, p, s, s, zero, id,
                                                         id, c, 10, 0xF)),
                Passes("exact sizes", () => Native.transfer_monument_topology(topology, R, height, R, splat, R, p, s,
                                                                              s, zero, id, id, c, 10, 1,
                                                                              stampTopology, S, -1)),
                Refused<ArgumentException>("clearing past the end",
                    () => Native.Water_RasterClearTile(new byte[64], 0, 16, 16, 5)),
                Refused<ArgumentException>("clearing before the start",
                    () => Native.Water_RasterClearTile(new byte[64], 48, -16, 16, 5)),
                Passes("clearing every row", () => Native.Water_RasterClearTile(new byte[64], 48, -16, 16, 4)),
                Refused<ArgumentNullException>("null tile buffer",
                    () => Native.Water_RasterClearTile(null, 0, 0, 0, 0)),
                Refused<ArgumentException>("a NUL cutting a cache path",
                    () => Native.save_texture_to_cache(victim + "\0.tmp", new byte[4], 4, 1, 1, 4)),
                Refused<ArgumentNullException>("null cache data",
                    () => Native.save_texture_to_cache(Work("null.cache"), (byte[])null, 0, 1, 1, 4)),
                Refused<ArgumentOutOfRangeException>("size past the data",
                    () => Native.save_texture_to_cache(Work("short.cache"), new byte[4], 5, 1, 1, 4)),
                Refused<ArgumentException>("a NUL in an image path", () => {
                    IntPtr data = IntPtr.Zero;
                    int size, width, h, channels;
                    Native.load_texture_from_file(victim + "\0.png", ref data, out size, out width, out h,
                                                  out channels, false, false, false);
                }),
            };
            foreach (ArgumentCase k in cases)
            {
                Type thrown = null;
                try
                {
                    lock (World.TerrainLock) k.Call();
                }
                catch (Exception e)
                {
                    thrown = e.GetType();
                }
                Check.Equal(k.Refusal == null ? "nothing" : k.Refusal.Name, thrown == null ? "nothing" : thrown.Name,
                            k.Name);
            }
            Check.Equal("kept", File.ReadAllText(victim), "the file a NUL would have named");
        }

        static void SaveToCacheFailsUnlessWritten()
        {
            string image = Work("save.png");
            WritePng(image, 8, 8, 4, (x, y, ch) => (byte)(x * 32 + ch));
            using (Texture t = Texture.FromFile(image))
            {
                Check.Throws<IOException>(() => t.SaveToCache(Work("no/such/folder/t.cache")), "a missing folder");
                Check.Throws<IOException>(() => t.SaveToCache(Work("")), "a folder as the file");
                Check.Throws<ArgumentException>(() => t.SaveToCache(Work("t.cache\0.tmp")), "a NUL in the path");
                Check.True(!File.Exists(Work("t.cache")), "nothing written for the cut path");
                t.SaveToCache(Work("t.cache"));
                t.SaveToCache(Work("t.cache"));  // over an identical file
            }
        }
    }
}
