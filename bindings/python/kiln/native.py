"""Every export of libKilnNative.so, typed for ctypes.

The library is loaded on first use of any function here (see kiln._library
for where it is looked for). The C++-linkage exports are bound by their
mangled symbols under plain names; overloads get a suffix:

    get_plains(x, z)            get_plains_height(x, z, height)
    get_sandstones(x, z)        get_sandstones_height(x, z, height)
    get_normal_texel(h, res, size, x, z)   (int texel)
    get_normal_uv(h, res, size, u, v)      (float position)

Nothing here checks its arguments: pointers must be valid for the sizes that
the header gives. kiln.world, kiln.noise, kiln.texture and kiln.transfer wrap
these with checks.
"""

import ctypes
import threading
from ctypes import POINTER, c_bool, c_char_p, c_double, c_float, c_int, c_int16, c_int32, c_int64
from ctypes import c_uint8, c_uint32, c_ubyte, c_uint

from . import _library

LibraryNotFoundError = _library.LibraryNotFoundError


class Vector2(ctypes.Structure):
    _fields_ = [("x", c_float), ("y", c_float)]


class Vector2i(ctypes.Structure):
    _fields_ = [("x", c_int32), ("y", c_int32)]


class Vector3(ctypes.Structure):
    _fields_ = [("x", c_float), ("y", c_float), ("z", c_float)]


class Point2D(ctypes.Structure):
    _fields_ = [("x", c_int32), ("y", c_int32)]


class Matrix4(ctypes.Structure):
    """A 4x4 transform in column order; mRC is row R, column C."""

    _fields_ = [(f"m{row}{col}", c_float) for col in range(4) for row in range(4)]


class WaterRasterImage(ctypes.Structure):
    _fields_ = [
        ("width", c_int32),
        ("height", c_int32),
        ("maxX", c_int32),
        ("maxY", c_int32),
        ("rowShift", c_int32),
    ]


class WaterRasterTarget(ctypes.Structure):
    _fields_ = [
        ("stride", c_int32),
        ("reserved0", c_int32),
        ("maxCoord", c_int32),
        ("originX", c_float),
        ("originY", c_float),
        ("reserved1", c_int32 * 2),
        ("scaleX", c_float),
        ("scaleY", c_float),
        ("reserved2", c_int32),
        ("tileShift", c_int32),
        ("tilesPerRow", c_int32),
        ("maxTile", c_int32),
    ]


_i16p, _i32p, _u8p = POINTER(c_int16), POINTER(c_int32), POINTER(c_uint8)
_u8pp = POINTER(_u8p)
_intp = POINTER(c_int)

# (python name, symbol, restype, argtypes)
_FRAME = [
    ("KilnNative_VersionCheck", "KilnNative_VersionCheck", c_bool, [c_int]),
    ("CPU_SupportsSSE41", "CPU_SupportsSSE41", c_bool, []),
    ("System_GetMemoryUsage", "System_GetMemoryUsage", c_int64, []),
]

FRACTAL_SHAPES = (
    "turbulence", "billow", "ridge", "sharp",
    "turbulence_iq", "billow_iq", "ridge_iq", "sharp_iq",
    "turbulence_warp", "billow_warp", "ridge_warp", "sharp_warp",
    "jordan",
)  # fmt: skip


def _fractal_extra(shape):
    """Parameters after gain: warp for the _warp forms, warp, damp, damp_scale for jordan."""
    if shape == "jordan":
        return 3
    return 1 if shape.endswith("_warp") else 0


def _noise_exports():
    exports = []
    for bits, real in ((32, c_float), (64, c_double)):
        real_p = POINTER(real)
        exports += [
            (f"snoise1_{bits}", f"snoise1_{bits}", real, [real]),
            (f"snoise2_{bits}", f"snoise2_{bits}", real, [real, real]),
            (f"sdnoise1_{bits}", f"sdnoise1_{bits}", real, [real, real_p]),
            (f"sdnoise2_{bits}", f"sdnoise2_{bits}", real, [real, real, real_p, real_p]),
        ]
        for shape in FRACTAL_SHAPES:
            args = [c_int] + [real] * (6 + _fractal_extra(shape))
            exports.append((f"{shape}_{bits}", f"{shape}_{bits}", real, args))
    return exports


_TERRAIN = [
    ("init_terrain_utils", "_Z18init_terrain_utils7Vector3j", None, [Vector3, c_uint]),
    ("get_plains", "_Z10get_plainsff", c_float, [c_float, c_float]),
    ("get_plains_height", "_Z10get_plainsfff", c_float, [c_float, c_float, c_float]),
    ("get_aridgrass", "_Z13get_aridgrassff", c_float, [c_float, c_float]),
    ("get_dirtstones", "_Z14get_dirtstonesff", c_float, [c_float, c_float]),
    ("get_sandstones", "_Z14get_sandstonesff", c_float, [c_float, c_float]),
    ("get_sandstones_height", "_Z14get_sandstonesfff", c_float, [c_float, c_float, c_float]),
    ("get_aridforest", "_Z14get_aridforestfff", c_float, [c_float, c_float, c_float]),
    ("get_tempforest", "_Z14get_tempforestfff", c_float, [c_float, c_float, c_float]),
    ("get_tundraforest", "_Z16get_tundraforestfff", c_float, [c_float, c_float, c_float]),
    ("get_arcticforest", "_Z16get_arcticforestfff", c_float, [c_float, c_float, c_float]),
    ("get_height", "_Z10get_heightPsiff", c_float, [_i16p, c_int, c_float, c_float]),
    ("get_normal_texel", "_Z10get_normalPsi7Vector3ii", Vector3, [_i16p, c_int, Vector3, c_int, c_int]),
    ("get_normal_uv", "_Z10get_normalPsi7Vector3ff", Vector3, [_i16p, c_int, Vector3, c_float, c_float]),
]

_GENERATORS = [
    ("generate_height", "generate_height", None,
     [_i16p, c_int, c_uint32, Vector3, Vector3, c_float, c_float]),
    ("generate_biome", "generate_biome", None,
     [_u8p, c_int, c_uint32, Vector3, Vector3, _i16p, c_int, c_float, c_float]),
    ("generate_splat", "generate_splat", None,
     [_u8p, c_int, c_uint32, Vector3, Vector3, _i16p, c_int, _u8p, c_int, _i32p, c_int]),
    ("generate_topology", "generate_topology", None,
     [_i32p, c_int, c_uint32, Vector3, Vector3, _i16p, c_int, _u8p, c_int, c_float, c_float]),
]  # fmt: skip

# position, size, mapSize, mapOffset, localToWorld, worldToLocal, center
_PLACE = [Vector3, Vector3, Vector3, Vector3, Matrix4, Matrix4, Vector3]

_TRANSFERS = [
    ("transfer_monument_height", "transfer_monument_height", None,
     [_i16p, c_int, _u8p, c_int, _u8p, c_int] + _PLACE + [c_float, c_float]),
    ("transfer_monument_splat", "transfer_monument_splat", None,
     [_u8p, c_int, _i16p, c_int, _i32p, c_int] + _PLACE
     + [c_float, c_float, _u8p, c_int, _u8p, c_int, c_uint32]),
    ("transfer_monument_biome", "transfer_monument_biome", None,
     [_u8p, c_int, _u8p, c_int, c_uint32] + _PLACE + [c_float, c_float]),
    ("transfer_monument_alpha", "transfer_monument_alpha", None,
     [_u8p, c_int, _u8p, c_int] + _PLACE + [c_float, c_float]),
    ("transfer_monument_topology", "transfer_monument_topology", None,
     [_i32p, c_int, _i16p, c_int, _u8p, c_int] + _PLACE + [c_float, c_float, _i32p, c_int, c_int32]),
    ("transfer_mountain_height", "transfer_mountain_height", None,
     [_i16p, c_int, _u8p, c_int] + _PLACE + [c_float]),
    ("transfer_mountain_splat", "transfer_mountain_splat", None,
     [_u8p, c_int, _u8p, c_int, _u8p, c_int] + _PLACE + [c_float, _u8p, c_int, c_uint32]),
    ("transfer_mountain_biome", "transfer_mountain_biome", None,
     [_u8p, c_int, _u8p, c_int, _u8p, c_int] + _PLACE + [c_float, c_uint32]),
    ("transfer_mountain_topology", "transfer_mountain_topology", None,
     [_i32p, c_int, _i16p, c_int, _u8p, c_int] + _PLACE + [c_float, _i32p, c_int, c_int32]),
]  # fmt: skip

_TEXTURES = [
    ("load_texture_from_file", "load_texture_from_file", None,
     [c_char_p, _u8pp, _intp, _intp, _intp, _intp, c_bool, c_bool, c_bool]),
    ("free_texture", "free_texture", None, [_u8pp]),
    ("save_texture_to_cache", "save_texture_to_cache", None, [c_char_p, _u8p, c_int, c_int, c_int, c_int]),
    ("load_texture_from_cache", "load_texture_from_cache", None, [c_char_p, _u8pp, _intp, _intp, _intp, _intp]),
]  # fmt: skip

_WATER = [
    ("Water_RasterBindImage", "Water_RasterBindImage", None, [POINTER(WaterRasterImage), _u8p]),
    ("Water_RasterBindTarget", "Water_RasterBindTarget", None,
     [POINTER(WaterRasterTarget), _u8p, _u8p, _i16p, _i32p]),
    ("Water_RasterInteraction", "Water_RasterInteraction", None, [Vector2, Vector2, c_float, c_float, c_float]),
    ("RasterizeTriangle", "_Z17RasterizeTriangle7Point2DS_S_7Vector2S0_S0_hh", None,
     [Point2D, Point2D, Point2D, Vector2, Vector2, Vector2, c_ubyte, c_ubyte]),
    ("Water_RasterClearTile", "Water_RasterClearTile", None, [_u8p, c_int, c_int, c_int, c_int]),
]  # fmt: skip

EXPORTS = _FRAME + _noise_exports() + _TERRAIN + _GENERATORS + _TRANSFERS + _TEXTURES + _WATER
"""Every bound export as (python name, symbol, restype, argtypes)."""

SYMBOLS = {name: symbol for name, symbol, _, _ in EXPORTS}
"""Python name -> dynamic symbol."""

_load_lock = threading.Lock()
_state = {}


def _bind(lib):
    functions = {}
    for name, symbol, restype, argtypes in EXPORTS:
        try:
            function = getattr(lib, symbol)
        except AttributeError:
            raise AttributeError(f"it has no symbol {symbol} ({name})") from None
        function.restype = restype
        function.argtypes = argtypes
        functions[name] = function
    if not functions["KilnNative_VersionCheck"](_library.INTERFACE_VERSION):
        raise OSError(f"it does not accept interface version {_library.INTERFACE_VERSION}")
    return functions


def load():
    """Loads and binds the library once; returns the ctypes.CDLL."""
    with _load_lock:
        if not _state:
            functions = {}

            def check(lib):
                functions.update(_bind(lib))

            lib, path = _library.open_library(check)
            globals().update(functions)
            _state.update(lib=lib, path=path)
    return _state["lib"]


def library_path():
    """The path (or loader name) of the library in use, loading it if needed."""
    load()
    return _state["path"]


def __getattr__(name):
    # Any export's first use loads the library; afterwards the functions are
    # plain module attributes.
    if name in SYMBOLS:
        load()
        return globals()[name]
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")


def __dir__():
    return sorted(set(globals()) | set(SYMBOLS))


def vector3(value):
    """A Vector3 from any three numbers."""
    x, y, z = value
    return Vector3(x, y, z)


def matrix4(rows):
    """A Matrix4 from a 4x4 nested sequence or array indexed [row][column]."""
    m = Matrix4()
    for row in range(4):
        for col in range(4):
            setattr(m, f"m{row}{col}", rows[row][col])
    return m


__all__ = [
    "Vector2", "Vector2i", "Vector3", "Point2D", "Matrix4", "WaterRasterImage", "WaterRasterTarget",
    "EXPORTS", "SYMBOLS", "FRACTAL_SHAPES", "LibraryNotFoundError", "load", "library_path",
    "vector3", "matrix4",
] + list(SYMBOLS)  # fmt: skip
