// The binding loads exactly the library it was built against, whatever
// stands earlier on Mono's search path, and explains a missing one.
using System;
using System.Diagnostics;
using System.IO;
using System.Linq;

namespace Kiln.Tests
{
    static partial class Program
    {
        const string PrintLoadedLibrary = "--print-loaded-library";

        // The libKilnNative files mapped into this process.
        static string[] LoadedLibraries()
        {
            return File.ReadAllLines("/proc/self/maps")
                .Select(l => l.Split(new[] { ' ' }, 6, StringSplitOptions.RemoveEmptyEntries))
                .Where(f => f.Length == 6 && Path.GetFileName(f[5]).StartsWith("libKilnNative", StringComparison.Ordinal))
                .Select(f => f[5]).Distinct().ToArray();
        }

        // Child mode: load the library and print which file it was.
        static int PrintLoaded()
        {
            try
            {
                Native.KilnNative_VersionCheck(0);
                Console.WriteLine(string.Join("\n", LoadedLibraries()));
                return 0;
            }
            catch (TypeInitializationException e)
            {
                Console.WriteLine(e.InnerException.GetType().Name + ": " + e.InnerException.Message);
                return 3;
            }
        }

        // Kiln.dll and this program copied into `folder`, with `config` as
        // Kiln.dll.config (none if null).
        static string CopyBinding(string folder, string config)
        {
            Directory.CreateDirectory(folder);
            string here = Path.GetDirectoryName(typeof(Program).Assembly.Location);
            foreach (string file in new[] { "Kiln.dll", "BindingTests.exe" })
                File.Copy(Path.Combine(here, file), Path.Combine(folder, file), true);
            if (config != null) File.WriteAllText(Path.Combine(folder, "Kiln.dll.config"), config);
            return Path.Combine(folder, "BindingTests.exe");
        }

        static string DllMap(string target)
        {
            return "<configuration>\n  <dllmap dll=\"KilnNative\" target=\"" + target + "\"/>\n</configuration>\n";
        }

        // Runs the child mode under mono with LD_LIBRARY_PATH set; exit code and output.
        static Tuple<int, string> RunChild(string program, string libraryPath)
        {
            var start = new ProcessStartInfo(options["mono"], Quote(program) + " " + PrintLoadedLibrary)
            {
                UseShellExecute = false,
                RedirectStandardOutput = true,
            };
            start.EnvironmentVariables["LD_LIBRARY_PATH"] = libraryPath;
            using (var process = Process.Start(start))
            {
                string output = process.StandardOutput.ReadToEnd();
                process.WaitForExit();
                return Tuple.Create(process.ExitCode, output.Trim());
            }
        }

        static void LoadsTheLibraryItWasBuiltAgainst()
        {
            // /proc/self/maps names files with every symbolic link resolved.
            string built = Run("readlink", "-f", options["library"]).Trim();
            Native.KilnNative_VersionCheck(0);
            Check.Equal(built, string.Join(" ", LoadedLibraries()), "library loaded by this test");

            // Decoys where Mono looks first (beside Kiln.dll) and where the
            // system loader looks first (LD_LIBRARY_PATH): a decoy's version
            // check fails, and /proc/self/maps names the file either way.
            string folder = Work("decoys");
            string copy = CopyBinding(folder, DllMap(Path.GetFullPath(options["library"])));
            File.Copy(options["decoy"], Path.Combine(folder, "libKilnNative.so"), true);
            var run = RunChild(copy, Path.GetDirectoryName(Path.GetFullPath(options["decoy"])));
            Check.Equal(0, run.Item1, "child with decoys: " + run.Item2);
            Check.Equal(built, run.Item2, "library loaded past the decoys");
        }

        static void ExplainsAMissingLibrary()
        {
            string folder = Work("missing");
            string target = Path.Combine(folder, "nowhere", "libKilnNative.so");
            var run = RunChild(CopyBinding(folder, DllMap(target)), "");
            Check.Equal(3, run.Item1, "exit code of the child: " + run.Item2);
            foreach (string part in new[] { "DllNotFoundException", "dllmap", target, "does not exist",
                                            "To fix it", "LD_LIBRARY_PATH" })
                Check.True(run.Item2.Contains(part), "the explanation names '" + part + "': " + run.Item2);

            run = RunChild(CopyBinding(Work("unmapped"), null), "/no/such/folder");
            if (run.Item1 == 3)  // unless a copy is installed where the system loader finds it
                foreach (string part in new[] { Work("unmapped"), "/usr/lib", "LD_LIBRARY_PATH (/no/such/folder)" })
                    Check.True(run.Item2.Contains(part), "the explanation names '" + part + "': " + run.Item2);
        }
    }
}
