"""Noise over arrays: the C++ exports' bits, element for element."""

import numpy as np
import pytest

from conftest import run

# Exact in float32 and float64, so both sides see the same parameters.
PARAMS = dict(octaves=5, frequency=0.0625, amplitude=1.5, lacunarity=2.125, gain=0.4375)
EXTRA = dict(warp=0.3125, damp=0.75, damp_scale=0.875)
SHAPES = ["turbulence", "billow", "ridge", "sharp", "turbulence_iq", "billow_iq", "ridge_iq", "sharp_iq",
          "turbulence_warp", "billow_warp", "ridge_warp", "sharp_warp", "jordan"]  # fmt: skip


def extra_for(shape):
    if shape == "jordan":
        return EXTRA
    return {"warp": EXTRA["warp"]} if shape.endswith("_warp") else {}


def bits(a):
    a = np.asarray(a)
    return a.view(np.uint32 if a.dtype == np.float32 else np.uint64)


@pytest.fixture(scope="module")
def reference(binding_reference, tmp_path_factory):
    out = tmp_path_factory.mktemp("noise")
    run([binding_reference, "noise", out, PARAMS["octaves"], PARAMS["frequency"], PARAMS["amplitude"],
         PARAMS["lacunarity"], PARAMS["gain"], EXTRA["warp"], EXTRA["damp"], EXTRA["damp_scale"]])  # fmt: skip
    dtypes = {32: np.float32, 64: np.float64}
    return lambda name, precision: np.fromfile(out / f"{name}.raw", dtype=dtypes[precision])


@pytest.mark.parametrize("precision", [32, 64])
def test_every_noise_function_matches_the_cpp_exports(kiln, reference, precision):
    x, y = reference(f"x{precision}", precision), reference(f"y{precision}", precision)
    # Laid out as a 2-D array to check that shapes survive.
    grid = lambda a: a[:600].reshape(20, 30)  # noqa: E731
    expect = lambda name: grid(reference(f"{name}_{precision}", precision))  # noqa: E731
    noise = kiln.noise
    checks = {
        "snoise1": (noise.snoise1(grid(x), precision=precision), expect("snoise1")),
        "snoise2": (noise.snoise2(grid(x), grid(y), precision=precision), expect("snoise2")),
    }
    v, dx = noise.sdnoise1(grid(x), precision=precision)
    checks |= {"sdnoise1": (v, expect("sdnoise1")), "sdnoise1 dx": (dx, expect("sdnoise1_dx"))}
    v, dx, dy = noise.sdnoise2(grid(x), grid(y), precision=precision)
    checks |= {"sdnoise2": (v, expect("sdnoise2")), "sdnoise2 dx": (dx, expect("sdnoise2_dx")),
               "sdnoise2 dy": (dy, expect("sdnoise2_dy"))}  # fmt: skip
    for shape in SHAPES:
        got = getattr(noise, shape)(grid(x), grid(y), precision=precision, **PARAMS, **extra_for(shape))
        checks[shape] = (got, expect(shape))
    for name, (got, want) in checks.items():
        assert got.shape == (20, 30) and got.dtype == want.dtype, name
        assert np.array_equal(bits(got), bits(want)), name
    # The lattice origin, as scalars: a NumPy scalar comes back.
    origin = noise.snoise2(x[600], y[600], precision=precision)
    assert np.ndim(origin) == 0 and bits(origin) == bits(reference(f"snoise2_{precision}", precision)[600])


def test_arrays_match_scalar_calls_whatever_the_input_form(kiln):
    rng = np.random.default_rng(7)
    x64 = rng.uniform(-300, 300, (3, 4, 5))
    y64 = rng.uniform(-300, 300, (3, 4, 5))
    x32, y32 = x64.astype(np.float32), y64.astype(np.float32)
    scalar = np.vectorize(lambda a, b: np.float32(kiln.native.ridge_warp_32(3, a, b, 0.5, 1.0, 2.0, 0.5, 0.25)),
                          otypes=[np.float32])  # fmt: skip
    expected = scalar(x32, y32)
    ridge = lambda a, b: kiln.noise.ridge_warp(a, b, octaves=3, frequency=0.5, warp=0.25)  # noqa: E731
    # float64 input is rounded to float32 as a C caller's conversion would.
    for name, got in [("float32", ridge(x32, y32)), ("float64", ridge(x64, y64)),
                      ("lists", ridge(x32.tolist(), y32.tolist())),
                      ("Fortran order", ridge(np.asfortranarray(x32), np.asfortranarray(y32)))]:  # fmt: skip
        assert got.shape == (3, 4, 5), name
        assert np.array_equal(bits(got), bits(expected)), name
    # Broadcasting: one row of x against a column of y, and a scalar y.
    row, col = x32[0, 0], y32[0, :, :1]
    assert np.array_equal(bits(ridge(row, col)), bits(scalar(row, col)))
    assert np.array_equal(bits(ridge(row, 2.5)), bits(scalar(row, np.float32(2.5))))
    assert kiln.noise.snoise2(np.zeros((0, 3)), 1.0).shape == (0, 3)


def test_bad_noise_arguments(kiln):
    noise = kiln.noise
    cases = [
        (ValueError, lambda: noise.snoise2([1.0], [2.0], precision=16)),
        (ValueError, lambda: noise.snoise2([1.0, 2.0], [1.0, 2.0, 3.0])),
        (ValueError, lambda: noise.turbulence(1.0, 2.0, octaves=2.5)),
        (ValueError, lambda: noise.billow(1.0, 2.0, octaves=2, gain="half")),
        (TypeError, lambda: noise.jordan(1.0, 2.0, octaves=2, warp=0.1)),
        (TypeError, lambda: noise.ridge(1.0, 2.0, octaves=2, warp=0.1)),
    ]
    for error, call in cases:
        with pytest.raises(error):
            call()
