"""The exports that pass or return small records by value, against C++ calls:
the terrain masks and lookups, and the water rasterizer."""

import ctypes

import numpy as np
import pytest

from conftest import run

MASKS_2 = ["get_plains", "get_aridgrass", "get_dirtstones", "get_sandstones"]
MASKS_3 = ["get_plains_height", "get_sandstones_height", "get_aridforest", "get_tempforest", "get_tundraforest",
           "get_arcticforest"]  # fmt: skip


@pytest.fixture(scope="module")
def surface(binding_reference, tmp_path_factory):
    out = tmp_path_factory.mktemp("surface")
    run([binding_reference, "surface", out])
    return lambda name, dtype=np.float32: np.fromfile(out / f"{name}.raw", dtype=dtype)


def pointer(array, ctype):
    return array.ctypes.data_as(ctypes.POINTER(ctype))


def test_terrain_masks_after_init_match_cpp(kiln, surface):
    n = kiln.native
    x, z, h = surface("x"), surface("z"), surface("h")
    with kiln.terrain_lock:
        n.init_terrain_utils(n.Vector3(6000.0, 900.0, 5000.0), 4242)  # as tests/support/reference_surface.cpp
        got = {name: [getattr(n, name)(a, b) for a, b in zip(x.tolist(), z.tolist())] for name in MASKS_2}
        got |= {name: [getattr(n, name)(a, b, c) for a, b, c in zip(x.tolist(), z.tolist(), h.tolist())]
                for name in MASKS_3}  # fmt: skip
    for name, values in got.items():
        want = surface(name)
        assert len(np.unique(want)) > 10, f"{name}: the points see too few values"
        assert np.array_equal(np.float32(values).view(np.uint32), want.view(np.uint32)), name


def test_height_lookup_and_both_normals_match_cpp(kiln, surface):
    n = kiln.native
    res = 9
    height = surface("surface_height", "<i2")
    hp = pointer(height, ctypes.c_int16)
    size = n.Vector3(6000.0, 900.0, 5000.0)
    lookups, normals = [], []
    for i in range(50):  # the positions of reference_surface.cpp, in float32 steps
        u = np.float32(i % 10) * np.float32(0.1234) - np.float32(0.05)
        w = np.float32(i // 10) * np.float32(0.2468)
        lookups.append(n.get_height(hp, res, u, w))
        a = n.get_normal_texel(hp, res, size, i % res, (i * 5) % res)
        b = n.get_normal_uv(hp, res, size, u, w)
        normals += [a.x, a.y, a.z, b.x, b.y, b.z]
    assert np.array_equal(np.float32(lookups).view(np.uint32), surface("get_height").view(np.uint32))
    assert np.array_equal(np.float32(normals).view(np.uint32), surface("get_normal").view(np.uint32))


def test_water_interaction_and_triangle_match_cpp(kiln, surface):
    n = kiln.native
    image = n.WaterRasterImage.from_buffer_copy(surface("water_image", np.uint8).tobytes())
    target = n.WaterRasterTarget.from_buffer_copy(surface("water_target", np.uint8).tobytes())
    assert (image.width, image.rowShift, target.stride, target.scaleY, target.tilesPerRow) == (16, 4, 128, 2.0, 4)
    texels = surface("water_texels", np.uint8).copy()
    pixels = np.zeros(128 * 128, np.uint8)
    tile_mask = np.zeros(16, np.uint8)
    tile_list = np.full(16, -1, np.int16)
    tile_count = ctypes.c_int32(0)
    n.Water_RasterBindImage(ctypes.byref(image), pointer(texels, ctypes.c_uint8))
    n.Water_RasterBindTarget(ctypes.byref(target), pointer(pixels, ctypes.c_uint8),
                             pointer(tile_mask, ctypes.c_uint8), pointer(tile_list, ctypes.c_int16),
                             ctypes.byref(tile_count))  # fmt: skip
    n.Water_RasterInteraction(n.Vector2(12.5, 15.25), n.Vector2(1.5, 1.25), 33.0, 0.75, 0.125)
    n.RasterizeTriangle(n.Point2D(70 * 256, 60 * 256), n.Point2D(120 * 256, 70 * 256),
                        n.Point2D(90 * 256 + 128, 124 * 256), n.Vector2(0.5, 0.5), n.Vector2(15.5, 0.5),
                        n.Vector2(8.0, 15.5), 200, 7)  # fmt: skip
    want = surface("water_pixels", np.uint8)
    assert 0 < np.count_nonzero(want) < want.size // 2
    np.testing.assert_array_equal(pixels, want)
    np.testing.assert_array_equal(tile_mask, surface("water_tile_mask", np.uint8))
    np.testing.assert_array_equal(tile_list, surface("water_tile_list", "<i2"))
    assert tile_count.value == surface("water_tile_count", "<i4")[0]
    # Clearing one tile row band through the binding.
    n.Water_RasterClearTile(pointer(pixels, ctypes.c_uint8), 32 * 128 + 64, 128, 32, 32)
    assert not pixels.reshape(128, 128)[32:64, 64:96].any()
    np.testing.assert_array_equal(pixels.reshape(128, 128)[:32], want.reshape(128, 128)[:32])
