"""Block-compressed, mipmapped textures from image files, and the cache file."""

import ctypes
import os
from ctypes import POINTER, byref, c_int, c_uint8

from . import _arrays, native

# A cache file starts with width, height, channels and size as int32.
_CACHE_HEADER_BYTES = 16


class Texture:
    """Block data of all mipmap levels (level 0 first, block rows bottom-up).

    width and height are level 0's (powers of two); channels is 4 for BC3
    blocks with alpha, 3 for BC1 blocks.
    """

    def __init__(self, data, width, height, channels):
        self.data = bytes(data)
        self.width = width
        self.height = height
        self.channels = channels

    @property
    def size(self):
        return len(self.data)

    def __repr__(self):
        return f"Texture({self.width}x{self.height}, channels={self.channels}, {self.size} bytes)"

    def __eq__(self, other):
        if not isinstance(other, Texture):
            return NotImplemented
        return (self.data, self.width, self.height, self.channels) == (
            other.data, other.width, other.height, other.channels)  # fmt: skip


def _path(path):
    encoded = os.fsencode(path)
    if b"\0" in encoded:
        raise ValueError(f"{path!r}: a path cannot hold a NUL byte")
    return encoded


def _take(data, size, width, height, channels):
    """Copies the library's buffer into a Texture and releases it, exactly once."""
    try:
        return Texture(ctypes.string_at(data, size.value), width.value, height.value, channels.value)
    finally:
        native.free_texture(byref(data))


def load_texture(path, normal_map=False, dither=False, high_quality=False):
    """Loads an image file (PNG, JPEG, BMP, TGA, PGM/PPM, HDR, ...) into a Texture.

    Raises ValueError naming the file when it cannot be opened or decoded.
    """
    encoded = _path(path)
    data = POINTER(c_uint8)()
    size, width, height, channels = c_int(0), c_int(0), c_int(0), c_int(0)
    native.load_texture_from_file(encoded, byref(data), byref(size), byref(width), byref(height),
                                  byref(channels), bool(normal_map), bool(dither), bool(high_quality))  # fmt: skip
    if not data:
        name = os.fsdecode(encoded)
        raise ValueError(f"cannot load texture {name!r}: missing, unreadable or not a decodable image")
    return _take(data, size, width, height, channels)


def save_texture_cache(path, texture):
    """Writes a Texture to a cache file; OSError naming it when it was not written whole."""
    encoded = _path(path)
    if not isinstance(texture, Texture):
        raise ValueError(f"expected a Texture, got {type(texture).__name__}")
    width = _arrays.int_in("width", texture.width, -(2**31), 2**31 - 1)
    height = _arrays.int_in("height", texture.height, -(2**31), 2**31 - 1)
    channels = _arrays.int_in("channels", texture.channels, -(2**31), 2**31 - 1)
    size = _arrays.int_in("size", len(texture.data), 0, 2**31 - 1)
    buffer = (c_uint8 * size).from_buffer_copy(texture.data)
    native.save_texture_to_cache(encoded, buffer, size, width, height, channels)
    # The export reports nothing: a folder that is missing or a full disk
    # shows only in what reached the file.
    try:
        written = os.path.getsize(encoded)
    except OSError:
        written = -1
    if written != _CACHE_HEADER_BYTES + size:
        raise OSError(f"could not write texture cache {os.fsdecode(encoded)!r}")


def load_texture_cache(path):
    """Reads a cache file written by save_texture_cache into a Texture.

    Raises ValueError naming the file when it cannot be opened or its size
    field is negative. A file that ends early reads as zeros from there on.
    """
    encoded = _path(path)
    data = POINTER(c_uint8)()
    size, width, height, channels = c_int(0), c_int(0), c_int(0), c_int(0)
    native.load_texture_from_cache(encoded, byref(data), byref(size), byref(width), byref(height), byref(channels))
    if not data:
        raise ValueError(f"cannot load texture cache {os.fsdecode(encoded)!r}: missing, unreadable or corrupt")
    return _take(data, size, width, height, channels)

__all__ = ["Texture", "load_texture", "save_texture_cache", "load_texture_cache"]
