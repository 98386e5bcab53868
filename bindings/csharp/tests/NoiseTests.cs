// Kiln.Noise against the per-point exports of Kiln.Native, bit for bit, on
// hard inputs and a grid; its argument checks; and World's parameters
// against the tool's.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;

namespace Kiln.Tests
{
    static partial class Program
    {
        // Fractal parameters exact in float and double, so both forms see the same values.
        const int O = 5;
        const float Ff = 0.0625f, Af = 1.5f, Lf = 2.125f, Gf = 0.4375f, Wf = 0.3125f, Df = 0.75f, Sf = 0.875f;
        const double Fd = Ff, Ad = Af, Ld = Lf, Gd = Gf, Wd = Wf, Dd = Df, Sd = Sf;

        class FractalShape<T>
        {
            public string Name;
            public Action<T[], T[], T[]> Batch;
            public Func<T, T, T> Point;
        }

        static FractalShape<T> Shape<T>(string name, Action<T[], T[], T[]> batch, Func<T, T, T> point)
        {
            return new FractalShape<T> { Name = name, Batch = batch, Point = point };
        }

        static readonly FractalShape<float>[] Shapes32 =
        {
                Shape<float>("turbulence", (x, y, o) => Noise.Turbulence(O, x, y, Ff, Af, Lf, Gf, o),
                      (x, y) => Native.turbulence_32(O, x, y, Ff, Af, Lf, Gf)),
                Shape<float>("billow", (x, y, o) => Noise.Billow(O, x, y, Ff, Af, Lf, Gf, o),
                      (x, y) => Native.billow_32(O, x, y, Ff, Af, Lf, Gf)),
                Shape<float>("ridge", (x, y, o) => Noise.Ridge(O, x, y, Ff, Af, Lf, Gf, o),
                      (x, y) => Native.ridge_32(O, x, y, Ff, Af, Lf, Gf)),
                Shape<float>("sharp", (x, y, o) => Noise.Sharp(O, x, y, Ff, Af, Lf, Gf, o),
                      (x, y) => Native.sharp_32(O, x, y, Ff, Af, Lf, Gf)),
                Shape<float>("turbulence_iq", (x, y, o) => Noise.TurbulenceIq(O, x, y, Ff, Af, Lf, Gf, o),
                      (x, y) => Native.turbulence_iq_32(O, x, y, Ff, Af, Lf, Gf)),
                Shape<float>("billow_iq", (x, y, o) => Noise.BillowIq(O, x, y, Ff, Af, Lf, Gf, o),
                      (x, y) => Native.billow_iq_32(O, x, y, Ff, Af, Lf, Gf)),
                Shape<float>("ridge_iq", (x, y, o) => Noise.RidgeIq(O, x, y, Ff, Af, Lf, Gf, o),
                      (x, y) => Native.ridge_iq_32(O, x, y, Ff, Af, Lf, Gf)),
                Shape<float>("sharp_iq", (x, y, o) => Noise.SharpIq(O, x, y, Ff, Af, Lf, Gf, o),
                      (x, y) => Native.sharp_iq_32(O, x, y, Ff, Af, Lf, Gf)),
                Shape<float>("turbulence_warp", (x, y, o) => Noise.TurbulenceWarp(O, x, y, Ff, Af, Lf, Gf, Wf, o),
                      (x, y) => Native.turbulence_warp_32(O, x, y, Ff, Af, Lf, Gf, Wf)),
                Shape<float>("billow_warp", (x, y, o) => Noise.BillowWarp(O, x, y, Ff, Af, Lf, Gf, Wf, o),
                      (x, y) => Native.billow_warp_32(O, x, y, Ff, Af, Lf, Gf, Wf)),
                Shape<float>("ridge_warp", (x, y, o) => Noise.RidgeWarp(O, x, y, Ff, Af, Lf, Gf, Wf, o),
                      (x, y) => Native.ridge_warp_32(O, x, y, Ff, Af, Lf, Gf, Wf)),
                Shape<float>("sharp_warp", (x, y, o) => Noise.SharpWarp(O, x, y, Ff, Af, Lf, Gf, Wf, o),
                      (x, y) => Native.sharp_warp_32(O, x, y, Ff, Af, Lf, Gf, Wf)),
                Shape<float>("jordan", (x, y, o) => Noise.Jordan(O, x, y, Ff, Af, Lf, Gf, Wf, Df, Sf, o),
                      (x, y) => Native.jordan_32(O, x, y, Ff, Af, Lf, Gf, Wf, Df, Sf)),
        };

        static readonly FractalShape<double>[] Shapes64 =
        {
                Shape<double>("turbulence", (x, y, o) => Noise.Turbulence(O, x, y, Fd, Ad, Ld, Gd, o),
                      (x, y) => Native.turbulence_64(O, x, y, Fd, Ad, Ld, Gd)),
                Shape<double>("billow", (x, y, o) => Noise.Billow(O, x, y, Fd, Ad, Ld, Gd, o),
                      (x, y) => Native.billow_64(O, x, y, Fd, Ad, Ld, Gd)),
                Shape<double>("ridge", (x, y, o) => Noise.Ridge(O, x, y, Fd, Ad, Ld, Gd, o),
                      (x, y) => Native.ridge_64(O, x, y, Fd, Ad, Ld, Gd)),
                Shape<double>("sharp", (x, y, o) => Noise.Sharp(O, x, y, Fd, Ad, Ld, Gd, o),
                      (x, y) => Native.sharp_64(O, x, y, Fd, Ad, Ld, Gd)),
                Shape<double>("turbulence_iq", (x, y, o) => Noise.TurbulenceIq(O, x, y, Fd, Ad, Ld, Gd, o),
                      (x, y) => Native.turbulence_iq_64(O, x, y, Fd, Ad, Ld, Gd)),
                Shape<double>("billow_iq", (x, y, o) => Noise.BillowIq(O, x, y, Fd, Ad, Ld, Gd, o),
                      (x, y) => Native.billow_iq_64(O, x, y, Fd, Ad, Ld, Gd)),
                Shape<double>("ridge_iq", (x, y, o) => Noise.RidgeIq(O, x, y, Fd, Ad, Ld, Gd, o),
                      (x, y) => Native.ridge_iq_64(O, x, y, Fd, Ad, Ld, Gd)),
                Shape<double>("sharp_iq", (x, y, o) => Noise.SharpIq(O, x, y, Fd, Ad, Ld, Gd, o),
                      (x, y) => Native.sharp_iq_64(O, x, y, Fd, Ad, Ld, Gd)),
                Shape<double>("turbulence_warp", (x, y, o) => Noise.TurbulenceWarp(O, x, y, Fd, Ad, Ld, Gd, Wd, o),
                      (x, y) => Native.turbulence_warp_64(O, x, y, Fd, Ad, Ld, Gd, Wd)),
                Shape<double>("billow_warp", (x, y, o) => Noise.BillowWarp(O, x, y, Fd, Ad, Ld, Gd, Wd, o),
                      (x, y) => Native.billow_warp_64(O, x, y, Fd, Ad, Ld, Gd, Wd)),
                Shape<double>("ridge_warp", (x, y, o) => Noise.RidgeWarp(O, x, y, Fd, Ad, Ld, Gd, Wd, o),
                      (x, y) => Native.ridge_warp_64(O, x, y, Fd, Ad, Ld, Gd, Wd)),
                Shape<double>("sharp_warp", (x, y, o) => Noise.SharpWarp(O, x, y, Fd, Ad, Ld, Gd, Wd, o),
                      (x, y) => Native.sharp_warp_64(O, x, y, Fd, Ad, Ld, Gd, Wd)),
                Shape<double>("jordan", (x, y, o) => Noise.Jordan(O, x, y, Fd, Ad, Ld, Gd, Wd, Dd, Sd, o),
                      (x, y) => Native.jordan_64(O, x, y, Fd, Ad, Ld, Gd, Wd, Dd, Sd)),
        };

        // Specials paired with each other, lattice points, ties (x - y whole) and a 64 x 53 grid.
        static void HardPoints(out double[] x, out double[] y, bool doubles)
        {
            var specials = new List<double> { 0.0, -0.0, double.NaN, double.PositiveInfinity, double.NegativeInfinity,
                                              1e-40, -1e-45, 2147483648.0, -2147483648.0, 3e9, 1e20, 1.0, -2.0, 0.5 };
            if (doubles) specials.AddRange(new[] { double.MaxValue, double.Epsilon, -double.Epsilon, 1e300 });
            else specials.AddRange(new[] { (double)float.MaxValue, (double)-float.MaxValue, 1.17549435e-38 });
            var xs = new List<double>();
            var ys = new List<double>();
            foreach (double a in specials)
                foreach (double b in specials)
                {
                    xs.Add(a);
                    ys.Add(b);
                }
            for (int i = -3; i <= 3; ++i)
                for (int j = -3; j <= 3; ++j)
                {
                    xs.Add(i);
                    ys.Add(j);
                }
            foreach (double t in new[] { 0.3, -0.7, 12.125, -1000.5 })
                foreach (double k in new[] { 0.0, 1.0, -2.0, 5.0 })
                {
                    xs.Add(t);
                    ys.Add(t + k);
                }
            for (int j = 0; j < 53; ++j)
                for (int i = 0; i < 64; ++i)
                {
                    xs.Add(-24.0 + 0.75 * i);
                    ys.Add(-17.25 + 0.625 * j);
                }
            x = xs.ToArray();
            y = ys.ToArray();
        }

        // NaN as one value: which NaN a sum keeps is not defined.
        static long BitsOf(double v)
        {
            return double.IsNaN(v) ? -1 : BitConverter.DoubleToInt64Bits(v);
        }

        static int BitsOf(float v)
        {
            return float.IsNaN(v) ? -1 : BitConverter.ToInt32(BitConverter.GetBytes(v), 0);
        }

        static void SameAsPoints<T>(string what, T[] x, T[] got, Func<int, T> expected, Func<T, long> bits)
        {
            for (int k = 0; k < got.Length; ++k)
                if (bits(got[k]) != bits(expected(k)))
                    throw new CheckFailed(string.Format("{0} at point {1} (x {2}): {3}, expected {4}", what, k, x[k],
                                                        got[k], expected(k)));
        }

        static void NoiseArraysMatchPoints()
        {
            Check.True(Noise.VersionMatches, "libKilnNoise.so accepts interface version " + Noise.InterfaceVersion);
            Check.True(new[] { "scalar", "sse2", "avx2", "avx512" }.Contains(Noise.InstructionSet),
                       "instruction set " + Noise.InstructionSet);
            double[] xd, yd;
            HardPoints(out xd, out yd, false);
            float[] x = xd.Select(v => (float)v).ToArray(), y = yd.Select(v => (float)v).ToArray();
            int n = x.Length;
            Func<float, long> f = v => BitsOf(v);
            Func<double, long> d = v => BitsOf(v);
            foreach (FractalShape<float> shape in Shapes32)
            {
                var got = new float[n];
                shape.Batch(x, y, got);
                SameAsPoints(shape.Name + "_32", x, got, k => shape.Point(x[k], y[k]), f);
            }
            var plain = new float[n];
            var value = new float[n];
            var dx = new float[n];
            var dy = new float[n];
            Noise.Snoise2(x, y, plain);
            SameAsPoints("snoise2_32", x, plain, k => Native.snoise2_32(x[k], y[k]), f);
            Noise.Sdnoise2(x, y, value, dx, dy);
            float ex, ey;
            SameAsPoints("sdnoise2_32", x, value, k => Native.sdnoise2_32(x[k], y[k], out ex, out ey), f);
            SameAsPoints("sdnoise2_32 dx", x, dx,
                         k => { Native.sdnoise2_32(x[k], y[k], out ex, out ey); return ex; }, f);
            SameAsPoints("sdnoise2_32 dy", x, dy,
                         k => { Native.sdnoise2_32(x[k], y[k], out ex, out ey); return ey; }, f);
            Noise.Snoise1(x, plain);
            SameAsPoints("snoise1_32", x, plain, k => Native.snoise1_32(x[k]), f);
            Noise.Sdnoise1(x, value, dx);
            SameAsPoints("sdnoise1_32", x, value, k => Native.sdnoise1_32(x[k], out ex), f);
            SameAsPoints("sdnoise1_32 dx", x, dx, k => { Native.sdnoise1_32(x[k], out ex); return ex; }, f);

            HardPoints(out xd, out yd, true);
            n = xd.Length;
            foreach (FractalShape<double> shape in Shapes64)
            {
                var got = new double[n];
                shape.Batch(xd, yd, got);
                SameAsPoints(shape.Name + "_64", xd, got, k => shape.Point(xd[k], yd[k]), d);
            }
            var plain64 = new double[n];
            var value64 = new double[n];
            var dx64 = new double[n];
            var dy64 = new double[n];
            double ex64, ey64;
            Noise.Snoise2(xd, yd, plain64);
            SameAsPoints("snoise2_64", xd, plain64, k => Native.snoise2_64(xd[k], yd[k]), d);
            Noise.Sdnoise2(xd, yd, value64, dx64, dy64);
            SameAsPoints("sdnoise2_64", xd, value64, k => Native.sdnoise2_64(xd[k], yd[k], out ex64, out ey64), d);
            SameAsPoints("sdnoise2_64 dx", xd, dx64,
                         k => { Native.sdnoise2_64(xd[k], yd[k], out ex64, out ey64); return ex64; }, d);
            SameAsPoints("sdnoise2_64 dy", xd, dy64,
                         k => { Native.sdnoise2_64(xd[k], yd[k], out ex64, out ey64); return ey64; }, d);
            Noise.Snoise1(xd, plain64);
            SameAsPoints("snoise1_64", xd, plain64, k => Native.snoise1_64(xd[k]), d);
            Noise.Sdnoise1(xd, value64, dx64);
            SameAsPoints("sdnoise1_64", xd, value64, k => Native.sdnoise1_64(xd[k], out ex64), d);
            SameAsPoints("sdnoise1_64 dx", xd, dx64, k => { Native.sdnoise1_64(xd[k], out ex64); return ex64; }, d);

            // A fractal sum may overwrite its own coordinates.
            float[] inPlace = (float[])x.Clone();
            Noise.Ridge(O, inPlace, y, Ff, Af, Lf, Gf, inPlace);
            SameAsPoints("ridge_32 into x", x, inPlace, k => Native.ridge_32(O, x[k], y[k], Ff, Af, Lf, Gf), f);
        }

        static void BadNoiseArguments()
        {
            float[] four = new float[4], three = new float[3], other = new float[4], more = new float[4];
            var cases = new[]
            {
                Tuple.Create("null x", (Action)(() => Noise.Snoise2(null, four, other)), typeof(ArgumentNullException)),
                Tuple.Create("null output", (Action)(() => Noise.Snoise1(four, null)), typeof(ArgumentNullException)),
                Tuple.Create("short y", (Action)(() => Noise.Snoise2(four, three, other)), typeof(ArgumentException)),
                Tuple.Create("short output", (Action)(() => Noise.Snoise2(four, other, three)),
                             typeof(ArgumentException)),
                Tuple.Create("long output", (Action)(() => Noise.Snoise1(three, four)), typeof(ArgumentException)),
                Tuple.Create("output is x", (Action)(() => Noise.Snoise2(four, other, four)),
                             typeof(ArgumentException)),
                Tuple.Create("dx is output", (Action)(() => Noise.Sdnoise2(four, other, more, more, new float[4])),
                             typeof(ArgumentException)),
                Tuple.Create("short dy", (Action)(() => Noise.Sdnoise2(four, other, more, new float[4], three)),
                             typeof(ArgumentException)),
                Tuple.Create("fractal, null y",
                             (Action)(() => Noise.Jordan(O, four, null, Ff, Af, Lf, Gf, Wf, Df, Sf, other)),
                             typeof(ArgumentNullException)),
                Tuple.Create("fractal, short output",
                             (Action)(() => Noise.Turbulence(O, new double[4], new double[4], Fd, Ad, Ld, Gd,
                                                             new double[3])),
                             typeof(ArgumentException)),
            };
            foreach (var c in cases) ThrowsExactly(c.Item3, c.Item2, c.Item1);
        }

        static string ThrowsExactly(Type type, Action action, string what)
        {
            try
            {
                action();
            }
            catch (Exception e)
            {
                if (e.GetType() != type)
                    throw new CheckFailed(what + ": " + e.GetType().Name + ", expected " + type.Name);
                return e.Message;
            }
            throw new CheckFailed(what + ": no " + type.Name);
        }

        static void WorldParametersAsTheTool()
        {
            ParameterInfo[] p = typeof(World).GetConstructors().Single().GetParameters();
            Check.Equal("seed res size bandAngle climateAngle position heightSpan",
                        string.Join(" ", p.Select(q => q.Name)), "parameter order");
            Check.Equal("20240917 1024 4000 30 120", string.Join(" ", p.Take(5).Select(q => Convert.ToString(
                            q.DefaultValue, System.Globalization.CultureInfo.InvariantCulture))), "defaults");
            Check.Equal(6688, WorldParameters.MaxRes(768L << 20), "largest res in the viewer's cache");
            long memory = WorldParameters.MachineMemory();
            long top = WorldParameters.MaxRes(memory);
            Check.True(top * top * 18 <= memory && (top + 1) * (top + 1) * 18 > memory, "largest res in memory");
            // One more than a power of two, as everywhere the tool takes a res.
            var w = new World(res: 65);
            Check.Equal(65 * 65, w.Height.Length, "res 2^6 + 1");
            Check.Equal(-2000f, w.Position.x, "default placement");
        }

        static void BadWorldArguments()
        {
            long memory = WorldParameters.MachineMemory();
            string top = Math.Min(WorldParameters.MaxRes(memory), WorldParameters.MaxArrayRes).ToString();
            var outOfRange = typeof(ArgumentOutOfRangeException);
            var cases = new[]
            {
                Tuple.Create("NaN size", (Action)(() => new World(res: 8, size: float.NaN)), outOfRange,
                             "size: 'NaN' is out of range (accepted: 1 to 1000000)"),
                Tuple.Create("zero size", (Action)(() => new World(res: 8, size: 0f)), outOfRange,
                             "size: '0' is out of range (accepted: 1 to 1000000)"),
                Tuple.Create("negative size", (Action)(() => new World(res: 8, size: -4000f)), outOfRange,
                             "size: '-4000' is out of range"),
                Tuple.Create("infinite band angle",
                             (Action)(() => new World(res: 8, bandAngle: float.NegativeInfinity)), outOfRange,
                             "bandAngle: '-Infinity' is out of range (accepted: -360 to 360)"),
                Tuple.Create("NaN climate angle", (Action)(() => new World(res: 8, climateAngle: float.NaN)),
                             outOfRange, "climateAngle: 'NaN' is out of range"),
                Tuple.Create("angle beyond a turn", (Action)(() => new World(res: 8, climateAngle: 360.01f)),
                             outOfRange, "climateAngle: '360.01' is out of range (accepted: -360 to 360)"),
                Tuple.Create("res zero", (Action)(() => new World(res: 0)), outOfRange,
                             "res: '0' is out of range (accepted: 1 to " + top + ")"),
                Tuple.Create("negative res", (Action)(() => new World(res: -5)), outOfRange,
                             "res: '-5' is out of range"),
                Tuple.Create("res int.MaxValue", (Action)(() => new World(res: int.MaxValue)), outOfRange,
                             "res: '2147483647' needs 83010348254383570962 bytes for the maps, more than " +
                             "the machine's " + memory + " bytes of memory (accepted: 1 to " + top + ")"),
                Tuple.Create("res beyond one array", (Action)(() => new World(res: WorldParameters.MaxArrayRes + 1)),
                             outOfRange, "res: '16384' needs "),
                Tuple.Create("zero height span", (Action)(() => new World(res: 8, heightSpan: 0f)), outOfRange,
                             "heightSpan: '0' is out of range (accepted: 1 to 1000000)"),
                Tuple.Create("infinite position",
                             (Action)(() => new World(res: 8, position: new Vector3(0f, float.PositiveInfinity, 0f))),
                             typeof(ArgumentException), "position: (0, Infinity, 0) is not three finite numbers"),
            };
            foreach (var c in cases)
            {
                string message = ThrowsExactly(c.Item3, c.Item2, c.Item1);
                Check.True(message.StartsWith(c.Item4, StringComparison.Ordinal), c.Item1 + ": " + message);
            }
        }
    }
}
