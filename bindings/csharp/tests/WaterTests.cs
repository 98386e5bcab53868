// The water rasterizer through pinned bindings, against binding_reference.
using System;
using System.IO;
using System.Linq;
using System.Runtime.InteropServices;

namespace Kiln.Tests
{
    static partial class Program
    {
        static void WaterMatchesCxx()
        {
            // A 16 x 16 source and a 1200 x 1200 target of 64-pixel tiles whose
            // origin and scale put world x = p / 2 - 10 on pixel p.
            const int side = 1200, tilesPerRow = 19;
            var image = new[]
            {
                new WaterRasterImage { width = 16, height = 16, maxX = 15, maxY = 15, rowShift = 4 }
            };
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
                foreach (int n in new[] { texels.Length, pixels.Length, mask.Length, interactions.Length })
                    file.Write(n);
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
                    Native.Water_RasterInteraction(new Vector2(a[0], a[1]), new Vector2(a[2], a[3]), a[4], a[5],
                                                   a[6]);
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
