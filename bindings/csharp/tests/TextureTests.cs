// Kiln.Texture: loading (against binding_reference), the cache file and
// disposal; images come from a minimal PNG writer.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text;

namespace Kiln.Tests
{
    static partial class Program
    {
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
                Run(options["reference"], "texture", options["work"], image, c.NormalMap ? "1" : "0",
                    c.Dither ? "1" : "0", c.HighQuality ? "1" : "0");
                byte[] expected = File.ReadAllBytes(Work("texture.raw"));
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
            Check.Throws<ArgumentNullException>(() => Texture.FromFile(null), "a null image path");
            // A cache file that ends within its header still gives a buffer to free.
            File.WriteAllBytes(Work("short.cache"), new byte[] { 4, 0, 0, 0, 4, 0, 0, 0, 3, 0 });
            using (Texture t = Texture.FromCache(Work("short.cache")))
            {
                Check.Equal(0, t.Size, "size of a cache file cut within its header");
                Check.Equal(0, t.ToArray().Length, "bytes of a cache file cut within its header");
            }
        }
    }
}
