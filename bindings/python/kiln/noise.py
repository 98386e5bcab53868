"""Simplex and fractal noise over NumPy arrays, one library call per array.

Coordinates are numbers, sequences or arrays of any shape, broadcast against
each other; they are in noise units, where the simplex lattice has cells about
one unit across, and should lie within the int32 range (|x|, |y| < 2**31),
beyond which the results are still defined but no longer noise. Each function
returns an array of the broadcast shape (a NumPy scalar for scalar input)
holding, element for element and bit for bit, what the per-point export of
libKilnNative.so returns. precision=32 (the default) evaluates in float32,
rounding the inputs to float32 first as a C caller's float conversion would,
and returns float32; precision=64 evaluates and returns float64.

Simplex values lie within about -1..1. The fractal sums multiply the position
by `frequency`, add `octaves` layers (none for octaves <= 0; an int32) with the
octave frequency growing by `lacunarity` and the octave amplitude by `gain`,
and multiply the sum by `amplitude`: turbulence adds the noise n, billow |n|,
ridge 1 - |n|, sharp n * n; the _iq forms damp each octave by the slope
accumulated so far; the _warp forms warp the domain by `warp` and fade later
octaves where the running sum is low; jordan warps by `warp`, damps by `damp`
and suppresses by `damp_scale`.

The work runs in libKilnNoise.so (on the widest instruction set the processor
has; KILN_SIMD caps it) without holding the GIL, so several threads may
compute noise at once.
"""

import ctypes as _ctypes

import numpy as _np

from . import _arrays, _batch

_TYPES = {32: _np.float32, 64: _np.float64}


def _dtype(precision):
    if precision not in _TYPES:
        raise ValueError(f"precision must be 32 or 64, got {precision!r}")
    return _np.dtype(_TYPES[precision])


def _coordinates(dtype, *values):
    """The broadcast shape and each value as a C-contiguous array of dtype."""
    arrays = _np.broadcast_arrays(*(_np.asarray(v, dtype=dtype) for v in values))
    return arrays[0].shape, [_np.ascontiguousarray(a) for a in arrays]


def _pointer(array):
    real = _ctypes.c_float if array.dtype == _np.float32 else _ctypes.c_double
    return array.ctypes.data_as(_ctypes.POINTER(real))


def _results(shape, dtype, count):
    return [_np.empty(shape, dtype=dtype) for _ in range(count)]


def _scalar_or_array(a):
    return a[()] if a.ndim == 0 else a


def _number(name, value):
    if isinstance(value, (bool, _np.bool_)):
        raise ValueError(f"{name}: expected a number, got {value!r}")
    try:
        return float(value)
    except (TypeError, ValueError):
        raise ValueError(f"{name}: expected a number, got {value!r}") from None


def _simplex(name, inputs, outputs, x, y, precision):
    dtype = _dtype(precision)
    shape, coordinates = _coordinates(dtype, *([x] if inputs == 1 else [x, y]))
    results = _results(shape, dtype, outputs)
    function = _batch.functions()[f"{name}_{precision}_batch"]
    function(*(_pointer(a) for a in coordinates + results), results[0].size)
    return results


def snoise1(x, precision=32):
    """1-D simplex noise at each x; an array of x's shape, values within about -1..1."""
    (value,) = _simplex("snoise1", 1, 1, x, None, precision)
    return _scalar_or_array(value)


def snoise2(x, y, precision=32):
    """2-D simplex noise at each (x, y); an array of their broadcast shape, values within about -1..1."""
    (value,) = _simplex("snoise2", 2, 1, x, y, precision)
    return _scalar_or_array(value)


def sdnoise1(x, precision=32):
    """(noise, d/dx) at each x, each an array of x's shape.

    The derivative is that of the unscaled sum (the noise is scaled by 65/27).
    """
    return tuple(_scalar_or_array(a) for a in _simplex("sdnoise1", 1, 2, x, None, precision))


def sdnoise2(x, y, precision=32):
    """(noise, d/dx, d/dy) at each (x, y), each an array of their broadcast shape.

    The partial derivatives are those of the unscaled sum multiplied by 4.
    """
    return tuple(_scalar_or_array(a) for a in _simplex("sdnoise2", 2, 3, x, y, precision))


def _fractal(shape_name, extra_names):
    def fractal(x, y, *, octaves, frequency=1.0, amplitude=1.0, lacunarity=2.0, gain=0.5, precision=32, **extra):
        dtype = _dtype(precision)
        missing = [n for n in extra_names if n not in extra]
        unknown = [n for n in extra if n not in extra_names]
        if missing or unknown:
            raise TypeError(f"{shape_name}: takes {list(extra_names)} as keywords; missing {missing}, "
                            f"unknown {unknown}")
        count = _arrays.int_in("octaves", octaves, -(2**31), 2**31 - 1)
        named = [("frequency", frequency), ("amplitude", amplitude), ("lacunarity", lacunarity), ("gain", gain)]
        scalars = [_number(n, v) for n, v in named + [(n, extra[n]) for n in extra_names]]
        shape, (xs, ys) = _coordinates(dtype, x, y)
        (out,) = _results(shape, dtype, 1)
        function = _batch.functions()[f"{shape_name}_{precision}_batch"]
        function(count, _pointer(xs), _pointer(ys), *scalars, _pointer(out), out.size)
        return _scalar_or_array(out)

    fractal.__name__ = fractal.__qualname__ = shape_name
    keywords = "".join(f", {n}" for n in extra_names)
    fractal.__doc__ = (
        f"{shape_name}(x, y, *, octaves, frequency=1.0, amplitude=1.0, lacunarity=2.0, gain=0.5{keywords}, "
        f"precision=32)\n\n"
        f"The {shape_name}_32 (or _64) fractal sum at each (x, y): an array of their broadcast shape.\n"
        f"octaves is an int32 (none summed for octaves <= 0); the other parameters are numbers, applied\n"
        f"as the module's help describes."
    )
    return fractal


def instruction_set():
    """The instruction set the float32 2-D functions run on: "scalar", "sse2", "avx2" or "avx512"."""
    return _batch.functions()["KilnNoise_InstructionSet"]().decode()


turbulence = _fractal("turbulence", _batch.EXTRA_PARAMETERS["turbulence"])
billow = _fractal("billow", _batch.EXTRA_PARAMETERS["billow"])
ridge = _fractal("ridge", _batch.EXTRA_PARAMETERS["ridge"])
sharp = _fractal("sharp", _batch.EXTRA_PARAMETERS["sharp"])
turbulence_iq = _fractal("turbulence_iq", _batch.EXTRA_PARAMETERS["turbulence_iq"])
billow_iq = _fractal("billow_iq", _batch.EXTRA_PARAMETERS["billow_iq"])
ridge_iq = _fractal("ridge_iq", _batch.EXTRA_PARAMETERS["ridge_iq"])
sharp_iq = _fractal("sharp_iq", _batch.EXTRA_PARAMETERS["sharp_iq"])
turbulence_warp = _fractal("turbulence_warp", _batch.EXTRA_PARAMETERS["turbulence_warp"])
billow_warp = _fractal("billow_warp", _batch.EXTRA_PARAMETERS["billow_warp"])
ridge_warp = _fractal("ridge_warp", _batch.EXTRA_PARAMETERS["ridge_warp"])
sharp_warp = _fractal("sharp_warp", _batch.EXTRA_PARAMETERS["sharp_warp"])
jordan = _fractal("jordan", _batch.EXTRA_PARAMETERS["jordan"])

__all__ = [
    "snoise1", "snoise2", "sdnoise1", "sdnoise2",
    "turbulence", "billow", "ridge", "sharp", "turbulence_iq", "billow_iq", "ridge_iq", "sharp_iq",
    "turbulence_warp", "billow_warp", "ridge_warp", "sharp_warp", "jordan", "instruction_set",
]  # fmt: skip
