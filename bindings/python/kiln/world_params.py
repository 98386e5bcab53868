"""The world parameters' ranges and checks, the same as kiln-world's.

Every check raises ValueError with the tool's wording, naming the parameter
and the accepted range: "size: 'nan' is out of range (accepted: 1 to 1000000)".
"""

import math
import numbers
import os

import numpy as np

MAX_SEED = 2**32 - 1
SIZE_RANGE = (1.0, 1000000.0)
ANGLE_RANGE = (-360.0, 360.0)
MIN_RES = 1
BYTES_PER_TEXEL = 18
"""Bytes of a world's four maps per texel: height 2, biome 4, topology 4, splat 8."""


def machine_memory():
    """The machine's physical memory in bytes, which bounds res."""
    return os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGE_SIZE")


def max_res(memory=None):
    """The largest res whose maps (res * res * BYTES_PER_TEXEL bytes) fit in
    `memory` bytes (default: the machine's), at most 2**31 - 1."""
    memory = machine_memory() if memory is None else memory
    return min(math.isqrt(memory // BYTES_PER_TEXEL), 2**31 - 1)


def _number(v):
    return f"{v:.9g}"


def whole(name, value, low, high):
    """value as an int within low..high."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Integral):
        raise ValueError(f"{name}: '{value}' is not a whole number (accepted: {low} to {high})")
    value = int(value)
    if not low <= value <= high:
        raise ValueError(f"{name}: '{value}' is out of range (accepted: {low} to {high})")
    return value


def res(value, memory=None):
    """A res from 1 to max_res(memory) (default: the machine's memory); above
    that the refusal names the bytes needed."""
    budget = f"the machine's {machine_memory()} bytes of memory" if memory is None else f"{memory} bytes"
    largest = max_res(memory)
    if isinstance(value, numbers.Integral) and not isinstance(value, (bool, np.bool_)) and value > largest:
        needed = int(value) ** 2 * BYTES_PER_TEXEL
        raise ValueError(f"res: '{value}' needs {needed} bytes for the maps, more than {budget} "
                         f"(accepted: {MIN_RES} to {largest})")  # fmt: skip
    return whole("res", value, MIN_RES, largest)


def decimal(name, value, low, high):
    """value rounded to float32 (as the library takes it), as a Python float within low..high."""
    accepted = f"(accepted: {_number(low)} to {_number(high)})"
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Real):
        raise ValueError(f"{name}: '{value}' is not a number {accepted}")
    with np.errstate(over="ignore"):
        rounded = float(np.float32(value))
    if not low <= rounded <= high:
        raise ValueError(f"{name}: '{value}' is out of range {accepted}")
    return rounded


def finite_triple(name, value):
    """Three finite numbers, each rounded to float32, as a tuple of Python floats."""
    try:
        values = [float(v) for v in value]
    except (TypeError, ValueError):
        raise ValueError(f"{name}: expected three numbers, got {value!r}") from None
    if len(values) != 3:
        raise ValueError(f"{name}: expected three numbers, got {value!r}")
    with np.errstate(over="ignore"):
        rounded = tuple(float(np.float32(v)) for v in values)
    if not all(math.isfinite(v) for v in rounded):
        raise ValueError(f"{name}: {value!r} is not three finite numbers")
    return rounded

__all__ = [
    "MAX_SEED", "SIZE_RANGE", "ANGLE_RANGE", "MIN_RES", "BYTES_PER_TEXEL",
    "machine_memory", "max_res", "whole", "res", "decimal", "finite_triple",
]  # fmt: skip
