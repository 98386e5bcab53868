"""Scans a range of seeds into a seed catalogue, sharded over Dask distributed.

    import kiln
    kiln.scan("0:10000", db="catalogue.sqlite", res=512, size=4000,
              band_angle=30, climate_angle=120)          # a LocalCluster here
    kiln.scan(..., scheduler="tcp://10.0.0.5:8786")    # an existing cluster
    kiln.search("catalogue.sqlite", minimum={"land_share": 0.5}, sort="-land_share")

The seeds go out in chunks of consecutive seeds. A chunk's task runs
`kiln-world scan` over its seeds on the worker, under a claim of its share of
the host's CPUs (see _cpu_share), and returns one row per world: a pure
function of the seeds and parameters, so Dask simply runs a lost worker's
chunk again. Only this client writes the catalogue, one transaction per
finished chunk, so an interrupted scan keeps every finished chunk and a second
run builds only the seeds still missing.
"""

import dataclasses
import itertools
import json
import logging
import sys
import time

from . import _tool, catalogue
from ._cpu_share import cpu_share, run_pinned

MAX_CHUNK = 32
"""Seeds per task at most: at res 512 such a chunk takes a few seconds on one
CPU, which keeps the per-task cost of Dask and of starting the tool small and
a lost worker's loss short."""

MIN_IN_FLIGHT = 1024
"""Chunks handed to the cluster at once at least (TASKS_PER_SLOT per slot
when that is more): enough to keep a cluster that grows busy, and a bound on
what a scan of a huge range holds."""

TASKS_PER_SLOT = 8
"""A scan of few seeds gets smaller chunks, at least this many per task slot
of the cluster, so the last round of tasks leaves few CPUs idle."""

DEFAULT_CPUS_PER_WORLD = 1
"""Each world built on one CPU, as many at once as there are CPUs: the split
measured fastest (see bench/scan_bench.py)."""


class ScanError(RuntimeError):
    """A chunk failed, or a worker answered with another library version."""


@dataclasses.dataclass
class ScanResult:
    seeds: int  # in the range asked for
    present: int  # already in the catalogue before this run
    built: int  # stored by this run
    interrupted: bool  # stopped by Ctrl-C; run the same scan again to finish


def parse_seeds(seeds):
    """(first, end) from "FIRST:END", range(first, end) or a (first, end) pair.

    The numbers are checked by kiln-world itself (see scan)."""
    if isinstance(seeds, str):
        first, colon, end = seeds.partition(":")
        return (first, end) if colon else (seeds, "")
    if isinstance(seeds, range):
        if seeds.step != 1:
            raise ValueError(f"seeds: {seeds!r} has step {seeds.step}; scans take consecutive seeds")
        return seeds.start, seeds.stop
    first, end = seeds
    return first, end


def plan_chunks(first, end, present, chunk):
    """(first, end) pairs covering the seeds first..end-1 not in present, in
    order, each at most chunk consecutive seeds; made as they are taken, so a
    range of billions of seeds costs no memory and no time up front."""
    start = first
    for stop in sorted(seed for seed in present if first <= seed < end) + [end]:
        for low in range(start, stop, chunk):
            yield low, min(low + chunk, stop)
        start = stop + 1


def chunk_size(seeds, slots):
    """Seeds per chunk for a scan of seeds over slots tasks running at once."""
    return max(1, min(MAX_CHUNK, seeds // (TASKS_PER_SLOT * slots)))


def scan_chunk(first, end, settings, tool=None, cpus=DEFAULT_CPUS_PER_WORLD):
    """The catalogue rows of seeds first..end-1; runs on a Dask worker.

    tool: kiln-world's path, or None to find it on the worker."""
    command = _tool.scan_arguments(tool or _tool.find_tool(), first, end, **settings)
    with cpu_share(cpus) as share:
        result = run_pinned(command, share)
    if result.returncode != 0:
        raise ScanError(f"kiln-world scan --seeds {first}:{end} exited {result.returncode}: {result.stderr.strip()}")
    rows = [catalogue.row_from_scan(json.loads(line)) for line in result.stdout.splitlines()]
    if [row[0] for row in rows] != list(range(first, end)):
        raise ScanError(f"kiln-world scan --seeds {first}:{end} reported seeds {[row[0] for row in rows]}")
    return rows


def scan(
    seeds,
    db,
    res=None,
    size=None,
    band_angle=None,
    climate_angle=None,
    workers=None,
    scheduler=None,
    chunk=None,
    cpus_per_world=None,
    progress=None,
):
    """Adds a row for every seed in seeds (see parse_seeds) to the catalogue db.

    res, size, band_angle, climate_angle: None takes kiln-world's default.
    workers: worker processes of the local cluster (default: one per usable
    CPU); scheduler: "tcp://HOST:PORT" of an existing cluster instead.
    cpus_per_world: CPUs each build claims (default: the usable CPUs divided
    among the local workers, 1 on a cluster). progress: a callable
    progress(done, total, seeds_per_second) called after every chunk, or None
    for a bar on a terminal and plain lines otherwise.

    Parameters the tool refuses raise ToolRefusedError with its message before
    anything starts; a database that is not a catalogue, or one of another
    library version, raises CatalogueError. Ctrl-C stops the scan with every
    finished chunk stored and returns with interrupted set.
    """
    if chunk is not None and chunk < 1:
        raise ValueError(f"chunk: {chunk} seeds; a chunk holds at least 1")
    if workers is not None and scheduler is not None:
        raise ValueError("give workers (a local cluster) or scheduler (an existing one), not both")
    if workers is not None and workers < 1:
        raise ValueError(f"workers: {workers}; a local cluster needs at least 1")
    if cpus_per_world is not None and cpus_per_world < 1:
        raise ValueError(f"cpus_per_world: {cpus_per_world}; a build needs at least 1")
    tool = _tool.find_tool()
    first, end = parse_seeds(seeds)
    checked = _tool.check_scan(_tool.scan_arguments(tool, first, end, res, size, band_angle, climate_angle))
    first, end = checked["first_seed"], checked["end_seed"]
    settings = {
        "res": checked["res"],
        "size": float(checked["size_m"]),
        "band_angle": float(checked["band_angle_deg"]),
        "climate_angle": float(checked["climate_angle_deg"]),
    }
    version = checked["library_version"]
    connection = catalogue.open_catalogue(db, version)
    try:
        present = catalogue.present_seeds(connection, first, end, *settings.values())
        result = ScanResult(seeds=end - first, present=len(present), built=0, interrupted=False)
        if result.present < result.seeds:
            where = _Where(tool, workers, scheduler, chunk, cpus_per_world)
            _run(connection, (first, end, present), settings, version, where, progress, result)
        return result
    finally:
        connection.close()


@dataclasses.dataclass
class _Where:
    """Where and how the chunks run (the arguments of scan of that name)."""

    tool: str
    workers: int
    scheduler: str
    chunk: int
    cpus_per_world: int


def _run(connection, seeds, settings, version, where, progress, result):
    import dask.system
    from distributed import Client, LocalCluster, as_completed

    first, end, present = seeds
    total = result.seeds - result.present
    report = progress or _Progress(total)
    cluster = client = None
    futures = set()  # handed to the cluster and not yet stored
    try:
        if where.scheduler is None:
            usable = dask.system.cpu_count()
            workers = where.workers or usable
            cpus_per_world = where.cpus_per_world or max(1, usable // workers)
            # Each worker runs one task at a time: one world at a time per process.
            cluster = LocalCluster(
                n_workers=workers,
                threads_per_worker=1,
                processes=True,
                host="127.0.0.1",
                dashboard_address=None,
                silence_logs=logging.ERROR,
            )
            client = Client(cluster)
            client.register_worker_plugin(_QuietClose(), name="kiln-quiet-close")
            tool, slots = where.tool, workers
        else:
            cpus_per_world = where.cpus_per_world or DEFAULT_CPUS_PER_WORLD
            client = Client(where.scheduler)
            # The workers find their own kiln-world: this one's path may not exist there.
            tool, slots = None, sum(w["nthreads"] for w in client.scheduler_info()["workers"].values())
        todo = plan_chunks(first, end, present, where.chunk or chunk_size(total, max(1, slots)))

        def submit(chunk):
            future = client.submit(scan_chunk, *chunk, settings=settings, tool=tool, cpus=cpus_per_world)
            futures.add(future)
            return future

        start = time.monotonic()
        finished = as_completed([submit(c) for c in itertools.islice(todo, max(MIN_IN_FLIGHT, TASKS_PER_SLOT * slots))])
        for future in finished:
            futures.discard(future)
            for chunk in itertools.islice(todo, 1):
                finished.add(submit(chunk))
            rows = future.result()
            other = {row[5] for row in rows} - {version}
            if other:
                raise ScanError(
                    f"a worker builds with libKilnNative {', '.join(sorted(other))}, the catalogue holds {version}: "
                    "install the same release on every worker"
                )
            catalogue.store(connection, rows)
            future.release()
            result.built += len(rows)
            report(result.built, total, result.built / max(time.monotonic() - start, 1e-9))
    except KeyboardInterrupt:
        result.interrupted = True
    finally:
        if futures:
            client.cancel(list(futures))
        if client is not None:
            client.close()
        if cluster is not None:
            cluster.close()
        if progress is None:
            report.close()


class _QuietClose:
    """A worker plugin for the scan's own cluster: drops the heartbeat failure
    that a worker of this Dask release may log, traceback and all, while it
    closes with the cluster at the end of a scan."""

    def setup(self, worker):
        from distributed.core import Status

        closing = {Status.closing, Status.closing_gracefully, Status.closed}

        def keep(record):
            heartbeat = record.getMessage().startswith("Failed to communicate with scheduler during heartbeat")
            return not (heartbeat and worker.status in closing)

        logging.getLogger("distributed.worker").addFilter(keep)


class _Progress:
    """One bar on a terminal (tqdm), plain lines at most every few seconds otherwise."""

    LINE_SECONDS = 5.0

    def __init__(self, total):
        self.total = total
        self.bar = None
        self.last_line = None
        if sys.stderr.isatty():
            from tqdm import tqdm

            self.bar = tqdm(total=total, unit=" seeds", dynamic_ncols=True, smoothing=0.1)

    def __call__(self, done, total, rate):
        if self.bar is not None:
            self.bar.update(done - self.bar.n)
            return
        now = time.monotonic()
        if done < total and self.last_line is not None and now - self.last_line < self.LINE_SECONDS:
            return
        self.last_line = now
        left = (total - done) / rate if rate > 0 else float("inf")
        print(f"scan: {done}/{total} seeds, {rate:.1f} seeds/s, {left:.0f} s left", file=sys.stderr, flush=True)

    def close(self):
        if self.bar is not None:
            self.bar.close()
