"""Checks that keep every buffer handed to the library inside its bounds."""

import ctypes

import numpy as np

INT32_MAX = 2**31 - 1


def _describe(array):
    return f"{array.dtype} array of shape {array.shape}"


def square_map(name, array, dtype, planes=1, writable=False, min_res=1):
    """Checks a square map and returns (pointer, res).

    A one-plane map has shape (res, res), a multi-plane map (planes, res, res);
    the dtype must match exactly and the array must be C-contiguous, because the
    library reads and writes it in place.
    """
    if not isinstance(array, np.ndarray):
        raise ValueError(f"{name}: expected a NumPy array, got {type(array).__name__}")
    dtype = np.dtype(dtype)
    if array.dtype != dtype:
        raise ValueError(f"{name}: expected dtype {dtype}, got {_describe(array)}")
    shape = array.shape if planes == 1 else array.shape[1:]
    if planes != 1 and (array.ndim != 3 or array.shape[0] != planes):
        raise ValueError(f"{name}: expected shape ({planes}, res, res), got {_describe(array)}")
    if len(shape) != 2 or shape[0] != shape[1]:
        wanted = "(res, res)" if planes == 1 else f"({planes}, res, res)"
        raise ValueError(f"{name}: expected a square map of shape {wanted}, got {_describe(array)}")
    res = shape[0]
    if not min_res <= res <= INT32_MAX:
        raise ValueError(f"{name}: resolution {res} is outside {min_res}..{INT32_MAX}")
    if not array.flags.c_contiguous or not array.flags.aligned:
        raise ValueError(f"{name}: the array must be C-contiguous and aligned (use np.ascontiguousarray)")
    if writable and not array.flags.writeable:
        raise ValueError(f"{name}: the array is read-only but the library writes into it")
    return pointer(array), res


def stamp(name, array):
    """An RGBA stamp, uint8 (res, res, 4) with res >= 3; returns (pointer, res)."""
    if not isinstance(array, np.ndarray):
        raise ValueError(f"{name}: expected a NumPy array, got {type(array).__name__}")
    if array.dtype != np.uint8 or array.ndim != 3 or array.shape[2] != 4 or array.shape[0] != array.shape[1]:
        raise ValueError(f"{name}: expected a uint8 array of shape (res, res, 4), got {_describe(array)}")
    res = array.shape[0]
    if not 3 <= res <= INT32_MAX:
        raise ValueError(f"{name}: stamp resolution {res} is outside 3..{INT32_MAX}")
    if not array.flags.c_contiguous or not array.flags.aligned:
        raise ValueError(f"{name}: the array must be C-contiguous and aligned (use np.ascontiguousarray)")
    return pointer(array), res


def topology_stamp(name, array):
    """A topology stamp, int32 (res, res) with res >= 3; returns (pointer, res)."""
    return square_map(name, array, np.int32, min_res=3)


_CTYPES = {
    np.dtype(np.int16): ctypes.c_int16,
    np.dtype(np.int32): ctypes.c_int32,
    np.dtype(np.uint8): ctypes.c_uint8,
}


def pointer(array):
    return array.ctypes.data_as(ctypes.POINTER(_CTYPES[array.dtype]))


def int_in(name, value, low, high):
    """value as a Python int within low..high, or ValueError."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, np.integer)):
        raise ValueError(f"{name}: expected an integer, got {value!r}")
    value = int(value)
    if not low <= value <= high:
        raise ValueError(f"{name}: {value} is outside {low}..{high}")
    return value


def triple(name, value):
    """Three numbers as a tuple of Python floats."""
    try:
        x, y, z = (float(v) for v in value)
    except (TypeError, ValueError):
        raise ValueError(f"{name}: expected three numbers, got {value!r}") from None
    return (x, y, z)
