"""The functions of libKilnNoise.so, the noise exports over whole arrays, typed
for ctypes and loaded on first use (see kiln._library for where)."""

import ctypes
import os
import threading
from ctypes import POINTER, c_bool, c_char_p, c_double, c_float, c_int, c_size_t

from . import _library, native

# The parameters after gain: warp for the _warp forms; warp, damp, damp_scale for jordan.
EXTRA_PARAMETERS = {shape: ("warp",) if shape.endswith("_warp") else () for shape in native.FRACTAL_SHAPES}
EXTRA_PARAMETERS["jordan"] = ("warp", "damp", "damp_scale")


def _exports():
    exports = [("KilnNoise_VersionCheck", c_bool, [c_int]), ("KilnNoise_InstructionSet", c_char_p, [])]
    for bits, real in ((32, c_float), (64, c_double)):
        p = POINTER(real)
        exports += [
            (f"snoise1_{bits}_batch", None, [p, p, c_size_t]),
            (f"snoise2_{bits}_batch", None, [p, p, p, c_size_t]),
            (f"sdnoise1_{bits}_batch", None, [p, p, p, c_size_t]),
            (f"sdnoise2_{bits}_batch", None, [p, p, p, p, p, c_size_t]),
        ]
        for shape, extra in EXTRA_PARAMETERS.items():
            exports.append((f"{shape}_{bits}_batch", None, [c_int, p, p] + [real] * (4 + len(extra)) + [p, c_size_t]))
    return exports


EXPORTS = _exports()

_load_lock = threading.Lock()
_state = {}


def _bind(lib):
    functions = {}
    for name, restype, argtypes in EXPORTS:
        try:
            function = getattr(lib, name)
        except AttributeError:
            raise AttributeError(f"it has no symbol {name}") from None
        function.restype = restype
        function.argtypes = argtypes
        functions[name] = function
    if not functions["KilnNoise_VersionCheck"](_library.NOISE_INTERFACE_VERSION):
        raise OSError(f"it does not accept interface version {_library.NOISE_INTERFACE_VERSION}")
    return functions


def functions():
    """The bound functions by name, loading the library once."""
    with _load_lock:
        if not _state:
            found = {}
            main = native.library_path()
            beside = os.path.dirname(main) if os.sep in main else None
            lib, path = _library.open_library(
                lambda candidate: found.update(_bind(candidate)),
                _library.NOISE_LIBRARY_NAME, _library.NOISE_ENV_VAR, beside,
            )  # fmt: skip
            _state.update(lib=lib, path=path, functions=found)
    return _state["functions"]


def library_path():
    """The path (or loader name) of the libKilnNoise.so in use."""
    functions()
    return _state["path"]
