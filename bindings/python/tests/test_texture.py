"""Textures: loading image files, the cache file, and releasing the library's buffer."""

import struct
import zlib

import numpy as np
import pytest


def write_png(path, pixels):
    """An 8-bit PNG of a (height, width, channels) uint8 array, channels 3 or 4."""
    height, width, channels = pixels.shape
    colour_type = {3: 2, 4: 6}[channels]

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + pixels[y].tobytes() for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
                     + chunk(b"IEND", b""))  # fmt: skip
    return path


def block_bytes(width, height, block):
    """Bytes of a full mipmap chain of 4x4 blocks, down to 1x1."""
    total = 0
    while True:
        total += max(1, (width + 3) // 4) * max(1, (height + 3) // 4) * block
        if width == 1 and height == 1:
            return total
        width, height = max(1, width // 2), max(1, height // 2)


@pytest.fixture
def frees(kiln, monkeypatch):
    """Counts free_texture calls, checking each gets a live buffer and leaves null."""
    real = kiln.native.free_texture
    calls = []

    def spy(pointer):
        assert pointer._obj, "free_texture given a null buffer"
        real(pointer)
        assert not pointer._obj, "buffer not reset to null"
        calls.append(1)

    monkeypatch.setattr(kiln.native, "free_texture", spy)
    return calls


def pattern(height, width, channels):
    y, x, c = np.indices((height, width, channels))
    return ((x * 37 + y * 59 + c * 83) % 256).astype(np.uint8)


@pytest.mark.parametrize(
    "name, pixels, width, height, channels, block",
    [
        ("RGBA 8x4 gives BC3 blocks", pattern(4, 8, 4), 8, 4, 4, 16),
        ("RGB 16x16 gives BC1 blocks", pattern(16, 16, 3), 16, 16, 3, 8),
    ],
)
def test_image_file_round_trips_through_the_cache(kiln, frees, tmp_path, name, pixels, width, height, channels,
                                                  block):  # fmt: skip
    texture = kiln.load_texture(write_png(tmp_path / "image.png", pixels))
    assert (texture.width, texture.height, texture.channels) == (width, height, channels)
    assert isinstance(texture.data, bytes) and texture.size == block_bytes(width, height, block)
    assert len(frees) == 1
    kiln.save_texture_cache(tmp_path / "image.cache", texture)
    stored = (tmp_path / "image.cache").read_bytes()
    assert stored[:16] == struct.pack("<4i", width, height, channels, texture.size)
    assert kiln.load_texture_cache(str(tmp_path / "image.cache")) == texture
    assert len(frees) == 2


def test_loader_flags_reach_the_library(kiln, tmp_path):
    path = write_png(tmp_path / "normals.png", pattern(8, 8, 4))
    plain = kiln.load_texture(path)
    assert kiln.load_texture(path, normal_map=True).data != plain.data
    assert kiln.load_texture(path, high_quality=True).size == plain.size


def test_refused_files_raise_value_error_naming_them(kiln, frees, tmp_path):
    (tmp_path / "notes.png").write_text("not an image")
    (tmp_path / "negative.cache").write_bytes(struct.pack("<4i", 4, 4, 3, -8))
    cases = [
        (lambda: kiln.load_texture(tmp_path / "missing.png"), "missing.png"),
        (lambda: kiln.load_texture(tmp_path / "notes.png"), "notes.png"),
        (lambda: kiln.load_texture_cache(tmp_path / "missing.cache"), "missing.cache"),
        (lambda: kiln.load_texture_cache(tmp_path / "negative.cache"), "negative.cache"),
        (lambda: kiln.load_texture("image\0.png"), "NUL"),
        (lambda: kiln.save_texture_cache(tmp_path / "x.cache", b"raw bytes"), "Texture"),
    ]
    for call, named in cases:
        with pytest.raises(ValueError, match=named):
            call()
    assert frees == [], "nothing was allocated, so nothing may be freed"


def test_cache_that_cannot_be_written_raises_naming_it(kiln, tmp_path):
    texture = kiln.Texture(b"\0" * 8, 4, 4, 3)
    with pytest.raises(OSError, match="no-such-folder"):
        kiln.save_texture_cache(tmp_path / "no-such-folder" / "x.cache", texture)


def test_short_cache_file_gives_an_empty_texture_freed_once(kiln, frees, tmp_path):
    (tmp_path / "short.cache").write_bytes(struct.pack("<3i", 4, 4, 3))
    texture = kiln.load_texture_cache(tmp_path / "short.cache")
    assert (texture.width, texture.height, texture.channels, texture.data) == (4, 4, 3, b"")
    assert len(frees) == 1
