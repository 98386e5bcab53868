"""Noise over arrays: the C++ exports' bits, element for element."""

import ctypes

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


def nan_as_one(a):
    """The bits with every NaN as one value: which NaN a sum keeps is not defined."""
    a = np.asarray(a)
    return np.where(np.isnan(a), a.dtype.type("nan"), a).view(np.uint32 if a.dtype == np.float32 else np.uint64)


def hard_points(dtype):
    """Specials paired with each other, lattice points, ties and a grid, as two flat arrays."""
    f = np.finfo(dtype)
    specials = [0.0, -0.0, np.nan, np.inf, -np.inf, f.max, -f.max, f.tiny, f.smallest_subnormal,
                -f.smallest_subnormal, 2.0**31, -(2.0**31), 3e9, 1e20, 1.0, -2.0, 0.5]  # fmt: skip
    pairs = [(a, b) for a in specials for b in specials]
    lattice = [(float(i), float(j)) for i in range(-3, 4) for j in range(-3, 4)]
    ties = [(t, t + k) for t in (0.3, -0.7, 12.125, -1000.5) for k in (0.0, 1.0, -2.0, 5.0)]
    gx, gy = np.meshgrid(np.arange(-24, 24, 0.75), np.arange(-17.25, 16, 0.625))
    xs = [p[0] for p in pairs + lattice + ties] + gx.ravel().tolist()
    ys = [p[1] for p in pairs + lattice + ties] + gy.ravel().tolist()
    with np.errstate(over="ignore"):
        return np.array(xs, dtype=dtype), np.array(ys, dtype=dtype)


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


@pytest.mark.parametrize("precision", [32, 64])
def test_every_function_matches_the_per_point_exports_on_hard_inputs_and_a_grid(kiln, precision):
    dtype = {32: np.float32, 64: np.float64}[precision]
    x, y = hard_points(dtype)
    native, noise = kiln.native, kiln.noise
    real = ctypes.c_float if precision == 32 else ctypes.c_double
    d1, d2 = real(), real()

    def per_point(function, *columns):
        return np.array([function(*args) for args in zip(*columns)], dtype=dtype)

    def derivatives(function, *columns):
        values, slopes_x, slopes_y = [], [], []
        for args in zip(*columns):
            values.append(function(*args, ctypes.byref(d1), *([ctypes.byref(d2)] if len(args) == 2 else [])))
            slopes_x.append(d1.value)
            slopes_y.append(d2.value)
        return [np.array(v, dtype=dtype) for v in (values, slopes_x, slopes_y)]

    checks = {
        "snoise1": (noise.snoise1(x, precision=precision), per_point(getattr(native, f"snoise1_{precision}"), x)),
        "snoise2": (noise.snoise2(x, y, precision=precision),
                    per_point(getattr(native, f"snoise2_{precision}"), x, y)),
    }  # fmt: skip
    v, dx = noise.sdnoise1(x, precision=precision)
    ev, edx, _ = derivatives(getattr(native, f"sdnoise1_{precision}"), x)
    checks |= {"sdnoise1": (v, ev), "sdnoise1 dx": (dx, edx)}
    v, dx, dy = noise.sdnoise2(x, y, precision=precision)
    ev, edx, edy = derivatives(getattr(native, f"sdnoise2_{precision}"), x, y)
    checks |= {"sdnoise2": (v, ev), "sdnoise2 dx": (dx, edx), "sdnoise2 dy": (dy, edy)}
    for shape in SHAPES:
        extra = extra_for(shape)
        scalars = list(PARAMS.values())[1:] + list(extra.values())
        function = getattr(native, f"{shape}_{precision}")
        expected = per_point(lambda a, b: function(PARAMS["octaves"], a, b, *scalars), x, y)
        checks[shape] = (getattr(noise, shape)(x, y, precision=precision, **PARAMS, **extra), expected)
    for name, (got, want) in checks.items():
        mismatched = np.flatnonzero(nan_as_one(got) != nan_as_one(want))
        assert mismatched.size == 0, f"{name}: first at ({x[mismatched[0]]}, {y[mismatched[0]]})"


def test_the_module_exports_only_its_functions(kiln):
    public = sorted(n for n in dir(kiln.noise) if not n.startswith("_"))
    assert public == sorted(kiln.noise.__all__)
    assert all(callable(getattr(kiln.noise, n)) and getattr(kiln.noise, n).__doc__ for n in public)
    assert kiln.noise.instruction_set() in ("scalar", "sse2", "avx2", "avx512")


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
