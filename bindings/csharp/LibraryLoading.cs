// Loads libKilnNative before Native's first call, so that a missing library
// is reported with where it was looked for and how to fix it rather than as
// Mono's bare DllNotFoundException. Kiln.dll.config beside Kiln.dll maps the
// library to the exact file it was built against; without that map Mono
// searches beside Kiln.dll, then /usr/lib, then through the system loader.
using System;
using System.IO;
using System.Text.RegularExpressions;

namespace Kiln
{
    public static partial class Native
    {
        // Runs before any member of Native is used. A failure here reaches
        // the caller as a TypeInitializationException whose InnerException
        // is the DllNotFoundException explained below.
        static Native()
        {
            try
            {
                KilnNative_VersionCheck(0);
            }
            catch (DllNotFoundException e)
            {
                throw new DllNotFoundException(LibraryLoading.Explain(e.Message), e);
            }
        }
    }

    internal static class LibraryLoading
    {
        internal static string Explain(string monoMessage)
        {
            string assembly = typeof(Native).Assembly.Location;
            string folder = Path.GetDirectoryName(assembly);
            string config = assembly + ".config";
            string target = MappedTarget(config);
            string searched;
            if (target != null)
                searched = string.Format("the dllmap in {0} names {1}, {2}; Mono looks nowhere else", config, target,
                                         File.Exists(target) ? "which exists but did not load (" + monoMessage + ")"
                                                             : "which does not exist");
            else
                searched = string.Format(
                    "Mono looked beside Kiln.dll in {0}, in /usr/lib, then through the system loader: " +
                        "LD_LIBRARY_PATH ({1}), the ldconfig cache, /lib and /usr/lib",
                    folder, Environment.GetEnvironmentVariable("LD_LIBRARY_PATH") ?? "not set");
            return "libKilnNative.so could not be loaded: " + searched + ". To fix it, build the library " +
                   "(cmake --build build) or install the runtime package, then " +
                   (target != null ? "point that dllmap's target at the file, or remove the map and " : "") +
                   "put libKilnNative.so beside Kiln.dll or its folder on LD_LIBRARY_PATH.";
        }

        // The target of Kiln.dll.config's dllmap for the library, if any.
        private static string MappedTarget(string config)
        {
            if (!File.Exists(config)) return null;
            Match m = Regex.Match(File.ReadAllText(config), "<dllmap[^>]*dll=\"" + Native.Library +
                                                                "\"[^>]*target=\"([^\"]*)\"");
            return m.Success ? m.Groups[1].Value : null;
        }
    }
}
