using System;
using System.IO;
using System.Runtime.InteropServices;

namespace Kiln
{
    /// <summary>
    /// A block-compressed, mipmapped texture whose data buffer the library allocated; releases it with
    /// free_texture exactly once (on <see cref="Dispose"/>, or from a finalizer if the owner forgot).
    /// </summary>
    /// <remarks>The library would crash on a null path, so the path arguments are checked here.</remarks>
    public sealed class Texture : IDisposable
    {
        private sealed class Buffer : SafeHandle
        {
            public Buffer(IntPtr data) : base(IntPtr.Zero, true)
            {
                SetHandle(data);
            }

            public override bool IsInvalid
            {
                get { return handle == IntPtr.Zero; }
            }

            protected override bool ReleaseHandle()
            {
                IntPtr data = handle;
                Native.free_texture(ref data);
                return true;
            }
        }

        private readonly Buffer buffer;

        /// <summary>Bytes of all mipmap levels.</summary>
        public int Size { get; private set; }
        /// <summary>Width of level 0 in texels, a power of two.</summary>
        public int Width { get; private set; }
        /// <summary>Height of level 0 in texels, a power of two.</summary>
        public int Height { get; private set; }
        /// <summary>4: BC3 blocks (with alpha); 3: BC1 blocks.</summary>
        public int Channels { get; private set; }

        private Texture(IntPtr data, int size, int width, int height, int channels)
        {
            buffer = new Buffer(data);
            Size = size;
            Width = width;
            Height = height;
            Channels = channels;
        }

        /// <summary>Loads and block-compresses an image file (PNG, JPEG, BMP, TGA, PNM, HDR, ...).</summary>
        /// <exception cref="ArgumentNullException">path is null.</exception>
        /// <exception cref="IOException">The file cannot be opened or decoded.</exception>
        public static Texture FromFile(string path, bool normalMap = false, bool dither = false,
                                       bool highQuality = false)
        {
            if (path == null) throw new ArgumentNullException("path");
            IntPtr data = IntPtr.Zero;
            int size, width, height, channels;
            Native.load_texture_from_file(path, ref data, out size, out width, out height, out channels, normalMap,
                                          dither, highQuality);
            if (data == IntPtr.Zero) throw new IOException("cannot open or decode " + path);
            return new Texture(data, size, width, height, channels);
        }

        /// <summary>Reads a cache file written by <see cref="SaveToCache"/>.</summary>
        /// <exception cref="ArgumentNullException">path is null.</exception>
        /// <exception cref="IOException">The file cannot be opened or holds a negative size.</exception>
        public static Texture FromCache(string path)
        {
            if (path == null) throw new ArgumentNullException("path");
            IntPtr data = IntPtr.Zero;
            int size, width, height, channels;
            Native.load_texture_from_cache(path, ref data, out size, out width, out height, out channels);
            if (data == IntPtr.Zero) throw new IOException("cannot read texture cache " + path);
            return new Texture(data, size, width, height, channels);
        }

        /// <summary>True once the buffer has been released.</summary>
        public bool IsDisposed
        {
            get { return buffer.IsClosed; }
        }

        /// <summary>The library's buffer of <see cref="Size"/> bytes; valid until Dispose.</summary>
        /// <exception cref="ObjectDisposedException">The texture was disposed.</exception>
        public IntPtr Data
        {
            get
            {
                if (buffer.IsClosed) throw new ObjectDisposedException("Texture");
                return buffer.DangerousGetHandle();
            }
        }

        /// <summary>Writes the texture to a cache file that <see cref="FromCache"/> reads back.</summary>
        /// <exception cref="ArgumentNullException">path is null.</exception>
        /// <exception cref="System.IO.IOException">the file does not hold this texture whole afterwards (the
        /// library reports no failure: a missing folder or a full disk leaves the previous file or none).</exception>
        public void SaveToCache(string path)
        {
            if (path == null) throw new ArgumentNullException("path");
            bool added = false;
            try
            {
                buffer.DangerousAddRef(ref added);
                Native.save_texture_to_cache(path, buffer.DangerousGetHandle(), Size, Width, Height, Channels);
                if (!CacheFileHolds(path, buffer.DangerousGetHandle()))
                    throw new IOException("cannot write texture cache " + path);
            }
            finally
            {
                if (added) buffer.DangerousRelease();
            }
        }

        // The header (width, height, channels, size; int32 little-endian) and
        // data that save_texture_to_cache writes, byte for byte.
        private bool CacheFileHolds(string path, IntPtr data)
        {
            const int HeaderBytes = 16;
            if (!File.Exists(path) || new FileInfo(path).Length != HeaderBytes + (long)Size) return false;
            using (var file = File.OpenRead(path))
            {
                var header = new byte[HeaderBytes];
                int[] fields = { Width, Height, Channels, Size };
                if (file.Read(header, 0, HeaderBytes) != HeaderBytes) return false;
                for (int k = 0; k < HeaderBytes; ++k)
                    if (header[k] != (byte)(fields[k / 4] >> (8 * (k % 4)))) return false;
                var expected = new byte[1 << 16];
                var actual = new byte[expected.Length];
                for (long done = 0; done < Size; done += expected.Length)
                {
                    int n = (int)Math.Min(expected.Length, Size - done);
                    Marshal.Copy(new IntPtr(data.ToInt64() + done), expected, 0, n);
                    if (file.Read(actual, 0, n) != n) return false;
                    for (int k = 0; k < n; ++k)
                        if (actual[k] != expected[k]) return false;
                }
            }
            return true;
        }

        /// <summary>A managed copy of the <see cref="Size"/> bytes of block data.</summary>
        public byte[] ToArray()
        {
            var bytes = new byte[Size];
            bool added = false;
            try
            {
                buffer.DangerousAddRef(ref added);
                Marshal.Copy(buffer.DangerousGetHandle(), bytes, 0, Size);
            }
            finally
            {
                if (added) buffer.DangerousRelease();
            }
            return bytes;
        }

        /// <summary>Releases the library's buffer (once; later calls do nothing).</summary>
        public void Dispose()
        {
            buffer.Dispose();
        }
    }
}
