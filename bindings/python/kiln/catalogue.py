"""The seed catalogue: one SQLite row of figures per world, and its search.

A row is keyed by (seed, res, size, band_angle, climate_angle) and holds the
figures kiln-world writes into world.json's statistics, the lowest and
highest point, and the SHA-256 of each raw map. The file records the library
version that wrote it; a scan with another version refuses it, so rows of two
versions never mix.
"""

import math
import numbers
import os
import sqlite3
from urllib.parse import quote

from .world import BIOME_PLANES, Topology

FORMAT = "kiln seed catalogue 1"

KEY_COLUMNS = ("seed", "res", "size", "band_angle", "climate_angle")
BIOME_COLUMNS = tuple(f"biome_{name}" for name in BIOME_PLANES)
TOPOLOGY_CLASSES = tuple(t.name.lower() for t in Topology if t.value & (t.value - 1) == 0)
TOPOLOGY_COLUMNS = tuple(f"topology_{name}" for name in TOPOLOGY_CLASSES)
MAPS = ("height", "biome", "topology", "splat")
HASH_COLUMNS = tuple(f"{name}_sha256" for name in MAPS)
FIGURE_COLUMNS = ("land_share", "lakes", "lake_area_m2", "lowest_m", "highest_m") + BIOME_COLUMNS + TOPOLOGY_COLUMNS
COLUMNS = KEY_COLUMNS + ("library_version",) + FIGURE_COLUMNS + HASH_COLUMNS
"""Every column of table worlds, in order: the only names search accepts."""

TEXT_COLUMNS = ("library_version",) + HASH_COLUMNS
"""The columns that hold text; every other holds numbers."""

_TYPES = {"seed": "INTEGER", "res": "INTEGER", "lakes": "INTEGER"}
_TYPES.update({c: "TEXT" for c in TEXT_COLUMNS})


class CatalogueError(ValueError):
    """The file is not a seed catalogue, or not one this scan may add to."""


def row_from_scan(line):
    """The column values of one world from one `kiln-world scan` JSON object."""
    s = line["statistics"]
    biome, topology = s["biome_share_on_land"], s["topology_share"]
    if tuple(biome) != BIOME_PLANES or tuple(topology) != TOPOLOGY_CLASSES:
        raise CatalogueError(
            f"kiln-world reports biomes {list(biome)} and topology classes {list(topology)}, "
            f"this package knows {list(BIOME_PLANES)} and {list(TOPOLOGY_CLASSES)}: use the tool of this release"
        )
    return (
        (line["seed"], line["res"], line["size_m"], line["band_angle_deg"], line["climate_angle_deg"])
        + (line["library_version"], s["land_share"], s["lakes"]["count"], s["lakes"]["area_m2"])
        + (line["lowest_m"], line["highest_m"])
        + tuple(biome.values())
        + tuple(topology.values())
        + tuple(line["sha256"][name] for name in MAPS)
    )


def _describe(path):
    return f"{path} is not a seed catalogue"


def _refuse_unless_file(path):
    """Anything at path but a regular file is refused: SQLite would wait for
    ever on a FIFO for a writer."""
    if os.path.exists(path) and not os.path.isfile(path):
        raise CatalogueError(f"{_describe(path)} (not a regular file)")


def open_catalogue(path, library_version):
    """Opens (creating when new) the catalogue at path for a scan by library_version.

    Raises CatalogueError when the file is something else, or when it was
    written by another library version.
    """
    _refuse_unless_file(path)
    connection = None
    try:
        connection = sqlite3.connect(path)
        tables = {name for (name,) in connection.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
        if not tables:
            _create(connection, library_version)
        elif "catalogue" not in tables or "worlds" not in tables:
            raise CatalogueError(f"{_describe(path)} (it has tables {', '.join(sorted(tables))})")
        meta = dict(connection.execute("SELECT key, value FROM catalogue"))
        if meta.get("format") != FORMAT:
            raise CatalogueError(f"{_describe(path)} (format {meta.get('format')!r}, expected {FORMAT!r})")
        if meta.get("library_version") != library_version:
            raise CatalogueError(
                f"{path} holds worlds of libKilnNative {meta.get('library_version')}, this scan builds them with "
                f"{library_version}: scan into a new file"
            )
    except sqlite3.DatabaseError as error:
        if connection is not None:
            connection.close()
        raise CatalogueError(f"{_describe(path)} ({error})") from None
    except CatalogueError:
        connection.close()
        raise
    try:
        # Rows are stored only once a chunk is built: learn now that they cannot be.
        with connection:
            connection.execute("UPDATE catalogue SET value = value WHERE key = 'format'")
    except sqlite3.DatabaseError as error:
        connection.close()
        raise CatalogueError(f"cannot add worlds to {path} ({error})") from None
    return connection


def _create(connection, library_version):
    columns = ",\n  ".join(f"{c} {_TYPES.get(c, 'REAL')} NOT NULL" for c in COLUMNS)
    with connection:
        connection.execute("CREATE TABLE catalogue (key TEXT PRIMARY KEY, value TEXT NOT NULL)")
        connection.execute(f"CREATE TABLE worlds (\n  {columns},\n  PRIMARY KEY ({', '.join(KEY_COLUMNS)}))")
        connection.executemany(
            "INSERT INTO catalogue (key, value) VALUES (?, ?)",
            [("format", FORMAT), ("library_version", library_version)],
        )


def present_seeds(connection, first, end, res, size, band_angle, climate_angle):
    """The seeds first..end-1 that already have a row for these parameters."""
    rows = connection.execute(
        "SELECT seed FROM worlds WHERE res = ? AND size = ? AND band_angle = ? AND climate_angle = ?"
        " AND seed >= ? AND seed < ?",
        (res, size, band_angle, climate_angle, first, end),
    )
    return {seed for (seed,) in rows}


def store(connection, rows):
    """Adds the rows of one finished chunk in one transaction."""
    placeholders = ", ".join("?" for _ in COLUMNS)
    with connection:
        connection.executemany(f"INSERT INTO worlds ({', '.join(COLUMNS)}) VALUES ({placeholders})", rows)


def _column(name, what):
    if name not in COLUMNS:
        raise ValueError(f"unknown column {name!r} in {what}; the columns are: {', '.join(COLUMNS)}")
    return name


def _bound_value(name, value, what):
    """value, when it can match the column: SQLite orders every number before
    every text, so "0,5" as a land_share maximum would keep every row, and a
    NaN (bound as NULL) would keep none."""
    if name in TEXT_COLUMNS:
        if isinstance(value, str):
            return value
        raise ValueError(f"{what} {name}: {value!r} is not text")
    if isinstance(value, numbers.Real) and not isinstance(value, bool) and not math.isnan(value):
        return value
    raise ValueError(f"{what} {name}: {value!r} is not a number")


def _row_count(name, value):
    """A limit or offset: a whole number that fits SQLite's 64 bits, and not
    negative (SQLite would read a negative limit as none)."""
    if isinstance(value, bool) or not isinstance(value, numbers.Integral) or not 0 <= value <= 2**63 - 1:
        raise ValueError(f"{name}: {value!r} is not a whole number from 0 to {2**63 - 1}")
    return int(value)


def search(db, minimum=None, maximum=None, equal=None, sort=(), limit=None, offset=0):
    """Rows of the catalogue at db as dicts, keyed by column name.

    minimum, maximum, equal: {column: value}, each a condition column >= value,
    <= value or = value. sort: column names, "-name" for descending; the key
    columns break ties. Only names in COLUMNS are accepted (ValueError lists
    them); every value is passed to SQLite as a bound parameter, and must be
    a number (not NaN) for a number column, a str for a text one. limit: rows
    at most (None: all); offset: rows skipped; each 0 to 2**63 - 1.
    """
    conditions, values = [], []
    for operator, bounds, what in ((">=", minimum, "minimum"), ("<=", maximum, "maximum"), ("=", equal, "equal")):
        for name, value in (bounds or {}).items():
            conditions.append(f"{_column(name, what)} {operator} ?")
            values.append(_bound_value(name, value, what))
    if isinstance(sort, str):
        sort = [sort]
    order = []
    for entry in sort:
        descending = entry.startswith("-")
        order.append(f"{_column(entry.lstrip('-+'), 'sort')} {'DESC' if descending else 'ASC'}")
    order += [f"{c} ASC" for c in KEY_COLUMNS]
    sql = f"SELECT {', '.join(COLUMNS)} FROM worlds"
    if conditions:
        sql += " WHERE " + " AND ".join(conditions)
    sql += " ORDER BY " + ", ".join(order) + " LIMIT ? OFFSET ?"
    values += [-1 if limit is None else _row_count("limit", limit), _row_count("offset", offset)]
    connection = _open_read_only(db)
    try:
        return [dict(zip(COLUMNS, row)) for row in connection.execute(sql, values)]
    finally:
        connection.close()


def _open_read_only(path):
    _refuse_unless_file(path)
    connection = None
    try:
        # An empty authority: a path of its own that starts "//" is no host name.
        connection = sqlite3.connect(f"file://{quote(os.path.abspath(path))}?mode=ro", uri=True)
        meta = dict(connection.execute("SELECT key, value FROM catalogue"))
    except sqlite3.DatabaseError as error:
        if connection is not None:
            connection.close()
        raise CatalogueError(f"{_describe(path)} ({error})") from None
    if meta.get("format") != FORMAT:
        connection.close()
        raise CatalogueError(_describe(path))
    return connection

