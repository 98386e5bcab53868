// Drives libKilnNative through the C# binding under a real managed runtime
// and checks every result against the C++ side: the library's symbol table,
// the public header, and binding_reference / write_world_maps, which make the
// same calls from C++.
//
// usage: mono BindingTests.exe --library PATH --nm PATH --header PATH
//            --world-maps EXE --reference EXE --work DIR --mono EXE --decoy PATH
//        mono BindingTests.exe --print-loaded-library   (the loading tests' child)
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.InteropServices;

namespace Kiln.Tests
{
    class CheckFailed : Exception
    {
        public CheckFailed(string message) : base(message) {}
    }

    static class Check
    {
        public static void True(bool condition, string what)
        {
            if (!condition) throw new CheckFailed(what);
        }

        public static void Equal<T>(T expected, T actual, string what)
        {
            if (!EqualityComparer<T>.Default.Equals(expected, actual))
                throw new CheckFailed(what + ": expected " + expected + ", got " + actual);
        }

        // Byte-identical, naming the first difference.
        public static void SameBytes(byte[] expected, byte[] actual, string what)
        {
            if (expected.Length != actual.Length)
                throw new CheckFailed(what + ": " + actual.Length + " bytes, expected " + expected.Length);
            for (int k = 0; k < expected.Length; ++k)
                if (expected[k] != actual[k])
                    throw new CheckFailed(string.Format("{0}: byte {1} is {2}, expected {3}", what, k, actual[k],
                                                        expected[k]));
        }

        public static void Throws<E>(Action action, string what) where E : Exception
        {
            try
            {
                action();
            }
            catch (E)
            {
                return;
            }
            throw new CheckFailed(what + ": no " + typeof(E).Name);
        }
    }

    static partial class Program
    {
        static Dictionary<string, string> options = new Dictionary<string, string>();

        // The world the map, call and transfer tests share: wide enough (5000)
        // for the plains mask to be non-zero, water line at world height 0.
        const uint Seed = 20240917u;
        const int Res = 256;
        static readonly Vector3 Position = new Vector3(-2500f, -500f, -2500f);
        static readonly Vector3 Size = new Vector3(5000f, 1000f, 5000f);
        const float BandAngle = 30f, ClimateAngle = 120f;
        static World world;

        static string[] WorldArguments()
        {
            var numbers = new[] { Position.x, Position.y, Position.z, Size.x, Size.y, Size.z, BandAngle,
                                  ClimateAngle };
            return new[] { Seed.ToString(CultureInfo.InvariantCulture), Res.ToString(CultureInfo.InvariantCulture) }
                .Concat(numbers.Select(v => v.ToString("R", CultureInfo.InvariantCulture))).ToArray();
        }

        static int Main(string[] args)
        {
            if (args.Length == 1 && args[0] == PrintLoadedLibrary) return PrintLoaded();
            for (int k = 0; k + 1 < args.Length; k += 2) options[args[k].TrimStart('-')] = args[k + 1];
            foreach (string name in new[] { "library", "nm", "header", "world-maps", "reference", "work", "mono",
                                           "decoy" })
                if (!options.ContainsKey(name))
                {
                    Console.Error.WriteLine("missing --" + name);
                    return 2;
                }
            if (Directory.Exists(options["work"])) Directory.Delete(options["work"], true);
            Directory.CreateDirectory(options["work"]);

            var tests = new List<KeyValuePair<string, Action>>
            {
                Test("the library loaded is the one built, past decoys", LoadsTheLibraryItWasBuiltAgainst),
                Test("a missing library is explained", ExplainsAMissingLibrary),
                Test("frame queries answer as the header says", FrameQueries),
                Test("declared entry points are exactly the library's", EntryPointsMatchSymbolTable),
                Test("declarations match the header's types and names", DeclarationsMatchHeader),
                Test("structs have the header's field order", StructsMatchHeader),
                Test("topology constants match the header", TopologyConstantsMatchHeader),
                Test("layout constants match the header", LayoutConstantsMatchHeader),
                Test("noise and terrain utilities give the C++ bits", CallsMatchCxx),
                Test("a world matches the C++ world map by map", WorldMatchesCxx),
                Test("world accessors address the plane layout", WorldLayout),
                Test("world parameters take the tool's names, order and defaults", WorldParametersAsTheTool),
                Test("bad world arguments are refused with the tool's wording", BadWorldArguments),
                Test("noise over arrays gives the per-point bits on hard inputs and a grid", NoiseArraysMatchPoints),
                Test("noise arrays are checked before the call", BadNoiseArguments),
                Test("worlds built on two threads at once stay correct", ConcurrentWorlds),
                Test("transfers on the world give the C++ maps", TransfersMatchCxx),
                Test("textures load, cache and free", TextureRoundTrip),
                Test("water interaction gives the C++ target", WaterMatchesCxx),
                Test("bad arrays and paths are refused before the library", NativeRefusesBadArguments),
                Test("SaveToCache fails unless the file is written whole", SaveToCacheFailsUnlessWritten),
            };
            int failed = 0;
            foreach (var test in tests)
            {
                try
                {
                    test.Value();
                    Console.WriteLine("[  OK  ] " + test.Key);
                }
                catch (Exception e)
                {
                    ++failed;
                    Console.WriteLine("[ FAIL ] " + test.Key + ": " +
                                      (e is CheckFailed ? e.Message : e.ToString()));
                }
            }
            Console.WriteLine(failed == 0 ? "all passed" : failed + " failed");
            return failed == 0 ? 0 : 1;
        }

        static KeyValuePair<string, Action> Test(string name, Action body)
        {
            return new KeyValuePair<string, Action>(name, body);
        }

        // ---- helpers ---------------------------------------------------------

        static string Run(string program, params string[] args)
        {
            var start = new ProcessStartInfo(program, string.Join(" ", args.Select(Quote)))
            {
                UseShellExecute = false,
                RedirectStandardOutput = true,
            };
            using (var process = Process.Start(start))
            {
                string output = process.StandardOutput.ReadToEnd();
                process.WaitForExit();
                if (process.ExitCode != 0)
                    throw new CheckFailed(Path.GetFileName(program) + " " + args.FirstOrDefault() +
                                          " exited with " + process.ExitCode);
                return output;
            }
        }

        static string Quote(string arg)
        {
            return "\"" + arg.Replace("\\", "\\\\").Replace("\"", "\\\"") + "\"";
        }

        static string Work(string name)
        {
            return Path.Combine(options["work"], name);
        }

        static World SharedWorld()
        {
            // The default placement: centred, heights from -500 m to +500 m.
            if (world == null) world = new World(Seed, Res, Size.x, BandAngle, ClimateAngle);
            return world;
        }

        static byte[] BytesOf(Array array)
        {
            var bytes = new byte[Buffer.ByteLength(array)];
            Buffer.BlockCopy(array, 0, bytes, 0, bytes.Length);
            return bytes;
        }

        // A blittable struct's bytes as the library reads them.
        static byte[] StructBytes(object value)
        {
            var bytes = new byte[Marshal.SizeOf(value)];
            GCHandle pin = GCHandle.Alloc(bytes, GCHandleType.Pinned);
            try
            {
                Marshal.StructureToPtr(value, pin.AddrOfPinnedObject(), false);
            }
            finally
            {
                pin.Free();
            }
            return bytes;
        }

        static T[] FromBytes<T>(byte[] bytes) where T : struct
        {
            var array = new T[bytes.Length / Marshal.SizeOf(typeof(T))];
            Buffer.BlockCopy(bytes, 0, array, 0, bytes.Length);
            return array;
        }

        // Every declared export: the ones taking arrays or paths are in
        // Native.Imports, behind Native's checked methods of the same names.
        static IEnumerable<MethodInfo> NativeMethods()
        {
            const BindingFlags flags = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static;
            Type imports = typeof(Native).GetNestedType("Imports", BindingFlags.NonPublic);
            return typeof(Native).GetMethods(flags).Concat(imports.GetMethods(flags))
                .Where(m => m.GetCustomAttributes(typeof(DllImportAttribute), false).Length > 0);
        }

        static string EntryPoint(MethodInfo method)
        {
            // Mono and .NET surface DllImport as a pseudo-attribute; both fill
            // EntryPoint with the method name when none was given.
            var import = (DllImportAttribute)method.GetCustomAttributes(typeof(DllImportAttribute), false)[0];
            return string.IsNullOrEmpty(import.EntryPoint) ? method.Name : import.EntryPoint;
        }

        // "address type name" lines of nm, in symbol-table order.
        static List<string> Symbols(bool demangle)
        {
            var lines = Run(options["nm"], demangle ? "-DpC" : "-Dp", "--defined-only", options["library"])
                .Split('\n').Where(l => l.Length > 0).ToList();
            return lines.Select(l => l.Substring(l.IndexOf(' ', l.IndexOf(' ') + 1) + 1)).ToList();
        }

        static bool IsDependency(string symbol)
        {
            return symbol.StartsWith("stb", StringComparison.Ordinal);
        }
    }
}
