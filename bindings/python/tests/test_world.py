"""Worlds built through the package against the C++ host order, and the helpers."""

import threading

import numpy as np
import pytest

from conftest import run

WORLDS = {
    "the documented example at res 256": dict(
        seed=12345, res=256, position=(0, -500, 0), size=(4000, 1000, 4000), band_angle=30, climate_angle=120),
    "odd res, every parameter away from the first": dict(
        seed=4000000000, res=131, position=(-250.5, -310.25, 75), size=(6000, 1400, 5000), band_angle=-45,
        climate_angle=10.5),
}  # fmt: skip


def reference_maps(tool, out, p):
    run([tool, out, p["seed"], p["res"], *p["position"], *p["size"], p["band_angle"], p["climate_angle"]])
    res = p["res"]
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
    expected = reference_maps(write_world_maps, tmp_path, p)
    for field, dtype, shape in [("height", np.int16, (1,)), ("biome", np.uint8, (4,)),
                                ("topology", np.int32, (1,)), ("splat", np.uint8, (8,))]:  # fmt: skip
        got = getattr(w, field)
        assert got.dtype == dtype and got.flags.c_contiguous
        assert got.shape == (shape if shape != (1,) else ()) + (p["res"], p["res"])
        np.testing.assert_array_equal(got, expected[field], err_msg=field)
    assert (w.seed, w.res, w.band_angle) == (p["seed"], p["res"], p["band_angle"])
    assert w.position == tuple(float(v) for v in p["position"])


@pytest.fixture(scope="module")
def world(kiln):
    return kiln.generate_world(**WORLDS["the documented example at res 256"])


def test_heights_in_the_library_own_scale(kiln, world):
    n = world.normalised_height()
    assert n.dtype == np.float32
    np.testing.assert_array_equal(n, world.height.astype(np.float32) * np.float32(1 / 32766))
    metric = world.metric_height()
    np.testing.assert_array_equal(metric, n * np.float32(1000) + np.float32(-500))
    # Below the water line exactly where the metric height is below position.y + size.y / 2.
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


@pytest.mark.parametrize(
    "change",
    [{"seed": -1}, {"seed": 2**32}, {"seed": 1.0}, {"res": 0}, {"res": True}, {"position": (0, 0)},
     {"size": "big"}],
    ids=str,
)  # fmt: skip
def test_bad_world_arguments_raise_before_any_call(kiln, change):
    p = dict(seed=1, res=8, position=(0, 0, 0), size=(100, 100, 100)) | change
    with pytest.raises(ValueError):
        kiln.generate_world(**p)


def test_worlds_made_on_many_threads_match_serial_ones(kiln):
    # The terrain masks' offsets are process-wide; without the lock another
    # thread's generate_height would reseed them in the middle of a world.
    params = [dict(seed=s, res=96, position=(0, -500, 0), size=(4000, 1000, 4000)) for s in (1, 2, 3, 4)]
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
