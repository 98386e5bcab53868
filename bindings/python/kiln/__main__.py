"""python3 -m kiln scan | search: the seed catalogue from the command line."""

import argparse
import json
import sys

from . import catalogue, seed_scan
from ._tool import ToolNotFoundError, ToolRefusedError


def _bound(text):
    name, equals, value = text.partition("=")
    if not equals or not name:
        raise argparse.ArgumentTypeError(f"'{text}' is not COLUMN=VALUE")
    if name in catalogue.TEXT_COLUMNS:
        return name, value
    try:
        number = float(value)
    except ValueError:
        number = value
    return name, number


def _parser():
    parser = argparse.ArgumentParser(prog="python3 -m kiln", description=__doc__)
    commands = parser.add_subparsers(dest="command", required=True)

    scan = commands.add_parser("scan", help="build the worlds of a seed range into a catalogue")
    scan.add_argument("--seeds", required=True, help="FIRST:END, the seeds FIRST to END - 1")
    scan.add_argument("--res", help="texels along each side (default: kiln-world's)")
    scan.add_argument("--size", help="world width and depth in metres (default: kiln-world's)")
    scan.add_argument("--band-angle", help="degrees (default: kiln-world's)")
    scan.add_argument("--climate-angle", help="degrees (default: kiln-world's)")
    scan.add_argument("--db", required=True, help="the catalogue, an SQLite file (made if missing)")
    where = scan.add_mutually_exclusive_group()
    where.add_argument("--workers", type=int, help="worker processes here (default: one per usable CPU)")
    where.add_argument("--scheduler", help="tcp://HOST:PORT of a running Dask scheduler")
    scan.add_argument("--chunk", type=int, help=f"seeds per task (default: up to {seed_scan.MAX_CHUNK}, fewer for short scans)")
    scan.add_argument("--cpus-per-world", type=int, help="CPUs each world build uses (default: its share)")

    search = commands.add_parser("search", help="rows of a catalogue, filtered and sorted")
    search.add_argument("--db", required=True)
    search.add_argument("--min", type=_bound, action="append", default=[], metavar="COLUMN=VALUE")
    search.add_argument("--max", type=_bound, action="append", default=[], metavar="COLUMN=VALUE")
    search.add_argument("--sort", action="append", default=[], metavar="[-]COLUMN", help="-COLUMN: descending")
    search.add_argument("--limit", type=int, default=20, help="rows at most (default %(default)s)")
    search.add_argument("--offset", type=int, default=0)
    search.add_argument("--json", action="store_true", help="one JSON object per row")
    return parser


def _scan(a):
    result = seed_scan.scan(
        a.seeds, a.db, a.res, a.size, a.band_angle, a.climate_angle,
        workers=a.workers, scheduler=a.scheduler, chunk=a.chunk, cpus_per_world=a.cpus_per_world,
    )  # fmt: skip
    state = "interrupted: run the same scan again to finish" if result.interrupted else "complete"
    print(
        f"scan {state}: {result.built} worlds built, {result.present} already present, "
        f"{result.seeds - result.present - result.built} missing, in {a.db}"
    )
    return 130 if result.interrupted else 0


SHOWN = ("seed", "res", "size", "band_angle", "climate_angle", "land_share", "lakes", "lake_area_m2",
         "lowest_m", "highest_m") + catalogue.BIOME_COLUMNS  # fmt: skip


def _search(a):
    rows = catalogue.search(a.db, dict(a.min), dict(a.max), sort=a.sort, limit=a.limit, offset=a.offset)
    if a.json:
        for row in rows:
            print(json.dumps(row))
        return 0
    widths = [max(10, len(c)) for c in SHOWN]
    print("  ".join(f"{c:>{w}}" for c, w in zip(SHOWN, widths)))
    for row in rows:
        cells = (f"{row[c]:>{w}.4g}" if isinstance(row[c], float) else f"{row[c]:>{w}}" for c, w in zip(SHOWN, widths))
        print("  ".join(cells))
    return 0


def _joined_sort(argv):
    """"--sort -land_share" as "--sort=-land_share": argparse takes a value that
    starts with '-' for an option of its own."""
    out = []
    for arg in argv:
        if out and out[-1] == "--sort":
            out[-1] = f"--sort={arg}"
        else:
            out.append(arg)
    return out


def main(argv=None):
    a = _parser().parse_args(_joined_sort(sys.argv[1:] if argv is None else argv))
    try:
        return _scan(a) if a.command == "scan" else _search(a)
    except (ToolRefusedError, ToolNotFoundError, catalogue.CatalogueError, seed_scan.ScanError, ValueError) as error:
        print(f"python3 -m kiln {a.command}: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
