"""Simplex and fractal noise over NumPy arrays.

Each function takes arrays or scalars for the coordinates (broadcast against
each other), and returns an array of their broadcast shape (a NumPy scalar
for scalar input) holding exactly what the scalar export returns for each
element. precision=32 evaluates in float32 (inputs are rounded to float32
first, as a C caller's float conversion would), precision=64 in float64.

The fractal parameters are scalars: octaves (int), frequency, amplitude,
lacunarity and gain; the _warp forms add warp, jordan adds warp, damp and
damp_scale.
"""

import ctypes
from itertools import repeat

import numpy as np

from . import _arrays, native

_DTYPES = {32: np.float32, 64: np.float64}


def _dtype(precision):
    if precision not in _DTYPES:
        raise ValueError(f"precision must be 32 or 64, got {precision!r}")
    return _DTYPES[precision]


def _coordinates(dtype, *values):
    arrays = np.broadcast_arrays(*(np.asarray(v, dtype=dtype) for v in values))
    return arrays[0].shape, [a.ravel().tolist() for a in arrays]


def _shaped(values, dtype, shape):
    out = np.fromiter(values, dtype=dtype, count=int(np.prod(shape, dtype=np.int64)))
    out = out.reshape(shape)
    return out[()] if shape == () else out


def _scalar(name, value):
    try:
        return float(value)
    except (TypeError, ValueError):
        raise ValueError(f"{name}: expected a number, got {value!r}") from None


def snoise1(x, precision=32):
    dtype = _dtype(precision)
    shape, (xs,) = _coordinates(dtype, x)
    return _shaped(map(getattr(native, f"snoise1_{precision}"), xs), dtype, shape)


def snoise2(x, y, precision=32):
    dtype = _dtype(precision)
    shape, (xs, ys) = _coordinates(dtype, x, y)
    return _shaped(map(getattr(native, f"snoise2_{precision}"), xs, ys), dtype, shape)


def sdnoise1(x, precision=32):
    """(noise, d/dx), each of the input's shape."""
    dtype = _dtype(precision)
    shape, (xs,) = _coordinates(dtype, x)
    function = getattr(native, f"sdnoise1_{precision}")
    real = ctypes.c_float if precision == 32 else ctypes.c_double
    dx = real()
    ref = ctypes.byref(dx)
    values, slopes = [], []
    for xv in xs:
        values.append(function(xv, ref))
        slopes.append(dx.value)
    return _shaped(values, dtype, shape), _shaped(slopes, dtype, shape)


def sdnoise2(x, y, precision=32):
    """(noise, d/dx, d/dy), each of the inputs' broadcast shape."""
    dtype = _dtype(precision)
    shape, (xs, ys) = _coordinates(dtype, x, y)
    function = getattr(native, f"sdnoise2_{precision}")
    real = ctypes.c_float if precision == 32 else ctypes.c_double
    dx, dy = real(), real()
    ref_x, ref_y = ctypes.byref(dx), ctypes.byref(dy)
    values, slopes_x, slopes_y = [], [], []
    for xv, yv in zip(xs, ys):
        values.append(function(xv, yv, ref_x, ref_y))
        slopes_x.append(dx.value)
        slopes_y.append(dy.value)
    return tuple(_shaped(v, dtype, shape) for v in (values, slopes_x, slopes_y))


def _fractal(shape_name, extra_names):
    def fractal(x, y, *, octaves, frequency=1.0, amplitude=1.0, lacunarity=2.0, gain=0.5, precision=32, **extra):
        dtype = _dtype(precision)
        missing = [n for n in extra_names if n not in extra]
        unknown = [n for n in extra if n not in extra_names]
        if missing or unknown:
            raise TypeError(f"{shape_name}: takes {list(extra_names)} as keywords; missing {missing}, "
                            f"unknown {unknown}")
        count = _arrays.int_in("octaves", octaves, -(2**31), 2**31 - 1)
        head = [_scalar(n, v) for n, v in (("frequency", frequency), ("amplitude", amplitude),
                                           ("lacunarity", lacunarity), ("gain", gain))]  # fmt: skip
        tail = [_scalar(n, extra[n]) for n in extra_names]
        shape, (xs, ys) = _coordinates(dtype, x, y)
        function = getattr(native, f"{shape_name}_{precision}")
        values = map(function, repeat(count), xs, ys, *(repeat(v) for v in head + tail))
        return _shaped(values, dtype, shape)

    fractal.__name__ = fractal.__qualname__ = shape_name
    keywords = "".join(f", {n}" for n in extra_names)
    fractal.__doc__ = (
        f"{shape_name}(x, y, *, octaves, frequency=1.0, amplitude=1.0, lacunarity=2.0, gain=0.5"
        f"{keywords}, precision=32): the {shape_name}_32 / _64 export over arrays."
    )
    return fractal


_EXTRA = {"jordan": ("warp", "damp", "damp_scale")}
for _name in native.FRACTAL_SHAPES:
    globals()[_name] = _fractal(_name, _EXTRA.get(_name, ("warp",) if _name.endswith("_warp") else ()))
del _name

__all__ = ["snoise1", "snoise2", "sdnoise1", "sdnoise2", *native.FRACTAL_SHAPES]
