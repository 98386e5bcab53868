// The world parameters' defaults, ranges and checks: kiln-world's, in C#.
using System;
using System.Globalization;
using System.IO;

namespace Kiln
{
    /// <summary>
    /// The parameters that choose a world, with kiln-world's defaults and ranges, in the order every
    /// interface takes them (seed, res, size, band angle, climate angle, then the placement). A refused
    /// value throws <see cref="ArgumentOutOfRangeException"/> (or <see cref="ArgumentException"/>) whose
    /// message has the tool's wording: <c>size: 'NaN' is out of range (accepted: 1 to 1000000)</c>.
    /// </summary>
    public static class WorldParameters
    {
        /// <summary>The default seed, 20240917.</summary>
        public const uint DefaultSeed = 20240917u;
        /// <summary>The default resolution, 1024 texels along each side of every map.</summary>
        public const int DefaultRes = 1024;
        /// <summary>The default width and depth, 4000 metres.</summary>
        public const float DefaultSize = 4000f;
        /// <summary>The default direction of the height bands, 30 degrees.</summary>
        public const float DefaultBandAngle = 30f;
        /// <summary>The default direction of the climate zones, 120 degrees.</summary>
        public const float DefaultClimateAngle = 120f;
        /// <summary>The default height span, 1000 metres from normalised height 0 to 1.</summary>
        public const float DefaultHeightSpan = 1000f;

        /// <summary>The smallest width, depth and height span, 1 metre.</summary>
        public const float MinSize = 1f;
        /// <summary>The largest width, depth and height span, 1000000 metres.</summary>
        public const float MaxSize = 1000000f;
        /// <summary>The smallest angle, -360 degrees.</summary>
        public const float MinAngle = -360f;
        /// <summary>The largest angle, 360 degrees.</summary>
        public const float MaxAngle = 360f;
        /// <summary>The smallest resolution, 1.</summary>
        public const int MinRes = 1;
        /// <summary>Bytes of a world's four maps per texel: height 2, biome 4, topology 4, splat 8.</summary>
        public const int BytesPerTexel = 18;
        /// <summary>
        /// The largest resolution whose splat map (8 bytes a texel) fits in one .NET array, 16383; a
        /// <see cref="World"/> holds each map in one array.
        /// </summary>
        public const int MaxArrayRes = 16383;

        /// <summary>The machine's physical memory in bytes (MemTotal of /proc/meminfo).</summary>
        public static long MachineMemory()
        {
            foreach (string line in File.ReadLines("/proc/meminfo"))
                if (line.StartsWith("MemTotal:", StringComparison.Ordinal))
                    return long.Parse(line.Substring(9).Trim().Split(' ')[0], CultureInfo.InvariantCulture) * 1024;
            throw new IOException("/proc/meminfo names no MemTotal");
        }

        /// <summary>The largest res whose maps (res * res * <see cref="BytesPerTexel"/> bytes) fit in
        /// <paramref name="memory"/> bytes.</summary>
        public static int MaxRes(long memory)
        {
            long texels = memory / BytesPerTexel;
            long res = (long)Math.Sqrt(texels);
            while (res * res > texels) --res;
            while ((res + 1) * (res + 1) <= texels) ++res;
            return (int)Math.Min(res, int.MaxValue);
        }

        /// <summary>Checks a res: 1 to <see cref="MaxRes"/> of the machine's memory, and at most
        /// <see cref="MaxArrayRes"/>; a refusal names the bytes the maps would need.</summary>
        /// <exception cref="ArgumentOutOfRangeException">The res is out of range.</exception>
        public static int CheckRes(int res)
        {
            long memory = MachineMemory();
            int largest = Math.Min(MaxRes(memory), MaxArrayRes);
            // In decimal: res * res * 18 overflows a long for res near int.MaxValue.
            if (res > MaxRes(memory))
                throw Refused("res", res, "needs " + (decimal)res * res * BytesPerTexel +
                              " bytes for the maps, more than the machine's " + memory + " bytes of memory", MinRes,
                              largest);
            if (res > MaxArrayRes)
                throw Refused("res", res, "needs " + (decimal)res * res * 8 +
                              " bytes for the splat map, more than one .NET array holds", MinRes, largest);
            if (res < MinRes) throw Refused("res", res, "is out of range", MinRes, largest);
            return res;
        }

        /// <summary>Checks a width, depth or height span in metres: finite, 1 to 1000000.</summary>
        /// <exception cref="ArgumentOutOfRangeException">The value is out of range or not a number.</exception>
        public static float CheckSize(string name, float value)
        {
            return Within(name, value, MinSize, MaxSize);
        }

        /// <summary>Checks an angle in degrees: finite, -360 to 360.</summary>
        /// <exception cref="ArgumentOutOfRangeException">The value is out of range or not a number.</exception>
        public static float CheckAngle(string name, float value)
        {
            return Within(name, value, MinAngle, MaxAngle);
        }

        /// <summary>Checks a position: three finite numbers.</summary>
        /// <exception cref="ArgumentException">A coordinate is infinite or NaN.</exception>
        public static Vector3 CheckPosition(string name, Vector3 value)
        {
            if (!IsFinite(value.x) || !IsFinite(value.y) || !IsFinite(value.z))
                throw new ArgumentException(name + ": (" + Text(value.x) + ", " + Text(value.y) + ", " + Text(value.z) +
                                            ") is not three finite numbers", name);
            return value;
        }

        static float Within(string name, float value, float min, float max)
        {
            // NaN fails both comparisons.
            if (!(value >= min && value <= max)) throw Refused(name, value, "is out of range", min, max);
            return value;
        }

        static bool IsFinite(float v)
        {
            return !float.IsNaN(v) && !float.IsInfinity(v);
        }

        static string Text(object value)
        {
            return Convert.ToString(value, CultureInfo.InvariantCulture);
        }

        static ArgumentOutOfRangeException Refused(string name, object value, string why, object min, object max)
        {
            return new ArgumentOutOfRangeException(name, value, name + ": '" + Text(value) + "' " + why +
                                                                " (accepted: " + Text(min) + " to " + Text(max) + ")");
        }
    }
}
