// Kiln.Noise: the noise of libKilnNative over whole arrays, one call of the
// companion library libKilnNoise.so per array (include/kiln_noise.h is the
// authority for what each function computes).
using System;
using System.Runtime.InteropServices;

namespace Kiln
{
    /// <summary>
    /// Simplex and fractal noise over arrays of points. Element k of every output is exactly what the
    /// per-point export of <see cref="Native"/> returns (or writes) for x[k] (and y[k]) and the same scalar
    /// arguments, bit for bit; the float forms of the 2-D functions run several points at a time on the
    /// widest instruction set the processor offers. Coordinates are in noise units (a simplex cell is about
    /// one unit across) and should lie within the int32 range. Simplex values lie within about -1..1.
    /// </summary>
    /// <remarks>
    /// The fractal sums multiply the position by <c>frequency</c>, add <c>octaves</c> layers (none for
    /// octaves &lt;= 0) with the octave frequency growing by <c>lacunarity</c> and the octave amplitude by
    /// <c>gain</c>, and multiply the sum by <c>amplitude</c>. Every array is checked before the call: null
    /// arrays and arrays of different lengths throw <see cref="ArgumentException"/>
    /// (<see cref="ArgumentNullException"/> for null), so the library never reads or writes past one. A
    /// fractal sum's output may be its x or y array; the simplex outputs must be arrays of their own. The
    /// functions keep no state and are safe from any thread. libKilnNoise.so is loaded as
    /// <c>DllImport("KilnNoise")</c>, the way <see cref="Native"/> loads libKilnNative.so.
    /// </remarks>
    public static class Noise
    {
        const string Library = "KilnNoise";

        /// <summary>The interface version of libKilnNoise.so this binding is written for.</summary>
        public const int InterfaceVersion = 1;

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        [return: MarshalAs(UnmanagedType.I1)]
        static extern bool KilnNoise_VersionCheck(int version);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern IntPtr KilnNoise_InstructionSet();

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void snoise1_32_batch(float[] x, float[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void snoise2_32_batch(float[] x, float[] y, float[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void sdnoise1_32_batch(float[] x, float[] output, float[] dx, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void sdnoise2_32_batch(float[] x, float[] y, float[] output, float[] dx, float[] dy,
                                             UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void snoise1_64_batch(double[] x, double[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void snoise2_64_batch(double[] x, double[] y, double[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void sdnoise1_64_batch(double[] x, double[] output, double[] dx, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void sdnoise2_64_batch(double[] x, double[] y, double[] output, double[] dx, double[] dy,
                                             UIntPtr count);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void turbulence_32_batch(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                               float lacunarity, float gain, float[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void billow_32_batch(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                           float lacunarity, float gain, float[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void ridge_32_batch(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                          float lacunarity, float gain, float[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void sharp_32_batch(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                          float lacunarity, float gain, float[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void turbulence_iq_32_batch(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                                  float lacunarity, float gain, float[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void billow_iq_32_batch(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                              float lacunarity, float gain, float[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void ridge_iq_32_batch(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                             float lacunarity, float gain, float[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void sharp_iq_32_batch(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                             float lacunarity, float gain, float[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void turbulence_warp_32_batch(int octaves, float[] x, float[] y, float frequency,
                                                    float amplitude, float lacunarity, float gain, float warp,
                                                    float[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void billow_warp_32_batch(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                                float lacunarity, float gain, float warp, float[] output,
                                                UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void ridge_warp_32_batch(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                               float lacunarity, float gain, float warp, float[] output,
                                               UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void sharp_warp_32_batch(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                               float lacunarity, float gain, float warp, float[] output,
                                               UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void jordan_32_batch(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                           float lacunarity, float gain, float warp, float damp, float dampScale,
                                           float[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void turbulence_64_batch(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                               double lacunarity, double gain, double[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void billow_64_batch(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                           double lacunarity, double gain, double[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void ridge_64_batch(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                          double lacunarity, double gain, double[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void sharp_64_batch(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                          double lacunarity, double gain, double[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void turbulence_iq_64_batch(int octaves, double[] x, double[] y, double frequency,
                                                  double amplitude, double lacunarity, double gain, double[] output,
                                                  UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void billow_iq_64_batch(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                              double lacunarity, double gain, double[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void ridge_iq_64_batch(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                             double lacunarity, double gain, double[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void sharp_iq_64_batch(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                             double lacunarity, double gain, double[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void turbulence_warp_64_batch(int octaves, double[] x, double[] y, double frequency,
                                                    double amplitude, double lacunarity, double gain, double warp,
                                                    double[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void billow_warp_64_batch(int octaves, double[] x, double[] y, double frequency,
                                                double amplitude, double lacunarity, double gain, double warp,
                                                double[] output, UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void ridge_warp_64_batch(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                               double lacunarity, double gain, double warp, double[] output,
                                               UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void sharp_warp_64_batch(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                               double lacunarity, double gain, double warp, double[] output,
                                               UIntPtr count);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        static extern void jordan_64_batch(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                           double lacunarity, double gain, double warp, double damp, double dampScale,
                                           double[] output, UIntPtr count);

        /// <summary>True when the loaded libKilnNoise.so accepts <see cref="InterfaceVersion"/>.</summary>
        public static bool VersionMatches
        {
            get { return KilnNoise_VersionCheck(InterfaceVersion); }
        }

        /// <summary>The instruction set the float 2-D functions run on: scalar, sse2, avx2 or avx512.</summary>
        public static string InstructionSet
        {
            get { return Marshal.PtrToStringAnsi(KilnNoise_InstructionSet()); }
        }

        // The number of points after checking that every array is there and
        // as long as the first; outputs must not be an input.
        static UIntPtr Count(Array[] inputs, Array[] outputs)
        {
            string[] names = { "x", "y" };
            string[] outputNames = { "output", "dx", "dy" };
            for (int k = 0; k < inputs.Length; ++k)
                if (inputs[k] == null) throw new ArgumentNullException(names[k]);
            for (int k = 0; k < outputs.Length; ++k)
            {
                if (outputs[k] == null) throw new ArgumentNullException(outputNames[k]);
                foreach (Array other in inputs)
                    if (ReferenceEquals(outputs[k], other))
                        throw new ArgumentException("must be an array of its own, not an input", outputNames[k]);
                for (int j = 0; j < k; ++j)
                    if (ReferenceEquals(outputs[k], outputs[j]))
                        throw new ArgumentException("must be an array of its own, not another output",
                                                    outputNames[k]);
            }
            int count = inputs[0].Length;
            for (int k = 1; k < inputs.Length; ++k) Same(names[k], inputs[k], count);
            for (int k = 0; k < outputs.Length; ++k) Same(outputNames[k], outputs[k], count);
            return (UIntPtr)(uint)count;
        }

        static void Same(string name, Array array, int count)
        {
            if (array.Length != count)
                throw new ArgumentException(name + " holds " + array.Length + " elements for " + count + " points",
                                            name);
        }

        // A fractal sum's output may be x or y.
        static UIntPtr FractalCount(Array x, Array y, Array output)
        {
            if (output == null) throw new ArgumentNullException("output");
            UIntPtr count = Count(new[] { x, y }, new Array[0]);
            Same("output", output, x.Length);
            return count;
        }

        /// <summary>1-D simplex noise at every x[k], into output[k].</summary>
        /// <exception cref="ArgumentException">
        /// An array is null, the two differ in length, or are the same.
        /// </exception>
        public static void Snoise1(float[] x, float[] output)
        {
            snoise1_32_batch(x, output, Count(new Array[] { x }, new Array[] { output }));
        }

        /// <inheritdoc cref="Snoise1(float[], float[])"/>
        public static void Snoise1(double[] x, double[] output)
        {
            snoise1_64_batch(x, output, Count(new Array[] { x }, new Array[] { output }));
        }

        /// <summary>2-D simplex noise at every (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">
        /// An array is null, they differ in length, or output is an input.
        /// </exception>
        public static void Snoise2(float[] x, float[] y, float[] output)
        {
            snoise2_32_batch(x, y, output, Count(new Array[] { x, y }, new Array[] { output }));
        }

        /// <inheritdoc cref="Snoise2(float[], float[], float[])"/>
        public static void Snoise2(double[] x, double[] y, double[] output)
        {
            snoise2_64_batch(x, y, output, Count(new Array[] { x, y }, new Array[] { output }));
        }

        /// <summary>1-D simplex noise at every x[k] into output[k], and into dx[k] the derivative of the
        /// unscaled sum (the noise is scaled by 65/27).</summary>
        /// <exception cref="ArgumentException">
        /// An array is null, they differ in length, or two share an array.
        /// </exception>
        public static void Sdnoise1(float[] x, float[] output, float[] dx)
        {
            sdnoise1_32_batch(x, output, dx, Count(new Array[] { x }, new Array[] { output, dx }));
        }

        /// <inheritdoc cref="Sdnoise1(float[], float[], float[])"/>
        public static void Sdnoise1(double[] x, double[] output, double[] dx)
        {
            sdnoise1_64_batch(x, output, dx, Count(new Array[] { x }, new Array[] { output, dx }));
        }

        /// <summary>2-D simplex noise at every (x[k], y[k]) into output[k], and into dx[k] and dy[k] the
        /// partial derivatives of the unscaled sum, each multiplied by 4.</summary>
        /// <exception cref="ArgumentException">
        /// An array is null, they differ in length, or two share an array.
        /// </exception>
        public static void Sdnoise2(float[] x, float[] y, float[] output, float[] dx, float[] dy)
        {
            sdnoise2_32_batch(x, y, output, dx, dy, Count(new Array[] { x, y }, new Array[] { output, dx, dy }));
        }

        /// <inheritdoc cref="Sdnoise2(float[], float[], float[], float[], float[])"/>
        public static void Sdnoise2(double[] x, double[] y, double[] output, double[] dx, double[] dy)
        {
            sdnoise2_64_batch(x, y, output, dx, dy, Count(new Array[] { x, y }, new Array[] { output, dx, dy }));
        }

        /// <summary>The turbulence_32 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void Turbulence(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                      float lacunarity, float gain, float[] output)
        {
            turbulence_32_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output,
                                FractalCount(x, y, output));
        }

        /// <summary>The billow_32 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void Billow(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                  float lacunarity, float gain, float[] output)
        {
            billow_32_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output, FractalCount(x, y, output));
        }

        /// <summary>The ridge_32 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void Ridge(int octaves, float[] x, float[] y, float frequency, float amplitude, float lacunarity,
                                 float gain, float[] output)
        {
            ridge_32_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output, FractalCount(x, y, output));
        }

        /// <summary>The sharp_32 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void Sharp(int octaves, float[] x, float[] y, float frequency, float amplitude, float lacunarity,
                                 float gain, float[] output)
        {
            sharp_32_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output, FractalCount(x, y, output));
        }

        /// <summary>The turbulence_iq_32 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void TurbulenceIq(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                        float lacunarity, float gain, float[] output)
        {
            turbulence_iq_32_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output,
                                   FractalCount(x, y, output));
        }

        /// <summary>The billow_iq_32 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void BillowIq(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                    float lacunarity, float gain, float[] output)
        {
            billow_iq_32_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output,
                               FractalCount(x, y, output));
        }

        /// <summary>The ridge_iq_32 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void RidgeIq(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                   float lacunarity, float gain, float[] output)
        {
            ridge_iq_32_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output,
                              FractalCount(x, y, output));
        }

        /// <summary>The sharp_iq_32 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void SharpIq(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                   float lacunarity, float gain, float[] output)
        {
            sharp_iq_32_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output,
                              FractalCount(x, y, output));
        }

        /// <summary>The turbulence_warp_32 fractal sum at every point (x[k], y[k]), into output[k];
        /// warp as for the per-point export.</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void TurbulenceWarp(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                          float lacunarity, float gain, float warp, float[] output)
        {
            turbulence_warp_32_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, warp, output,
                                     FractalCount(x, y, output));
        }

        /// <summary>The billow_warp_32 fractal sum at every point (x[k], y[k]), into output[k];
        /// warp as for the per-point export.</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void BillowWarp(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                      float lacunarity, float gain, float warp, float[] output)
        {
            billow_warp_32_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, warp, output,
                                 FractalCount(x, y, output));
        }

        /// <summary>The ridge_warp_32 fractal sum at every point (x[k], y[k]), into output[k];
        /// warp as for the per-point export.</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void RidgeWarp(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                     float lacunarity, float gain, float warp, float[] output)
        {
            ridge_warp_32_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, warp, output,
                                FractalCount(x, y, output));
        }

        /// <summary>The sharp_warp_32 fractal sum at every point (x[k], y[k]), into output[k];
        /// warp as for the per-point export.</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void SharpWarp(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                     float lacunarity, float gain, float warp, float[] output)
        {
            sharp_warp_32_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, warp, output,
                                FractalCount(x, y, output));
        }

        /// <summary>The jordan_32 fractal sum at every point (x[k], y[k]), into output[k];
        /// warp, damp, dampScale as for the per-point export.</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void Jordan(int octaves, float[] x, float[] y, float frequency, float amplitude,
                                  float lacunarity, float gain, float warp, float damp, float dampScale,
                                  float[] output)
        {
            jordan_32_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, warp, damp, dampScale, output,
                            FractalCount(x, y, output));
        }

        /// <summary>The turbulence_64 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void Turbulence(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                      double lacunarity, double gain, double[] output)
        {
            turbulence_64_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output,
                                FractalCount(x, y, output));
        }

        /// <summary>The billow_64 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void Billow(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                  double lacunarity, double gain, double[] output)
        {
            billow_64_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output, FractalCount(x, y, output));
        }

        /// <summary>The ridge_64 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void Ridge(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                 double lacunarity, double gain, double[] output)
        {
            ridge_64_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output, FractalCount(x, y, output));
        }

        /// <summary>The sharp_64 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void Sharp(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                 double lacunarity, double gain, double[] output)
        {
            sharp_64_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output, FractalCount(x, y, output));
        }

        /// <summary>The turbulence_iq_64 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void TurbulenceIq(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                        double lacunarity, double gain, double[] output)
        {
            turbulence_iq_64_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output,
                                   FractalCount(x, y, output));
        }

        /// <summary>The billow_iq_64 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void BillowIq(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                    double lacunarity, double gain, double[] output)
        {
            billow_iq_64_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output,
                               FractalCount(x, y, output));
        }

        /// <summary>The ridge_iq_64 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void RidgeIq(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                   double lacunarity, double gain, double[] output)
        {
            ridge_iq_64_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output,
                              FractalCount(x, y, output));
        }

        /// <summary>The sharp_iq_64 fractal sum at every point (x[k], y[k]), into output[k].</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void SharpIq(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                   double lacunarity, double gain, double[] output)
        {
            sharp_iq_64_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, output,
                              FractalCount(x, y, output));
        }

        /// <summary>The turbulence_warp_64 fractal sum at every point (x[k], y[k]), into output[k];
        /// warp as for the per-point export.</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void TurbulenceWarp(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                          double lacunarity, double gain, double warp, double[] output)
        {
            turbulence_warp_64_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, warp, output,
                                     FractalCount(x, y, output));
        }

        /// <summary>The billow_warp_64 fractal sum at every point (x[k], y[k]), into output[k];
        /// warp as for the per-point export.</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void BillowWarp(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                      double lacunarity, double gain, double warp, double[] output)
        {
            billow_warp_64_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, warp, output,
                                 FractalCount(x, y, output));
        }

        /// <summary>The ridge_warp_64 fractal sum at every point (x[k], y[k]), into output[k];
        /// warp as for the per-point export.</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void RidgeWarp(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                     double lacunarity, double gain, double warp, double[] output)
        {
            ridge_warp_64_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, warp, output,
                                FractalCount(x, y, output));
        }

        /// <summary>The sharp_warp_64 fractal sum at every point (x[k], y[k]), into output[k];
        /// warp as for the per-point export.</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void SharpWarp(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                     double lacunarity, double gain, double warp, double[] output)
        {
            sharp_warp_64_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, warp, output,
                                FractalCount(x, y, output));
        }

        /// <summary>The jordan_64 fractal sum at every point (x[k], y[k]), into output[k];
        /// warp, damp, dampScale as for the per-point export.</summary>
        /// <exception cref="ArgumentException">An array is null, or the three differ in length.</exception>
        public static void Jordan(int octaves, double[] x, double[] y, double frequency, double amplitude,
                                  double lacunarity, double gain, double warp, double damp, double dampScale,
                                  double[] output)
        {
            jordan_64_batch(octaves, x, y, frequency, amplitude, lacunarity, gain, warp, damp, dampScale, output,
                            FractalCount(x, y, output));
        }
    }
}
