using System;
using System.IO;
using System.Runtime.InteropServices;

namespace Kiln
{
    // Owns one texture data buffer that the library allocated; releases it with
    // free_texture exactly once (on Dispose, or from the SafeHandle's finalizer
    // if the owner forgot). The library would crash on a null path, so the
    // path arguments are checked here.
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

        public int Size { get; private set; }      // bytes of all mipmap levels
        public int Width { get; private set; }     // level 0, a power of two
        public int Height { get; private set; }
        public int Channels { get; private set; }  // 4: BC3 blocks, 3: BC1 blocks

        private Texture(IntPtr data, int size, int width, int height, int channels)
        {
            buffer = new Buffer(data);
            Size = size;
            Width = width;
            Height = height;
            Channels = channels;
        }

        // Loads and block-compresses an image file; IOException when the file
        // cannot be opened or decoded.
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

        // Reads a cache file written by SaveToCache; IOException when it cannot
        // be opened or holds a negative size.
        public static Texture FromCache(string path)
        {
            if (path == null) throw new ArgumentNullException("path");
            IntPtr data = IntPtr.Zero;
            int size, width, height, channels;
            Native.load_texture_from_cache(path, ref data, out size, out width, out height, out channels);
            if (data == IntPtr.Zero) throw new IOException("cannot read texture cache " + path);
            return new Texture(data, size, width, height, channels);
        }

        public bool IsDisposed
        {
            get { return buffer.IsClosed; }
        }

        // The library's buffer; valid until Dispose.
        public IntPtr Data
        {
            get
            {
                if (buffer.IsClosed) throw new ObjectDisposedException("Texture");
                return buffer.DangerousGetHandle();
            }
        }

        public void SaveToCache(string path)
        {
            if (path == null) throw new ArgumentNullException("path");
            bool added = false;
            try
            {
                buffer.DangerousAddRef(ref added);
                Native.save_texture_to_cache(path, buffer.DangerousGetHandle(), Size, Width, Height, Channels);
            }
            finally
            {
                if (added) buffer.DangerousRelease();
            }
        }

        // A managed copy of the Size bytes.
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

        public void Dispose()
        {
            buffer.Dispose();
        }
    }
}
