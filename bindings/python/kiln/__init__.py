"""Procedural-world maps, noise and textures from libKilnNative.so as NumPy arrays.

    import kiln
    w = kiln.generate_world(seed=12345, res=1024, size=4000, band_angle=30, climate_angle=120)
    w.height          # int16 (res, res), indexed [z, x]; * kiln.HEIGHT_SCALE: 0..1, water line 0.5
    w.mask("ocean")   # bool (res, res)
    kiln.noise.snoise2(xs, ys)   # float32 array of the coordinates' broadcast shape

generate_world takes kiln-world's parameters with its defaults and ranges:
seed (0 to 2**32 - 1), res (texels per side, 1 to kiln.max_res(): the largest
whose maps, res * res * 18 bytes, fit in memory), size (width and depth in
metres, 1 to 1000000), band_angle and climate_angle (degrees, -360 to 360),
then the placement (position, height_span) as keywords. Out-of-range values
raise ValueError before any library call.

kiln.noise evaluates every noise function over whole arrays in one call of
libKilnNoise.so; kiln.native holds every export of libKilnNative.so typed for
ctypes; kiln.transfer lays stamps into a world's maps; load_texture and the
texture cache live in kiln.texture.

The libraries are looked for on first use: $KILN_NATIVE_LIB (and
$KILN_NOISE_LIB), then a checkout's build/ folder, then a copy next to this
package, then the system loader; libKilnNoise.so is looked for beside the
libKilnNative.so in use first.

kiln.scan builds the figures of a seed range into an SQLite seed catalogue
over Dask distributed and kiln.search reads it back (also `python3 -m kiln
scan|search`); both run the world tool kiln-world.
"""

from . import native, noise, transfer
from ._library import LibraryNotFoundError
from ._version import __version__
from ._tool import ToolNotFoundError, ToolRefusedError
from .catalogue import CatalogueError, search
from .seed_scan import ScanError, ScanResult, scan
from .texture import Texture, load_texture, load_texture_cache, save_texture_cache
from .world import (
    BIOME_PLANES,
    HEIGHT_SCALE,
    SPLAT_PLANES,
    WATER_LINE,
    Placement,
    Topology,
    World,
    generate_world,
    terrain_lock,
    topology_bits,
)
from .world_params import max_res

__all__ = [
    "native", "noise", "transfer", "world_params", "LibraryNotFoundError",
    "scan", "search", "ScanResult", "ScanError", "CatalogueError", "ToolNotFoundError", "ToolRefusedError",
    "Texture", "load_texture", "load_texture_cache", "save_texture_cache",
    "BIOME_PLANES", "HEIGHT_SCALE", "SPLAT_PLANES", "WATER_LINE",
    "Placement", "Topology", "World", "generate_world", "max_res", "terrain_lock", "topology_bits",
]  # fmt: skip
