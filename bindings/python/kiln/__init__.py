"""Procedural-world maps, noise and textures from libKilnNative.so as NumPy arrays.

    import kiln
    w = kiln.generate_world(seed=12345, res=1024, position=(0, -500, 0),
                            size=(4000, 1000, 4000), band_angle=30, climate_angle=120)
    w.height          # int16 (res, res), indexed [z, x]
    w.mask("ocean")   # bool (res, res)
    kiln.noise.snoise2(xs, ys)

kiln.scan builds the figures of a seed range into an SQLite seed catalogue
over Dask distributed and kiln.search reads it back (also `python3 -m kiln
scan|search`); both run the world tool kiln-world.

kiln.native holds every export typed for ctypes; kiln.transfer lays stamps
into a world's maps; load_texture and the texture cache live in kiln.texture.
The library is looked for on first use: $KILN_NATIVE_LIB, then a copy next to
this package, then a checkout's build/ directory, then the system loader.
"""

from . import native, noise, transfer
from ._library import LibraryNotFoundError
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

__version__ = "0.1.0"

__all__ = [
    "native", "noise", "transfer", "LibraryNotFoundError",
    "scan", "search", "ScanResult", "ScanError", "CatalogueError", "ToolNotFoundError", "ToolRefusedError",
    "Texture", "load_texture", "load_texture_cache", "save_texture_cache",
    "BIOME_PLANES", "HEIGHT_SCALE", "SPLAT_PLANES", "WATER_LINE",
    "Placement", "Topology", "World", "generate_world", "terrain_lock", "topology_bits",
]  # fmt: skip
