"""A whole world's maps as NumPy arrays."""

import enum
import threading

import numpy as np

from . import _arrays, native, world_params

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

    height   int16  (res, res), indexed [z, x]; element * HEIGHT_SCALE is the
             normalised height, 0..1 with the water line at 0.5
    biome    uint8  (4, res, res), planes as BIOME_PLANES, 255 = weight 1
    topology int32  (res, res), Topology bits
    splat    uint8  (8, res, res), planes as SPLAT_PLANES, 255 = weight 1

    seed, res, size (width and depth in metres), band_angle and climate_angle
    (degrees) are generate_world's arguments; position (metres, the low
    corner) and height_span (metres from normalised height 0 to 1) place it.
    """

    def __init__(self, seed, res, size, band_angle, climate_angle, position, height_span, height, biome, topology,
                 splat):  # fmt: skip
        self.seed = seed
        self.res = res
        self.size = size
        self.band_angle = band_angle
        self.climate_angle = climate_angle
        self.position = position
        self.height_span = height_span
        self.height = height
        self.biome = biome
        self.topology = topology
        self.splat = splat

    def __repr__(self):
        return (
            f"World(seed={self.seed}, res={self.res}, size={self.size}, band_angle={self.band_angle}, "
            f"climate_angle={self.climate_angle}, position={self.position}, height_span={self.height_span})"
        )

    @property
    def extent(self):
        """(size, height_span, size): the world's extent in metres, as the library's `size` argument."""
        return (self.size, self.height_span, self.size)

    def normalised_height(self):
        """float32 (res, res): 0..1 with the water line at 0.5, as the library reads it."""
        return self.height.astype(np.float32) * HEIGHT_SCALE

    def metric_height(self):
        """float32 (res, res): height in metres, position[1] + normalised * height_span."""
        return self.normalised_height() * np.float32(self.height_span) + np.float32(self.position[1])

    def mask(self, *bits):
        """bool (res, res): True where any of the named topology bits is set.

        w.mask("ocean"), w.mask("lake", "ocean"), w.mask(Topology.BEACH)."""
        return (self.topology & np.int32(topology_bits(*bits))) != 0

    def biome_plane(self, name):
        """uint8 (res, res) view of one biome plane by name (BIOME_PLANES)."""
        return self.biome[_plane_index("biome", BIOME_PLANES, name)]

    def splat_plane(self, name):
        """uint8 (res, res) view of one splat plane by name (SPLAT_PLANES)."""
        return self.splat[_plane_index("splat", SPLAT_PLANES, name)]

    def placement(self, map_size, map_offset, local_to_world, world_to_local, center):
        """A Placement on this world's position and extent (see Placement for the arguments)."""
        return Placement(self.position, self.extent, map_size, map_offset, local_to_world, world_to_local, center)


def generate_world(seed=20240917, res=1024, size=4000.0, band_angle=30.0, climate_angle=120.0, *, position=None,
                   height_span=1000.0):  # fmt: skip
    """Builds a world's height, biome, topology and splat maps, in that order.

    The parameters, their defaults and ranges are those of kiln-world:
      seed           whole number, 0 to 4294967295
      res            texels along each side of every map, 1 to max_res(): the
                     largest whose maps (res * res * 18 bytes) fit in the
                     machine's memory
      size           world width and depth in metres, 1 to 1000000
      band_angle     direction of the height bands, degrees, -360 to 360
      climate_angle  direction of the climate zones, degrees, -360 to 360
    and the placement, keywords only:
      position       the world's low corner (x, y, z) in metres, finite; by
                     default centred on the origin with the water line at 0 m:
                     (-size / 2, -height_span / 2, -size / 2)
      height_span    metres from normalised height 0 to 1, 1 to 1000000
    Numbers are rounded to float32, as the library takes them, before they are
    checked. A value outside its range raises ValueError with kiln-world's
    wording, before any library call; not enough memory raises MemoryError.
    """
    seed = world_params.whole("seed", seed, 0, world_params.MAX_SEED)
    res = world_params.res(res)
    size = world_params.decimal("size", size, *world_params.SIZE_RANGE)
    band_angle = world_params.decimal("band_angle", band_angle, *world_params.ANGLE_RANGE)
    climate_angle = world_params.decimal("climate_angle", climate_angle, *world_params.ANGLE_RANGE)
    height_span = world_params.decimal("height_span", height_span, *world_params.SIZE_RANGE)
    if position is None:
        position = (-0.5 * size, -0.5 * height_span, -0.5 * size)
    position = world_params.finite_triple("position", position)
    extent = (size, height_span, size)

    height = np.zeros((res, res), dtype=np.int16)
    biome = np.zeros((4, res, res), dtype=np.uint8)
    topology = np.zeros((res, res), dtype=np.int32)
    splat = np.zeros((8, res, res), dtype=np.uint8)
    h, b, t, s = (_arrays.pointer(a) for a in (height, biome, topology, splat))
    p, z = native.vector3(position), native.vector3(extent)
    with terrain_lock:
        native.generate_height(h, res, seed, p, z, band_angle, climate_angle)
        native.generate_biome(b, res, seed, p, z, h, res, band_angle, climate_angle)
        native.generate_topology(t, res, seed, p, z, h, res, b, res, band_angle, climate_angle)
        native.generate_splat(s, res, seed, p, z, h, res, b, res, t, res)
    return World(seed, res, size, band_angle, climate_angle, position, height_span, height, biome, topology, splat)
