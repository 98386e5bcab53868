// Noise and terrain utilities called through the binding with the inputs
// binding_reference chose, compared bit for bit with its own results.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Linq.Expressions;
using System.Reflection;

namespace Kiln.Tests
{
    static partial class Program
    {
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
                case "f:":
                    uint bits = uint.Parse(text, NumberStyles.HexNumber);
                    return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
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
            var body = new List<Expression>();
            body.Add(method.ReturnType == typeof(void)
                         ? call
                         : Expression.Assign(result, Expression.Convert(call, typeof(object))));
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
            string dir = Work("calls");
            Directory.CreateDirectory(dir);
            Run(options["reference"], new[] { "calls", dir }.Concat(WorldArguments()).ToArray());
            string script = File.ReadAllText(Path.Combine(dir, "calls.txt"));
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
                            (EntryPoint(m).StartsWith("_Z", StringComparison.Ordinal) &&
                             m.Name != "RasterizeTriangle"))
                .Where(m => !called.Contains(m)).Select(m => m.ToString()).ToList();
            Check.True(uncalled.Count == 0, "not called: " + string.Join(", ", uncalled));
        }
    }
}
