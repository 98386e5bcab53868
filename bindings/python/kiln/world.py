"""A whole world's maps as NumPy arrays."""

import enum
import threading

import numpy as np

from . import _arrays, native

terrain_lock = threading.RLock()
"""Held while a world is generated: the terrain masks' noise offsets are
process-wide, set by generate_height and read by the topology and splat
generators. Hold it too around your own calls of native.init_terrain_utils,
native.generate_* or the native terrain masks when other threads make worlds."""

BIOME_PLANES = ("arid", "temperate", "tundra", "arctic")
SPLAT_PLANES = ("channel0", "arctic", "sand", "channel3", "grass", "forest", "stones", "channel7")

# The single-precision value nearest 1/32766 (bits 0x38000200): the library's
# factor from a height element to a normalised height.
HEIGHT_SCALE = np.array([0x38000200], dtype=np.uint32).view(np.float32)[0]
WATER_LINE = 0.5


class Topology(enum.IntFlag):
    """The bits of a topology cell."""

    FIELD = 0x00000001
    CLIFF = 0x00000002
    HIGHLAND = 0x00000004
    BEACHSIDE = 0x00000008
    BEACH = 0x00000010
    FOREST = 0x00000020
    FORESTSIDE = 0x00000040
    OCEAN = 0x00000080
    OCEANSIDE = 0x00000100
    BIT10 = 0x00000400  # host's: exempts a cell from the transfers' slope rules
    LAKE = 0x00010000
    LAKESIDE = 0x00020000
    OFFSHORE = 0x00040000
    BIT23 = 0x00800000  # host's: the same exemption as BIT10
    BIT25 = 0x02000000
    BAND0 = 0x04000000
    BAND1 = 0x08000000
    BAND2 = 0x10000000
    MAINLAND = 0x20000000
    UPLAND = 0x40000000
    SHORE_OR_WATER = BEACHSIDE | BEACH | OCEAN | OCEANSIDE | LAKE | LAKESIDE
    NOT_MAINLAND_FILLABLE = MAINLAND | LAKESIDE | LAKE | OCEANSIDE | OCEAN
    SLOPE_EXEMPT = BIT23 | BIT10


def topology_bits(*bits):
    """One int of Topology bits from names ("ocean", "LAKE") or Topology values."""
    if not bits:
        raise ValueError("name at least one topology bit")
    combined = 0
    for bit in bits:
        if isinstance(bit, str):
            try:
                combined |= Topology[bit.upper()]
            except KeyError:
                names = ", ".join(m.lower() for m in Topology.__members__)
                raise ValueError(f"unknown topology bit {bit!r}; known: {names}") from None
        elif isinstance(bit, (int, np.integer)) and not isinstance(bit, bool):
            combined |= int(bit)
        else:
            raise ValueError(f"expected a topology bit name or Topology value, got {bit!r}")
    return combined


def _plane_index(kind, names, name):
    if isinstance(name, str) and name.lower() in names:
        return names.index(name.lower())
    raise ValueError(f"unknown {kind} plane {name!r}; known: {', '.join(names)}")


class Placement:
    """Where a placed object's stamps land: the world's position and size and
    the object's stamp frame (map_size, map_offset), its transforms (4x4,
    indexed [row][column]; world_to_local must be the inverse of
    local_to_world) and center."""

    def __init__(self, position, size, map_size, map_offset, local_to_world, world_to_local, center):
        self.position = _arrays.triple("position", position)
        self.size = _arrays.triple("size", size)
        self.map_size = _arrays.triple("map_size", map_size)
        self.map_offset = _arrays.triple("map_offset", map_offset)
        self.local_to_world = _matrix("local_to_world", local_to_world)
        self.world_to_local = _matrix("world_to_local", world_to_local)
        self.center = _arrays.triple("center", center)

    def arguments(self):
        """The seven placement arguments of a transfer export, as ctypes values."""
        v = native.vector3
        return [
            v(self.position), v(self.size), v(self.map_size), v(self.map_offset),
            native.matrix4(self.local_to_world), native.matrix4(self.world_to_local), v(self.center),
        ]  # fmt: skip


def _matrix(name, value):
    m = np.array(value, dtype=np.float32)
    if m.shape != (4, 4):
        raise ValueError(f"{name}: expected a 4x4 matrix, got shape {m.shape}")
    return m


class World:
    """The four maps of one world and the parameters that made them.

    height   int16  (res, res), indexed [z, x]
    biome    uint8  (4, res, res), planes arid, temperate, tundra, arctic
    topology int32  (res, res), Topology bits
    splat    uint8  (8, res, res), planes as SPLAT_PLANES
    """

    def __init__(self, seed, res, position, size, band_angle, climate_angle, height, biome, topology, splat):
        self.seed = seed
        self.res = res
        self.position = position
        self.size = size
        self.band_angle = band_angle
        self.climate_angle = climate_angle
        self.height = height
        self.biome = biome
        self.topology = topology
        self.splat = splat

    def __repr__(self):
        return (
            f"World(seed={self.seed}, res={self.res}, position={self.position}, size={self.size}, "
            f"band_angle={self.band_angle}, climate_angle={self.climate_angle})"
        )

    def normalised_height(self):
        """float32 (res, res): 0..1 with the water line at 0.5, as the library reads it."""
        return self.height.astype(np.float32) * HEIGHT_SCALE

    def metric_height(self):
        """float32 (res, res): world height, position.y + normalised * size.y."""
        return self.normalised_height() * np.float32(self.size[1]) + np.float32(self.position[1])

    def mask(self, *bits):
        """bool (res, res): True where any of the named topology bits is set.

        w.mask("ocean"), w.mask("lake", "ocean"), w.mask(Topology.BEACH)."""
        return (self.topology & np.int32(topology_bits(*bits))) != 0

    def biome_plane(self, name):
        """uint8 (res, res) view of one biome plane by name."""
        return self.biome[_plane_index("biome", BIOME_PLANES, name)]

    def splat_plane(self, name):
        """uint8 (res, res) view of one splat plane by name."""
        return self.splat[_plane_index("splat", SPLAT_PLANES, name)]

    def placement(self, map_size, map_offset, local_to_world, world_to_local, center):
        """A Placement on this world's position and size."""
        return Placement(self.position, self.size, map_size, map_offset, local_to_world, world_to_local, center)


def generate_world(seed, res, position, size, band_angle=0.0, climate_angle=0.0):
    """Builds a world's height, biome, topology and splat maps, in that order.

    seed: 0..2**32-1; res: texels per side; position, size: three numbers each
    (only position.y is read, it places the water-line band); angles in degrees.
    """
    seed = _arrays.int_in("seed", seed, 0, 2**32 - 1)
    # Far past any world that fits in memory; keeps res * res within an int.
    res = _arrays.int_in("res", res, 1, 46340)
    position = _arrays.triple("position", position)
    size = _arrays.triple("size", size)
    band_angle = float(band_angle)
    climate_angle = float(climate_angle)

    height = np.zeros((res, res), dtype=np.int16)
    biome = np.zeros((4, res, res), dtype=np.uint8)
    topology = np.zeros((res, res), dtype=np.int32)
    splat = np.zeros((8, res, res), dtype=np.uint8)
    h, b, t, s = (_arrays.pointer(a) for a in (height, biome, topology, splat))
    p, z = native.vector3(position), native.vector3(size)
    with terrain_lock:
        native.generate_height(h, res, seed, p, z, band_angle, climate_angle)
        native.generate_biome(b, res, seed, p, z, h, res, band_angle, climate_angle)
        native.generate_topology(t, res, seed, p, z, h, res, b, res, band_angle, climate_angle)
        native.generate_splat(s, res, seed, p, z, h, res, b, res, t, res)
    return World(seed, res, position, size, band_angle, climate_angle, height, biome, topology, splat)
