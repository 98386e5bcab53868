// Drives libKilnNative through the C# binding under a real managed runtime
// and checks every result against the C++ side: the library's symbol table,
// the public header, and binding_reference / write_world_maps, which make the
// same calls from C++.
//
// usage: mono BindingTests.exe --library PATH --nm PATH --header PATH
//            --world-maps EXE --reference EXE --work DIR
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Linq.Expressions;
using System.Reflection;
using System.Runtime.InteropServices;
using System.Text;
using System.Text.RegularExpressions;
using System.Threading;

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

    static class Program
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
            var numbers = new[] { Position.x, Position.y, Position.z, Size.x, Size.y, Size.z, BandAngle, ClimateAngle };
            return new[] { Seed.ToString(CultureInfo.InvariantCulture), Res.ToString(CultureInfo.InvariantCulture) }
                .Concat(numbers.Select(v => v.ToString("R", CultureInfo.InvariantCulture))).ToArray();
        }

        static int Main(string[] args)
        {
            for (int k = 0; k + 1 < args.Length; k += 2) options[args[k].TrimStart('-')] = args[k + 1];
            foreach (string name in new[] { "library", "nm", "header", "world-maps", "reference", "work" })
                if (!options.ContainsKey(name))
                {
                    Console.Error.WriteLine("missing --" + name);
                    return 2;
                }
            if (Directory.Exists(options["work"])) Directory.Delete(options["work"], true);
            Directory.CreateDirectory(options["work"]);

            var tests = new List<KeyValuePair<string, Action>>
            {
                Test("frame queries answer as the header says", FrameQueries),
                Test("declared entry points are exactly the library's", EntryPointsMatchSymbolTable),
                Test("declarations match the header's types and names", DeclarationsMatchHeader),
                Test("structs have the header's field order", StructsMatchHeader),
                Test("topology constants match the header", TopologyConstantsMatchHeader),
                Test("noise and terrain utilities give the C++ bits", CallsMatchCxx),
                Test("a world matches the C++ world map by map", WorldMatchesCxx),
                Test("world accessors address the plane layout", WorldLayout),
                Test("worlds built on two threads at once stay correct", ConcurrentWorlds),
                Test("transfers on the world give the C++ maps", TransfersMatchCxx),
                Test("textures load, cache and free", TextureRoundTrip),
                Test("water interaction gives the C++ target", WaterMatchesCxx),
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
                    throw new CheckFailed(Path.GetFileName(program) + " " + args.FirstOrDefault() + " exited with " +
                                          process.ExitCode);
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
            if (world == null) world = new World(Seed, Position, Size, Res, BandAngle, ClimateAngle);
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

        static IEnumerable<MethodInfo> NativeMethods()
        {
            return typeof(Native).GetMethods(BindingFlags.Public | BindingFlags.Static)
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

        // ---- frame -------------------------------------------------------------

        static void FrameQueries()
        {
            // One byte of bool: a four-byte read would see whatever the callee
            // left in the rest of the register.
            for (int version = -1; version <= 8; ++version)
                Check.Equal(version == 5, Native.KilnNative_VersionCheck(version), "version check " + version);
            Check.Equal(false, Native.CPU_SupportsSSE41(), "SSE4.1 query");
            Check.Equal(0L, Native.System_GetMemoryUsage(), "memory usage (Linux leaves the rusage fields 0)");
        }

        // ---- declarations ------------------------------------------------------------

        static void EntryPointsMatchSymbolTable()
        {
            var symbols = new HashSet<string>(Symbols(false).Where(s => !IsDependency(s)));
            var declared = new HashSet<string>(NativeMethods().Select(EntryPoint));
            var missing = symbols.Except(declared).OrderBy(s => s).ToList();
            var unknown = declared.Except(symbols).OrderBy(s => s).ToList();
            Check.True(missing.Count == 0, "exported but not declared: " + string.Join(", ", missing));
            Check.True(unknown.Count == 0, "declared but not exported: " + string.Join(", ", unknown));
            var dependency = NativeMethods().Where(m => IsDependency(m.Name)).Select(m => m.Name).ToList();
            Check.True(dependency.Count == 0, "stb functions are not part of the binding: " +
                                              string.Join(", ", dependency));
        }

        class Declaration
        {
            public string Name, Return;
            public List<string> Parameters, Names;

            public override string ToString()
            {
                return Return + " " + Name + "(" + string.Join(", ", Parameters) + ")";
            }
        }

        static string HeaderText()
        {
            string text = File.ReadAllText(options["header"]);
            text = Regex.Replace(text, @"//[^\n]*", "");
            text = Regex.Replace(text, @"^\s*#[^\n]*", "", RegexOptions.Multiline);
            return text.Replace("extern \"C\"", "");
        }

        static string NormaliseType(string type)
        {
            return Regex.Replace(Regex.Replace(type.Trim(), @"\s+", " "), @"\s*\*", "*");
        }

        static List<Declaration> HeaderFunctions()
        {
            var functions = new List<Declaration>();
            var pattern = new Regex(@"(?<ret>[A-Za-z_]\w*)\s+(?<name>[A-Za-z_]\w*)\s*\((?<params>[^()]*)\)\s*;");
            foreach (Match m in pattern.Matches(HeaderText()))
            {
                var declared = m.Groups["params"].Value.Split(',').Select(p => p.Trim()).Where(p => p.Length > 0)
                    .ToList();
                functions.Add(new Declaration
                {
                    Name = m.Groups["name"].Value, Return = m.Groups["ret"].Value,
                    Parameters = declared.Select(p => NormaliseType(Regex.Replace(p, @"\w+$", ""))).ToList(),
                    Names = declared.Select(p => Regex.Match(p, @"\w+$").Value).ToList(),
                });
            }
            return functions;
        }

        // The C types a managed parameter or return type stands for.
        static string[] CTypes(Type type)
        {
            if (type.IsByRef)
            {
                Type element = type.GetElementType();
                if (element == typeof(IntPtr)) return new[] { "uint8_t**" };
                return CTypes(element).Select(t => t + "*").ToArray();
            }
            if (type == typeof(void)) return new[] { "void" };
            if (type == typeof(bool)) return new[] { "bool" };
            if (type == typeof(byte)) return new[] { "unsigned char", "uint8_t" };
            if (type == typeof(int)) return new[] { "int", "int32_t" };
            if (type == typeof(uint)) return new[] { "unsigned int", "uint32_t" };
            if (type == typeof(long)) return new[] { "int64_t" };
            if (type == typeof(float)) return new[] { "float" };
            if (type == typeof(double)) return new[] { "double" };
            if (type == typeof(string)) return new[] { "const char*" };
            if (type == typeof(short[])) return new[] { "short*", "int16_t*" };
            if (type == typeof(byte[])) return new[] { "uint8_t*", "const uint8_t*" };
            if (type == typeof(int[])) return new[] { "int*", "int32_t*" };
            if (type.IsValueType && type.Namespace == "Kiln") return new[] { type.Name };
            return new string[0];
        }

        static bool Matches(MethodInfo method, Declaration declaration)
        {
            if (method.Name != declaration.Name) return false;
            if (!CTypes(method.ReturnType).Contains(declaration.Return)) return false;
            ParameterInfo[] parameters = method.GetParameters();
            if (parameters.Length != declaration.Parameters.Count) return false;
            for (int k = 0; k < parameters.Length; ++k)
            {
                string c = declaration.Parameters[k];
                // Same names too, so named arguments cannot land on a neighbour.
                if (parameters[k].Name != declaration.Names[k]) return false;
                // IntPtr stands for any pointer the caller manages itself.
                if (parameters[k].ParameterType == typeof(IntPtr) ? !c.EndsWith("*") :
                        !CTypes(parameters[k].ParameterType).Contains(c))
                    return false;
            }
            return true;
        }

        static bool MarshalsAsOneByte(ICustomAttributeProvider provider)
        {
            return provider.GetCustomAttributes(typeof(MarshalAsAttribute), false).Cast<MarshalAsAttribute>()
                .Any(a => a.Value == UnmanagedType.I1);
        }

        static void DeclarationsMatchHeader()
        {
            List<Declaration> header = HeaderFunctions();
            Check.True(header.Count > 70, "read only " + header.Count + " declarations from the header");
            var methods = NativeMethods().ToList();
            foreach (Declaration d in header)
                Check.True(methods.Any(m => Matches(m, d)), "no declaration matches " + d);
            foreach (MethodInfo m in methods)
                Check.True(header.Any(d => Matches(m, d)), "no header declaration matches Native." + m);

            // The C++-linkage exports: the symbol's demangled parameter list is
            // the matching header declaration's, so each overload binds to its
            // own symbol.
            List<string> mangled = Symbols(false), demangled = Symbols(true);
            Check.Equal(mangled.Count, demangled.Count, "nm symbol counts with and without demangling");
            var demangledOf = new Dictionary<string, string>();
            for (int k = 0; k < mangled.Count; ++k) demangledOf[mangled[k]] = demangled[k];
            foreach (MethodInfo m in methods.Where(m => EntryPoint(m).StartsWith("_Z", StringComparison.Ordinal)))
            {
                Declaration d = header.First(h => Matches(m, h));
                string expected = d.Name + "(" + string.Join(", ", d.Parameters) + ")";
                Check.Equal(expected, demangledOf[EntryPoint(m)], "symbol of Native." + m);
            }

            foreach (MethodInfo m in methods)
            {
                if (m.ReturnType == typeof(bool))
                    Check.True(MarshalsAsOneByte(m.ReturnParameter), m.Name + " returns bool as one byte");
                foreach (ParameterInfo p in m.GetParameters().Where(p => p.ParameterType == typeof(bool)))
                    Check.True(MarshalsAsOneByte(p), m.Name + "(" + p.Name + ") passes bool as one byte");
                var import = (DllImportAttribute)m.GetCustomAttributes(typeof(DllImportAttribute), false)[0];
                Check.Equal(CallingConvention.Cdecl, import.CallingConvention, m.Name + " calling convention");
                Check.Equal("KilnNative", import.Value, m.Name + " library name");
            }
        }

        static void StructsMatchHeader()
        {
            var pattern = new Regex(@"struct\s+(?<name>\w+)\s*\{(?<body>[^}]*)\}\s*;");
            var names = new List<string>();
            foreach (Match m in pattern.Matches(HeaderText()))
            {
                string name = m.Groups["name"].Value;
                names.Add(name);
                // (field, C type) in declaration order; arrays become name_0, name_1, ...
                var fields = new List<KeyValuePair<string, string>>();
                foreach (string declaration in m.Groups["body"].Value.Split(';').Select(s => s.Trim())
                             .Where(s => s.Length > 0))
                {
                    Match typed = Regex.Match(declaration, @"^(?<type>\w+)\s+(?<names>.*)$", RegexOptions.Singleline);
                    foreach (string field in typed.Groups["names"].Value.Split(',').Select(s => s.Trim()))
                    {
                        Match array = Regex.Match(field, @"^(\w+)\[(\d+)\]$");
                        if (!array.Success)
                            fields.Add(new KeyValuePair<string, string>(field, typed.Groups["type"].Value));
                        else
                            for (int k = 0; k < int.Parse(array.Groups[2].Value); ++k)
                                fields.Add(new KeyValuePair<string, string>(array.Groups[1].Value + "_" + k,
                                                                            typed.Groups["type"].Value));
                    }
                }
                Type type = typeof(Native).Assembly.GetType("Kiln." + name);
                Check.True(type != null && type.IsValueType, "Kiln." + name + " is declared as a struct");
                Check.True(type.IsLayoutSequential, name + " has sequential layout");
                var managed = type.GetFields(BindingFlags.Public | BindingFlags.Instance)
                    .OrderBy(f => Marshal.OffsetOf(type, f.Name).ToInt64()).ToList();
                Check.Equal(fields.Count, managed.Count, name + " field count");
                Check.Equal(4 * fields.Count, Marshal.SizeOf(type), name + " size (four bytes a field, no padding)");
                for (int k = 0; k < fields.Count; ++k)
                {
                    Check.Equal(fields[k].Key, managed[k].Name, name + " field " + k);
                    Check.Equal(4L * k, Marshal.OffsetOf(type, managed[k].Name).ToInt64(), name + "." + fields[k].Key + " offset");
                    Check.True(CTypes(managed[k].FieldType).Contains(fields[k].Value),
                               name + "." + fields[k].Key + " is " + fields[k].Value);
                }
            }
            var expected = new[] { "Vector2", "Vector2i", "Vector3", "Point2D", "Matrix4", "WaterRasterImage",
                                   "WaterRasterTarget" };
            Check.Equal(string.Join(" ", expected.OrderBy(s => s)), string.Join(" ", names.OrderBy(s => s)),
                        "header structs");
        }

        static void TopologyConstantsMatchHeader()
        {
            var header = Regex.Matches(HeaderText(), @"(TOPOLOGY_\w+)\s*=\s*0x([0-9A-Fa-f]+)").Cast<Match>()
                .ToDictionary(m => m.Groups[1].Value, m => int.Parse(m.Groups[2].Value, NumberStyles.HexNumber));
            var managed = typeof(Native).GetFields(BindingFlags.Public | BindingFlags.Static)
                .Where(f => f.IsLiteral && f.Name.StartsWith("TOPOLOGY_", StringComparison.Ordinal))
                .ToDictionary(f => f.Name, f => (int)f.GetRawConstantValue());
            Check.True(header.Count > 20, "read only " + header.Count + " topology bits from the header");
            Check.Equal(string.Join(" ", header.Keys.OrderBy(s => s)), string.Join(" ", managed.Keys.OrderBy(s => s)),
                        "topology names");
            foreach (var bit in header) Check.Equal(bit.Value, managed[bit.Key], bit.Key);
        }

        // ---- calls against the C++ side -------------------------------------------

        static string Bits(object value)
        {
            if (value is float)
                return "f:" + BitConverter.ToUInt32(BitConverter.GetBytes((float)value), 0).ToString("x8");
            if (value is double) return "d:" + BitConverter.DoubleToInt64Bits((double)value).ToString("x16");
            if (value is int) return "i:" + ((int)value).ToString(CultureInfo.InvariantCulture);
            if (value is uint) return "u:" + ((uint)value).ToString(CultureInfo.InvariantCulture);
            throw new ArgumentException("no bit pattern for " + value.GetType());
        }

        static object Parse(string token)
        {
            string text = token.Substring(2);
            switch (token.Substring(0, 2))
            {
                case "f:": return BitConverter.ToSingle(BitConverter.GetBytes(uint.Parse(text, NumberStyles.HexNumber)), 0);
                case "d:": return BitConverter.Int64BitsToDouble(long.Parse(text, NumberStyles.HexNumber));
                case "i:": return int.Parse(text, CultureInfo.InvariantCulture);
                case "u:": return uint.Parse(text, CultureInfo.InvariantCulture);
            }
            throw new CheckFailed("bad token " + token);
        }

        // Binds the script's arguments to one overload: short[] is the world's
        // height map, a Vector3 takes three floats, out parameters take none.
        static object[] Bind(MethodInfo method, List<object> values, short[] height)
        {
            var args = new List<object>();
            int next = 0;
            foreach (ParameterInfo p in method.GetParameters())
            {
                Type type = p.ParameterType;
                if (type.IsByRef)
                    args.Add(null);
                else if (type == typeof(short[]))
                    args.Add(height);
                else if (type == typeof(Vector3))
                {
                    if (next + 3 > values.Count || values.Skip(next).Take(3).Any(v => !(v is float))) return null;
                    args.Add(new Vector3((float)values[next], (float)values[next + 1], (float)values[next + 2]));
                    next += 3;
                }
                else
                {
                    if (next >= values.Count || values[next].GetType() != type) return null;
                    args.Add(values[next++]);
                }
            }
            return next == values.Count ? args.ToArray() : null;
        }

        // A compiled, direct call of `method` with its arguments taken from an
        // object[] (out parameters are stored back into it). MethodInfo.Invoke
        // is no substitute: Mono 6.8's reflection path passes a Vector3 by
        // value wrongly to native code, while compiled calls pass it right.
        static Func<object[], object> Compile(MethodInfo method)
        {
            ParameterExpression args = Expression.Parameter(typeof(object[]), "args");
            ParameterExpression result = Expression.Variable(typeof(object), "result");
            var locals = new List<ParameterExpression> { result };
            var callArgs = new List<Expression>();
            var storeBack = new List<Expression>();
            ParameterInfo[] parameters = method.GetParameters();
            for (int k = 0; k < parameters.Length; ++k)
            {
                Type type = parameters[k].ParameterType;
                Expression slot = Expression.ArrayAccess(args, Expression.Constant(k));
                if (type.IsByRef)
                {
                    ParameterExpression local = Expression.Variable(type.GetElementType());
                    locals.Add(local);
                    callArgs.Add(local);
                    storeBack.Add(Expression.Assign(slot, Expression.Convert(local, typeof(object))));
                }
                else
                    callArgs.Add(Expression.Convert(slot, type));
            }
            Expression call = Expression.Call(method, callArgs);
            var body = new List<Expression>
            {
                method.ReturnType == typeof(void) ? call
                                                  : Expression.Assign(result, Expression.Convert(call, typeof(object)))
            };
            body.AddRange(storeBack);
            body.Add(result);
            return Expression.Lambda<Func<object[], object>>(Expression.Block(locals, body), args).Compile();
        }

        static List<object> Results(MethodInfo method, object returned, object[] args)
        {
            var results = new List<object>();
            Action<object> add = v =>
            {
                if (v is Vector3)
                {
                    var n = (Vector3)v;
                    results.AddRange(new object[] { n.x, n.y, n.z });
                }
                else
                    results.Add(v);
            };
            if (method.ReturnType != typeof(void)) add(returned);
            ParameterInfo[] parameters = method.GetParameters();
            for (int k = 0; k < parameters.Length; ++k)
                if (parameters[k].ParameterType.IsByRef) add(args[k]);
            return results;
        }

        static void CallsMatchCxx()
        {
            short[] height = SharedWorld().Height;
            string script = Run(options["reference"], new[] { "calls" }.Concat(WorldArguments()).ToArray());
            var called = new HashSet<MethodInfo>();
            var compiled = new Dictionary<MethodInfo, Func<object[], object>>();
            int lines = 0;
            lock (World.TerrainLock)
            {
                foreach (string line in script.Split('\n').Where(l => l.Length > 0))
                {
                    ++lines;
                    string[] sides = line.Split('=');
                    string[] call = sides[0].Trim().Split(' ');
                    List<object> values = call.Skip(1).Select(Parse).ToList();
                    string expected = sides[1].Trim();
                    MethodInfo method = null;
                    object[] args = null;
                    foreach (MethodInfo candidate in NativeMethods().Where(m => m.Name == call[0]))
                    {
                        args = Bind(candidate, values, height);
                        if (args != null)
                        {
                            method = candidate;
                            break;
                        }
                    }
                    Check.True(method != null, "no overload of Native." + call[0] + " takes " + sides[0]);
                    if (!compiled.ContainsKey(method)) compiled[method] = Compile(method);
                    object returned = compiled[method](args);
                    called.Add(method);
                    string actual = string.Join(" ", Results(method, returned, args).Select(Bits));
                    Check.Equal(expected, actual, line.Substring(0, line.IndexOf('=')).Trim());
                }
            }
            Check.True(lines > 500, "the reference printed only " + lines + " calls");
            // Every noise export and every C++-linkage export but the triangle
            // rasterizer (the water test draws one) went through the binding.
            var uncalled = NativeMethods()
                .Where(m => m.Name.EndsWith("_32") || m.Name.EndsWith("_64") ||
                            (EntryPoint(m).StartsWith("_Z", StringComparison.Ordinal) && m.Name != "RasterizeTriangle"))
                .Where(m => !called.Contains(m)).Select(m => m.ToString()).ToList();
            Check.True(uncalled.Count == 0, "not called: " + string.Join(", ", uncalled));
        }

        static void WorldMatchesCxx()
        {
            World w = SharedWorld();
            string dir = Work("world");
            Directory.CreateDirectory(dir);
            Run(options["world-maps"], new[] { dir }.Concat(WorldArguments()).ToArray());
            Check.SameBytes(File.ReadAllBytes(Path.Combine(dir, "height.raw")), BytesOf(w.Height), "height map");
            Check.SameBytes(File.ReadAllBytes(Path.Combine(dir, "biome.raw")), w.Biome, "biome map");
            Check.SameBytes(File.ReadAllBytes(Path.Combine(dir, "topology.raw")), BytesOf(w.Topology), "topology map");
            Check.SameBytes(File.ReadAllBytes(Path.Combine(dir, "splat.raw")), w.Splat, "splat map");
            // A world of all-zero maps would match a broken reference too.
            Check.True(w.Height.Distinct().Count() > 100, "the height map varies");
            Check.True(w.Topology.Any(t => (t & Native.TOPOLOGY_OCEAN) != 0) &&
                       w.Topology.Any(t => (t & Native.TOPOLOGY_MAINLAND) != 0), "the world has ocean and mainland");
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
            Check.Throws<ArgumentOutOfRangeException>(() => new World(1, Position, Size, 0, 0, 0), "res 0");
        }

        static void ConcurrentWorlds()
        {
            // Different sizes and seeds, so one world's masks in the other's
            // topology and splat maps would show.
            var first = new Func<World>(() => new World(11u, Position, Size, 128, 10f, 70f));
            var second = new Func<World>(() => new World(977u, new Vector3(0f, -300f, 0f),
                                                         new Vector3(6000f, 800f, 6000f), 128, 45f, 200f));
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
                    Check.SameBytes(pair.Item1.Splat, pair.Item2.Splat, pair.Item3 + " world splat, round " + round);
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
                        Height[e] = (byte)h; Height[e + 1] = 0xA5; Height[e + 2] = (byte)(h >> 8); Height[e + 3] = 0x5A;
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
                    foreach (Vector3 v in new[] { w.Position, w.Size, MapSize, MapOffset }) WriteVector(file, v);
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
                Vector3 p = w.Position, s = w.Size;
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

        // ---- textures ------------------------------------------------------------------

        static uint[] crcTable;

        static uint Crc32(byte[] bytes, int start, int count)
        {
            if (crcTable == null)
            {
                crcTable = new uint[256];
                for (uint n = 0; n < 256; ++n)
                {
                    uint c = n;
                    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                    crcTable[n] = c;
                }
            }
            uint crc = 0xFFFFFFFFu;
            for (int k = start; k < start + count; ++k) crc = crcTable[(crc ^ bytes[k]) & 0xFF] ^ (crc >> 8);
            return crc ^ 0xFFFFFFFFu;
        }

        static void Chunk(Stream png, string type, byte[] data)
        {
            var chunk = Encoding.ASCII.GetBytes(type).Concat(data).ToArray();
            png.Write(BigEndian((uint)data.Length), 0, 4);
            png.Write(chunk, 0, chunk.Length);
            png.Write(BigEndian(Crc32(chunk, 0, chunk.Length)), 0, 4);
        }

        static byte[] BigEndian(uint v)
        {
            return new[] { (byte)(v >> 24), (byte)(v >> 16), (byte)(v >> 8), (byte)v };
        }

        // An 8-bit PNG (RGB or RGBA) with stored (uncompressed) deflate blocks.
        static void WritePng(string path, int width, int height, int channels, Func<int, int, int, byte> texel)
        {
            var raw = new List<byte>();
            for (int y = 0; y < height; ++y)
            {
                raw.Add(0);  // filter: none
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < channels; ++c) raw.Add(texel(x, y, c));
            }
            var zlib = new List<byte> { 0x78, 0x01 };
            for (int at = 0; at < raw.Count || at == 0; at += 65535)
            {
                int length = Math.Min(65535, raw.Count - at);
                zlib.Add((byte)(at + length >= raw.Count ? 1 : 0));
                zlib.AddRange(new[] { (byte)length, (byte)(length >> 8), (byte)~length, (byte)(~length >> 8) });
                zlib.AddRange(raw.Skip(at).Take(length));
                if (length == 0) break;
            }
            uint a = 1, b = 0;
            foreach (byte value in raw)
            {
                a = (a + value) % 65521;
                b = (b + a) % 65521;
            }
            zlib.AddRange(BigEndian((b << 16) | a));
            using (var png = File.Create(path))
            {
                png.Write(new byte[] { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A }, 0, 8);
                Chunk(png, "IHDR", BigEndian((uint)width).Concat(BigEndian((uint)height))
                                       .Concat(new byte[] { 8, (byte)(channels == 4 ? 6 : 2), 0, 0, 0 }).ToArray());
                Chunk(png, "IDAT", zlib.ToArray());
                Chunk(png, "IEND", new byte[0]);
            }
        }

        static Texture Abandoned(string path)
        {
            return Texture.FromFile(path);
        }

        static void TextureRoundTrip()
        {
            var cases = new[]
            {
                new { Name = "rgba 20x12", Width = 20, Height = 12, Channels = 4, NormalMap = false, Dither = false,
                      HighQuality = false },
                new { Name = "rgb 9x7 normal map, dithered, high quality", Width = 9, Height = 7, Channels = 3,
                      NormalMap = true, Dither = true, HighQuality = true },
                new { Name = "rgb 3x2 (a side below one block)", Width = 3, Height = 2, Channels = 3,
                      NormalMap = false, Dither = true, HighQuality = false },
            };
            foreach (var c in cases)
            {
                string image = Work("texture_" + c.Width + "x" + c.Height + ".png");
                WritePng(image, c.Width, c.Height, c.Channels,
                         (x, y, k) => (byte)(k == 3 ? 40 + 9 * x : (x * 53 + y * 29 + k * 97) ^ (x * y)));
                string reference = image + ".ref";
                Run(options["reference"], "texture", image, reference, c.NormalMap ? "1" : "0", c.Dither ? "1" : "0",
                    c.HighQuality ? "1" : "0");
                byte[] expected = File.ReadAllBytes(reference);
                int[] header = FromBytes<int>(expected.Take(16).ToArray());

                using (Texture t = Texture.FromFile(image, c.NormalMap, c.Dither, c.HighQuality))
                {
                    Check.Equal(string.Join(",", header),
                                string.Join(",", new[] { t.Size, t.Width, t.Height, t.Channels }),
                                c.Name + ": size, width, height, channels");
                    Check.Equal(c.Channels, t.Channels, c.Name + ": channels");
                    Check.SameBytes(expected.Skip(16).ToArray(), t.ToArray(), c.Name + ": blocks");

                    string cache = image + ".cache";
                    t.SaveToCache(cache);
                    Check.Equal(16L + t.Size, new FileInfo(cache).Length, c.Name + ": cache file length");
                    using (Texture back = Texture.FromCache(cache))
                    {
                        Check.Equal(string.Join(",", header),
                                    string.Join(",", new[] { back.Size, back.Width, back.Height, back.Channels }),
                                    c.Name + ": cached size, width, height, channels");
                        Check.SameBytes(t.ToArray(), back.ToArray(), c.Name + ": cached blocks");
                        Check.True(back.Data != t.Data, c.Name + ": the cache gives its own buffer");
                    }
                }
            }
            // Disposal: once, then the texture refuses use; a second Dispose is harmless.
            Texture disposed = Texture.FromFile(Work("texture_9x7.png"));
            Check.True(!disposed.IsDisposed, "a loaded texture is live");
            disposed.Dispose();
            Check.True(disposed.IsDisposed, "Dispose releases the buffer");
            disposed.Dispose();
            Check.Throws<ObjectDisposedException>(() => { IntPtr unused = disposed.Data; }, "Data after Dispose");
            Check.Throws<ObjectDisposedException>(() => disposed.ToArray(), "ToArray after Dispose");
            Check.Throws<ObjectDisposedException>(() => disposed.SaveToCache(Work("never.cache")),
                                                  "SaveToCache after Dispose");
            // A texture nobody disposes is released by its finalizer.
            Abandoned(Work("texture_3x2.png"));
            GC.Collect();
            GC.WaitForPendingFinalizers();

            // Failures leave nothing to free and surface as IOException.
            Check.Throws<IOException>(() => Texture.FromFile(Work("missing.png")), "a missing image");
            File.WriteAllBytes(Work("not_an_image.png"), Encoding.ASCII.GetBytes("not an image at all"));
            Check.Throws<IOException>(() => Texture.FromFile(Work("not_an_image.png")), "an undecodable image");
            Check.Throws<IOException>(() => Texture.FromCache(Work("missing.cache")), "a missing cache file");
            // A cache file that ends within its header still gives a buffer to free.
            File.WriteAllBytes(Work("short.cache"), new byte[] { 4, 0, 0, 0, 4, 0, 0, 0, 3, 0 });
            using (Texture t = Texture.FromCache(Work("short.cache")))
            {
                Check.Equal(0, t.Size, "size of a cache file cut within its header");
                Check.Equal(0, t.ToArray().Length, "bytes of a cache file cut within its header");
            }
        }

        // ---- water --------------------------------------------------------------------

        static void WaterMatchesCxx()
        {
            // A 16 x 16 source and a 1200 x 1200 target of 64-pixel tiles whose
            // origin and scale put world x = p / 2 - 10 on pixel p.
            const int side = 1200, tilesPerRow = 19;
            var image = new[] { new WaterRasterImage { width = 16, height = 16, maxX = 15, maxY = 15, rowShift = 4 } };
            var texels = new byte[16 * 16];
            for (int k = 0; k < texels.Length; ++k) texels[k] = (byte)(255 - ((k * 29) & 127));
            var target = new[]
            {
                new WaterRasterTarget
                {
                    stride = side, maxCoord = (side - 1) * 256, originX = -10f, originY = -20f, scaleX = 2f,
                    scaleY = 2f, tileShift = 6, tilesPerRow = tilesPerRow, maxTile = tilesPerRow - 1,
                }
            };
            var pixels = new byte[side * side];
            var mask = new byte[tilesPerRow * tilesPerRow];
            var list = Enumerable.Repeat((short)-1, mask.Length).ToArray();
            var count = new int[1];
            var interactions = new[]
            {
                new float[] { 100f, 80f, 40f, 25f, 0f, 1f, 0f },
                new float[] { 260.5f, 300.25f, 90f, 30f, 33f, 0.6f, 0.5f },
                new float[] { 0f, -15f, 12f, 12f, -120f, 0.25f, 1f },
                new float[] { 590f, 575f, 700f, 30f, 75f, 1f, 0f },  // reaches over the far edge
            };
            var triangle = new { P0 = new Point2D(100 * 256, 100 * 256), P1 = new Point2D(300 * 256, 120 * 256),
                                 P2 = new Point2D(150 * 256, 400 * 256), Uv0 = new Vector2(0f, 0f),
                                 Uv1 = new Vector2(15f, 0f), Uv2 = new Vector2(0f, 15f), Strength = 200,
                                 Secondary = 7 };
            var clear = new[] { 3 * 64 * side + 3 * 64, side, 64, 64 };  // tile (3, 3), under the first
            Func<bool> clearedAreaIsZero = () =>
            {
                for (int row = 0; row < 64; ++row)
                    for (int col = 0; col < 64; ++col)
                        if (pixels[clear[0] + row * side + col] != 0) return false;
                return true;
            };

            string dir = Work("water");
            Directory.CreateDirectory(dir);
            using (var file = new BinaryWriter(File.Create(Path.Combine(dir, "water.raw"))))
            {
                file.Write(StructBytes(image[0]));
                file.Write(StructBytes(target[0]));
                foreach (int n in new[] { texels.Length, pixels.Length, mask.Length, interactions.Length }) file.Write(n);
                file.Write(texels);
                foreach (float[] a in interactions) foreach (float f in a) file.Write(f);
                foreach (int n in new[] { triangle.P0.x, triangle.P0.y, triangle.P1.x, triangle.P1.y, triangle.P2.x,
                                          triangle.P2.y }) file.Write(n);
                foreach (float f in new[] { triangle.Uv0.x, triangle.Uv0.y, triangle.Uv1.x, triangle.Uv1.y,
                                            triangle.Uv2.x, triangle.Uv2.y }) file.Write(f);
                file.Write(triangle.Strength);
                file.Write(triangle.Secondary);
                foreach (int n in clear) file.Write(n);
            }

            // The rasterizer keeps the bound records and buffers: pinned for as
            // long as they are drawn into.
            var pins = new Array[] { image, texels, target, pixels, mask, list, count }
                .Select(a => GCHandle.Alloc(a, GCHandleType.Pinned)).ToArray();
            try
            {
                Native.Water_RasterBindImage(pins[0].AddrOfPinnedObject(), pins[1].AddrOfPinnedObject());
                Native.Water_RasterBindTarget(pins[2].AddrOfPinnedObject(), pins[3].AddrOfPinnedObject(),
                                              pins[4].AddrOfPinnedObject(), pins[5].AddrOfPinnedObject(),
                                              pins[6].AddrOfPinnedObject());
                foreach (float[] a in interactions)
                    Native.Water_RasterInteraction(new Vector2(a[0], a[1]), new Vector2(a[2], a[3]), a[4], a[5], a[6]);
                Native.RasterizeTriangle(triangle.P0, triangle.P1, triangle.P2, triangle.Uv0, triangle.Uv1,
                                         triangle.Uv2, (byte)triangle.Strength, (byte)triangle.Secondary);
                Check.True(!clearedAreaIsZero(), "the first interaction drew into the tile to clear");
                Native.Water_RasterClearTile(pixels, clear[0], clear[1], clear[2], clear[3]);
            }
            finally
            {
                foreach (GCHandle pin in pins) pin.Free();
            }

            Run(options["reference"], "water", dir);
            Check.SameBytes(File.ReadAllBytes(Path.Combine(dir, "out_pixels.raw")), pixels, "target pixels");
            Check.SameBytes(File.ReadAllBytes(Path.Combine(dir, "out_mask.raw")), mask, "tile mask");
            Check.SameBytes(File.ReadAllBytes(Path.Combine(dir, "out_list.raw")), BytesOf(list), "tile list");
            Check.SameBytes(File.ReadAllBytes(Path.Combine(dir, "out_count.raw")), BytesOf(count), "tile count");
            Check.True(count[0] > 4, "several tiles were touched");
            Check.True(clearedAreaIsZero(), "the cleared tile is zero");
        }
    }
}
