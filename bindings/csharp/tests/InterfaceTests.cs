// The declarations against the library's symbol table and the public header,
// and the frame queries.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.InteropServices;
using System.Text.RegularExpressions;

namespace Kiln.Tests
{
    static partial class Program
    {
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
                // "(void)" is C's spelling of no parameters.
                var declared = m.Groups["params"].Value.Split(',').Select(p => p.Trim())
                    .Where(p => p.Length > 0 && p != "void").ToList();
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
            // "struct Name { ... };" or C's "typedef struct Name { ... } Name;".
            var pattern = new Regex(@"struct\s+(?<name>\w+)\s*\{(?<body>[^}]*)\}\s*\w*\s*;");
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
                    Match typed = Regex.Match(declaration, @"^(?<type>\w+)\s+(?<names>.*)$",
                                              RegexOptions.Singleline);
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
                Check.Equal(4 * fields.Count, Marshal.SizeOf(type),
                            name + " size (four bytes a field, no padding)");
                for (int k = 0; k < fields.Count; ++k)
                {
                    Check.Equal(fields[k].Key, managed[k].Name, name + " field " + k);
                    Check.Equal(4L * k, Marshal.OffsetOf(type, managed[k].Name).ToInt64(),
                                name + "." + fields[k].Key + " offset");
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
            Check.Equal(string.Join(" ", header.Keys.OrderBy(s => s)),
                        string.Join(" ", managed.Keys.OrderBy(s => s)), "topology names");
            foreach (var bit in header) Check.Equal(bit.Value, managed[bit.Key], bit.Key);
        }

        // The header's layout macros (#define KILN_<map>_<name> value) and
        // Native's constants of the same names, value for value.
        static void LayoutConstantsMatchHeader()
        {
            var pattern = new Regex(@"^#define (KILN_(?:HEIGHT|WATER|WEIGHT|BIOME|SPLAT)_\w+) (\S+)$",
                                    RegexOptions.Multiline);
            var header = pattern.Matches(File.ReadAllText(options["header"])).Cast<Match>()
                .ToDictionary(m => m.Groups[1].Value, m => m.Groups[2].Value);
            var managed = typeof(Native).GetFields(BindingFlags.Public | BindingFlags.Static)
                .Where(f => f.IsLiteral && f.Name.StartsWith("KILN_", StringComparison.Ordinal))
                .ToDictionary(f => f.Name, f => f.GetRawConstantValue());
            Check.True(header.Count >= 7, "read only " + header.Count + " layout macros from the header");
            Check.Equal(string.Join(" ", header.Keys.OrderBy(s => s)),
                        string.Join(" ", managed.Keys.OrderBy(s => s)), "layout names");
            foreach (var macro in header)
            {
                object value = managed[macro.Key];
                if (value is float)
                    Check.Equal(float.Parse(macro.Value.TrimEnd('f'), CultureInfo.InvariantCulture), (float)value,
                                macro.Key);
                else
                    Check.Equal(int.Parse(macro.Value, CultureInfo.InvariantCulture), (int)value, macro.Key);
            }
        }
    }
}
