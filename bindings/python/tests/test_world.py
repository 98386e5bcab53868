"""Worlds built through the package against the C++ host order, and the helpers."""

import inspect
import math
import os
import re
import subprocess
import threading

import numpy as np
import pytest

from conftest import run

WORLDS = {
    "the documented example at res 256": dict(seed=12345, res=256, size=4000, band_angle=30, climate_angle=120),
    "odd res, every parameter away from the first": dict(
        seed=4000000000, res=131, size=6000, band_angle=-45, climate_angle=10.5, position=(-250.5, -310.25, 75),
        height_span=1400),
    "the defaults at res 2^6 + 1": dict(res=65),
}  # fmt: skip


def reference_maps(tool, out, w):
    run([tool, out, w.seed, w.res, *w.position, *w.extent, w.band_angle, w.climate_angle])
    res = w.res
    read = lambda name, dtype, shape: np.fromfile(out / f"{name}.raw", dtype=dtype).reshape(shape)  # noqa: E731
    return {
        "height": read("height", "<i2", (res, res)),
        "biome": read("biome", np.uint8, (4, res, res)),
        "topology": read("topology", "<i4", (res, res)),
        "splat": read("splat", np.uint8, (8, res, res)),
    }


@pytest.mark.parametrize("name", WORLDS)
def test_world_matches_the_cpp_host_bit_for_bit(kiln, write_world_maps, tmp_path, name):
    p = WORLDS[name]
    w = kiln.generate_world(**p)
    expected = reference_maps(write_world_maps, tmp_path, w)
    for field, dtype, shape in [("height", np.int16, (1,)), ("biome", np.uint8, (4,)),
                                ("topology", np.int32, (1,)), ("splat", np.uint8, (8,))]:  # fmt: skip
        got = getattr(w, field)
        assert got.dtype == dtype and got.flags.c_contiguous
        assert got.shape == (shape if shape != (1,) else ()) + (w.res, w.res)
        np.testing.assert_array_equal(got, expected[field], err_msg=field)
    assert (w.res, w.size) == (p["res"], float(p.get("size", 4000)))
    span = p.get("height_span", 1000)
    assert w.position == tuple(float(v) for v in p.get("position", (-w.size / 2, -span / 2, -w.size / 2)))


@pytest.fixture(scope="module")
def world(kiln):
    return kiln.generate_world(**WORLDS["the documented example at res 256"])


def test_heights_in_the_library_own_scale(kiln, world):
    n = world.normalised_height()
    assert n.dtype == np.float32
    np.testing.assert_array_equal(n, world.height.astype(np.float32) * np.float32(1 / 32766))
    metric = world.metric_height()
    np.testing.assert_array_equal(metric, n * np.float32(1000) + np.float32(-500))
    # Below the water line exactly where the metric height is below position.y + height_span / 2.
    np.testing.assert_array_equal(n < 0.5, metric < 0)


def test_topology_masks_by_name_and_flag(kiln, world):
    t = world.topology
    ocean = world.mask("ocean")
    assert ocean.dtype == bool and 0 < ocean.mean() < 1
    np.testing.assert_array_equal(ocean, (t & 0x80) != 0)
    np.testing.assert_array_equal(world.mask(kiln.Topology.OCEAN), ocean)
    np.testing.assert_array_equal(world.mask("Lake", "OCEAN"), (t & (0x80 | 0x10000)) != 0)
    np.testing.assert_array_equal(world.mask("shore_or_water"), (t & 0x00030198) != 0)
    assert kiln.Topology.UPLAND == 0x40000000 and kiln.Topology.SLOPE_EXEMPT == 0x00800400
    for bad in ("oceans", None, 1.5):
        with pytest.raises(ValueError):
            world.mask(bad)


def test_planes_by_name(kiln, world):
    for k, name in enumerate(kiln.BIOME_PLANES):
        assert np.shares_memory(world.biome_plane(name), world.biome[k])
        np.testing.assert_array_equal(world.biome_plane(name.upper()), world.biome[k])
    for k, name in enumerate(kiln.SPLAT_PLANES):
        np.testing.assert_array_equal(world.splat_plane(name), world.splat[k])
    assert kiln.SPLAT_PLANES[3] == "channel3" and not world.splat_plane("channel3").any()
    with pytest.raises(ValueError, match="known: arid"):
        world.biome_plane("desert")


def test_bad_world_arguments_raise_with_the_tool_wording_before_any_call(kiln):
    top, memory = kiln.max_res(), kiln.world_params.machine_memory()
    cases = [
        ("NaN size", dict(size=float("nan")), "size: 'nan' is out of range (accepted: 1 to 1000000)"),
        ("zero size", dict(size=0), "size: '0' is out of range (accepted: 1 to 1000000)"),
        ("negative size", dict(size=-4000.0), "size: '-4000.0' is out of range (accepted: 1 to 1000000)"),
        ("size rounding above the top", dict(size=1000000.1), "size: '1000000.1' is out of range"),
        ("size as text", dict(size="big"), "size: 'big' is not a number (accepted: 1 to 1000000)"),
        ("size in the old three-number form", dict(size=(4000, 1000, 4000)),
         "size: '(4000, 1000, 4000)' is not a number"),
        ("infinite band angle", dict(band_angle=float("inf")),
         "band_angle: 'inf' is out of range (accepted: -360 to 360)"),
        ("NaN climate angle", dict(climate_angle=float("nan")), "climate_angle: 'nan' is out of range"),
        ("angle beyond a turn", dict(climate_angle=360.01),
         "climate_angle: '360.01' is out of range (accepted: -360 to 360)"),
        ("res zero", dict(res=0), f"res: '0' is out of range (accepted: 1 to {top})"),
        ("fractional res", dict(res=512.5), f"res: '512.5' is not a whole number (accepted: 1 to {top})"),
        ("res as a flag", dict(res=True), "res: 'True' is not a whole number"),
        ("res beyond memory", dict(res=2**31 - 1),
         f"res: '2147483647' needs 83010348254383570962 bytes for the maps, more than the machine's {memory} "
         f"bytes of memory (accepted: 1 to {top})"),
        ("seed beyond 32 bits", dict(seed=2**32), "seed: '4294967296' is out of range (accepted: 0 to 4294967295)"),
        ("negative seed", dict(seed=-1), "seed: '-1' is out of range (accepted: 0 to 4294967295)"),
        ("fractional seed", dict(seed=1.0), "seed: '1.0' is not a whole number"),
        ("position of two numbers", dict(position=(0, 0)), "position: expected three numbers"),
        ("infinite position", dict(position=(0, float("inf"), 0)), "position: (0, inf, 0) is not three finite numbers"),
        ("zero height span", dict(height_span=0), "height_span: '0' is out of range (accepted: 1 to 1000000)"),
    ]  # fmt: skip
    for name, change, message in cases:
        with pytest.raises(ValueError) as error:
            kiln.generate_world(**(dict(res=8) | change))
        assert str(error.value).startswith(message), f"{name}: {error.value}"


def test_res_is_bounded_by_memory_and_takes_every_power_of_two_plus_one(kiln):
    wp = kiln.world_params
    # The viewer's budget, where the tool's own test pins the same figures.
    assert wp.max_res(768 << 20) == 6688
    with pytest.raises(ValueError, match=r"^res: '6689' needs 805368978 bytes for the maps, more than 805306368 bytes"):
        wp.res(6689, memory=768 << 20)
    top = kiln.max_res()
    assert top * top * 18 <= wp.machine_memory() < (top + 1) ** 2 * 18
    n = 3
    while n <= top:
        assert wp.res(n) == n
        n = 2 * n - 1


def kiln_world_help():
    tool = os.environ.get("KILN_WORLD_TOOL")
    if not tool:
        pytest.fail("KILN_WORLD_TOOL is not set: ctest sets it to the built kiln-world (-DKILN_TOOLS=ON)")
    return subprocess.run([tool, "--help"], capture_output=True, text=True, check=True).stdout


def test_the_same_names_order_defaults_and_ranges_as_the_tool(kiln):
    help_text = kiln_world_help()
    options = re.findall(r"--(seed|res|size|band-angle|climate-angle) \S+ +.*\(default ([^)]*)\)", help_text)
    names = [name.replace("-", "_") for name, _ in options]
    parameters = inspect.signature(kiln.generate_world).parameters
    assert list(parameters)[:5] == names == ["seed", "res", "size", "band_angle", "climate_angle"]
    for (name, default) in options:
        assert math.isclose(parameters[name.replace("-", "_")].default, float(default)), name
    assert f"1 to {kiln.max_res()} " in help_text
    assert "metres, 1 to 1000000" in help_text and "degrees, -360 to 360" in help_text


def test_worlds_made_on_many_threads_match_serial_ones(kiln):
    # The terrain masks' offsets are process-wide; without the lock another
    # thread's generate_height would reseed them in the middle of a world.
    params = [dict(seed=s, res=96) for s in (1, 2, 3, 4)]
    serial = [kiln.generate_world(**p) for p in params]
    results = {}

    def make(k):
        for repeat in range(3):
            results[(k, repeat)] = kiln.generate_world(**params[k])

    threads = [threading.Thread(target=make, args=(k,)) for k in range(len(params))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for (k, _), w in results.items():
        for field in ("height", "biome", "topology", "splat"):
            np.testing.assert_array_equal(getattr(w, field), getattr(serial[k], field), err_msg=field)
