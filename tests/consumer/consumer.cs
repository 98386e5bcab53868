// A Mono host of the installed Kiln.dll: the library found by name, the
// interface accepted, one small world built.
using System;
using Kiln;

static class Consumer
{
    static int Main()
    {
        if (!Native.KilnNative_VersionCheck(5))
        {
            Console.Error.WriteLine("the loaded libKilnNative.so refuses interface version 5");
            return 1;
        }
        var world = new World(seed: 7u, res: 64, size: 4000f, bandAngle: 30f, climateAngle: 120f);
        Console.WriteLine("world 7 at 64: height at the centre " + world.NormalisedHeight(32, 32));
        return 0;
    }
}
