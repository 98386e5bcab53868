"""The ctypes layer: every export bound, the records laid out as in C."""

import ctypes
import subprocess

import numpy as np
import pytest


def dynamic_symbols(library_path):
    out = subprocess.run(["nm", "-D", "--defined-only", str(library_path)], capture_output=True, text=True,
                         check=True).stdout  # fmt: skip
    return {line.split()[-1] for line in out.splitlines() if line.strip()}


def test_every_export_is_bound_and_every_binding_exported(kiln, library_path):
    ours = {s for s in dynamic_symbols(library_path) if not s.startswith("stb")}
    bound = set(kiln.native.SYMBOLS.values())
    assert ours - bound == set(), "exported but not bound"
    assert bound - ours == set(), "bound but not exported"
    for name in kiln.native.SYMBOLS:
        assert getattr(kiln.native, name).argtypes is not None, name


@pytest.mark.parametrize(
    "record, size, offsets",
    [
        ("Vector2", 8, {"y": 4}),
        ("Vector3", 12, {"z": 8}),
        ("Point2D", 8, {"y": 4}),
        ("Matrix4", 64, {"m10": 4, "m01": 16, "m03": 48, "m33": 60}),
        ("WaterRasterImage", 20, {"rowShift": 16}),
        ("WaterRasterTarget", 52, {"originX": 12, "scaleX": 28, "tileShift": 40, "maxTile": 48}),
    ],
)
def test_records_match_the_c_layout(kiln, record, size, offsets):
    cls = getattr(kiln.native, record)
    assert ctypes.sizeof(cls) == size
    for field, offset in offsets.items():
        assert getattr(cls, field).offset == offset, field


def test_frame_queries(kiln):
    n = kiln.native
    assert [n.KilnNative_VersionCheck(v) for v in (4, 5, 6)] == [False, True, False]
    assert n.CPU_SupportsSSE41() is False
    assert isinstance(n.System_GetMemoryUsage(), int)


def height_map(values):
    h = np.ascontiguousarray(values, dtype=np.int16)
    return h, h.ctypes.data_as(ctypes.POINTER(ctypes.c_int16))


def test_vector3_returned_by_value_from_both_normal_overloads(kiln):
    n = kiln.native
    size = n.Vector3(300.0, 1000.0, 300.0)
    _, flat = height_map(np.full((4, 4), 20000))
    for normal in (n.get_normal_texel(flat, 4, size, 1, 2), n.get_normal_uv(flat, 4, size, 0.4, 0.6)):
        assert (normal.x, normal.y, normal.z) == (0.0, 1.0, 0.0)
    # Rising towards +x only: the normal leans to -x and stays in the x-y plane.
    _, ramp = height_map(np.tile(np.arange(4) * 3000, (4, 1)))
    for normal in (n.get_normal_texel(ramp, 4, size, 1, 1), n.get_normal_uv(ramp, 4, size, 0.5, 0.5)):
        assert normal.x < 0.0 < normal.y and normal.z == 0.0
    # ... and towards +z when the map is transposed.
    _, ramp_z = height_map(np.tile(np.arange(4) * 3000, (4, 1)).T)
    normal = n.get_normal_texel(ramp_z, 4, size, 1, 1)
    assert normal.z < 0.0 < normal.y and normal.x == 0.0


def test_get_height_reads_the_corners_of_a_map(kiln):
    values, h = height_map([[0, 3000], [6000, 9000]])
    scale = kiln.HEIGHT_SCALE
    cases = [((0.0, 0.0), 0), ((1.0, 0.0), 3000), ((0.0, 1.0), 6000), ((1.0, 1.0), 9000), ((2.0, -1.0), 3000)]
    for (u, v), element in cases:
        assert kiln.native.get_height(h, 2, u, v) == np.float32(element) * scale, (u, v)
