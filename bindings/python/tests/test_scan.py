"""The seed scan on real Dask clusters, its catalogue and its search.

Worlds are small (res 64 to 96) so every scan takes seconds; every scheduler,
worker and scan process a test starts listens on 127.0.0.1 and is stopped by
the test.
"""

import hashlib
import json
import os
import pty
import re
import signal
import sqlite3
import subprocess
import sys
import time
from pathlib import Path

import pytest

from conftest import PACKAGE_ROOT, run

PARAMS = {"res": 64, "size": 3000, "band_angle": 30, "climate_angle": 120}
# Long enough for every wait below on a loaded machine with two cores.
WAIT_SECONDS = 120


@pytest.fixture(scope="session")
def tool():
    path = Path(os.environ.get("KILN_WORLD") or PACKAGE_ROOT.parent.parent / "build/tools/kiln_world/kiln-world")
    if not path.is_file():
        pytest.fail(f"{path} is missing: build the project first, or set KILN_WORLD")
    os.environ["KILN_WORLD"] = str(path)
    return path


@pytest.fixture(scope="session")
def kiln(tool, kiln):
    try:
        import distributed  # noqa: F401
        import tqdm  # noqa: F401
    except ImportError as error:
        pytest.fail(f"{error.name} is missing: apt-get install python3-distributed python3-tqdm")
    return kiln


def one_process_rows(kiln, tool, first, end, params=PARAMS):
    """The rows of seeds first..end-1 from kiln-world scan run directly, in one process."""
    args = [f"--{name.replace('_', '-')}={value}" for name, value in params.items()]
    out = run([tool, "scan", f"--seeds={first}:{end}", *args]).stdout
    return [kiln.catalogue.row_from_scan(json.loads(line)) for line in out.splitlines()]


def stored_rows(kiln, db):
    with sqlite3.connect(db) as connection:
        columns = ", ".join(kiln.catalogue.COLUMNS)
        return connection.execute(f"SELECT {columns} FROM worlds ORDER BY seed").fetchall()


def wait_for(condition, what):
    deadline = time.monotonic() + WAIT_SECONDS
    while not condition():
        if time.monotonic() > deadline:
            pytest.fail(f"gave up waiting for {what}")
        time.sleep(0.02)


@pytest.fixture(scope="module")
def local_catalogue(kiln, tmp_path_factory):
    """Seeds 0..9 scanned on a LocalCluster of two workers, in two runs."""
    db = tmp_path_factory.mktemp("local") / "catalogue.sqlite"
    first = kiln.scan("0:4", db, workers=2, chunk=3, progress=lambda *_: None, **PARAMS)
    second = kiln.scan(range(0, 10), db, workers=2, chunk=3, progress=lambda *_: None, **PARAMS)
    return db, first, second


def test_a_resumed_local_scan_builds_each_seed_once_as_one_process_does(kiln, tool, local_catalogue):
    db, first, second = local_catalogue
    assert (first.built, first.present, first.interrupted) == (4, 0, False)
    assert (second.built, second.present, second.interrupted) == (6, 4, False)
    assert stored_rows(kiln, db) == one_process_rows(kiln, tool, 0, 10)


def test_a_row_holds_world_json_statistics_and_the_raw_maps_hashes(kiln, tool, local_catalogue, tmp_path):
    db, _, _ = local_catalogue
    seed = 7
    args = [f"--{name.replace('_', '-')}={value}" for name, value in PARAMS.items()]
    # --flip-rows: the .raw files in the library's layout, row 0 first, which the hashes cover.
    run([tool, f"--seed={seed}", *args, "--export", "--flip-rows", f"--out={tmp_path}"])
    info = json.loads((tmp_path / "world.json").read_text())
    (row,) = kiln.search(db, equal={"seed": seed})

    s = info["statistics"]
    expected = {
        "land_share": s["land_share"],
        "lakes": s["lakes"]["count"],
        "lake_area_m2": s["lakes"]["area_m2"],
        "lowest_m": info["world"]["lowest_m"],
        "highest_m": info["world"]["highest_m"],
        "library_version": info["library"]["version"],
        **{f"biome_{k}": v for k, v in s["biome_share_on_land"].items()},
        **{f"topology_{k}": v for k, v in s["topology_share"].items()},
        **{f"{m}_sha256": hashlib.sha256((tmp_path / f"{m}.raw").read_bytes()).hexdigest() for m in kiln.catalogue.MAPS},
    }
    assert {k: row[k] for k in expected} == expected
    assert set(row) - set(expected) == set(kiln.catalogue.KEY_COLUMNS)


def test_search_filters_sorts_and_pages_with_bound_values(kiln, local_catalogue):
    db, _, _ = local_catalogue
    everything = kiln.search(db)
    by_land = sorted(everything, key=lambda r: (-r["land_share"], r["seed"]))
    median = by_land[5]["land_share"]
    cases = [
        ("minimum", {"minimum": {"land_share": median}}, [r for r in everything if r["land_share"] >= median]),
        ("maximum and sort", {"maximum": {"seed": 3}, "sort": "-seed"}, everything[3::-1]),
        ("descending, paged", {"sort": ["-land_share"], "limit": 3, "offset": 2}, by_land[2:5]),
        ("text never becomes SQL", {"equal": {"library_version": "1' OR '1'='1"}}, []),
    ]
    for name, query, expected in cases:
        assert kiln.search(db, **query) == expected, name
    assert len(kiln.search(db)) == 10  # the table survived every value
    assert kiln.search(f"/{db}") == everything  # "//tmp/..." names the same file, not a host "tmp"

    for query in ({"minimum": {"land_share; DROP TABLE worlds": 0}}, {"sort": "-nope"}):
        with pytest.raises(ValueError, match="the columns are: seed, res, size, band_angle"):
            kiln.search(db, **query)
    # A value that cannot match its column: every number sorts before any text.
    for query, message in (
        ({"maximum": {"land_share": "0,5"}}, "maximum land_share: '0,5' is not a number"),
        ({"minimum": {"seed": float("nan")}}, "minimum seed: nan is not a number"),
        ({"equal": {"seed": "1 OR 1=1"}}, "equal seed: '1 OR 1=1' is not a number"),
        ({"equal": {"height_sha256": 0}}, "equal height_sha256: 0 is not text"),
    ):
        with pytest.raises(ValueError, match=f"^{re.escape(message)}$"):
            kiln.search(db, **query)
    for name, value in (("limit", 2**64), ("limit", -1), ("offset", -5), ("offset", 2.5), ("limit", True)):
        with pytest.raises(ValueError, match=f"^{name}: .* is not a whole number from 0 to 9223372036854775807$"):
            kiln.search(db, **{name: value})


def test_the_command_line_scans_and_searches(kiln, tool, tmp_path):
    db = tmp_path / "c.sqlite"
    env = {**os.environ, "PYTHONPATH": str(PACKAGE_ROOT)}
    args = [f"--{name.replace('_', '-')}={value}" for name, value in PARAMS.items()]
    scan = run([sys.executable, "-m", "kiln", "scan", "--seeds", "20:23", *args, "--db", db, "--workers", "1"], env=env)
    assert "3 worlds built" in scan.stdout
    assert "scan: 3/3 seeds" in scan.stderr  # plain lines, not a bar, off a terminal

    found = run([sys.executable, "-m", "kiln", "search", "--db", db, "--sort", "-seed", "--limit", "2", "--json"], env=env)
    assert [json.loads(line)["seed"] for line in found.stdout.splitlines()] == [22, 21]
    # A decimal comma is text, which as a bound would keep every row.
    refused = subprocess.run([sys.executable, "-m", "kiln", "search", "--db", db, "--max", "land_share=0,5"],
                             env=env, capture_output=True, text=True)  # fmt: skip
    assert (refused.returncode, refused.stderr) == (2, "python3 -m kiln search: maximum land_share: '0,5' is not a number\n")

    # On a terminal: one bar with the seeds done, the rate and the time left.
    terminal, side = pty.openpty()
    try:
        bar = subprocess.run([sys.executable, "-m", "kiln", "scan", "--seeds", "23:25", *args, "--db", db, "--workers=1"],
                             env=env, stdout=subprocess.DEVNULL, stderr=side, timeout=WAIT_SECONDS)  # fmt: skip
        os.set_blocking(terminal, False)
        text = os.read(terminal, 65536).decode()
    finally:
        os.close(terminal)
        os.close(side)
    assert bar.returncode == 0
    # seeds done, [elapsed<left, rate], the rate as s/seeds when below one per second
    assert re.search(r"\r100% 2/2 \[[0-9:]+<[0-9:]+, +[0-9.]+(s/)? seeds(/s)?\]", text), text


def test_angles_below_1e_4_reach_the_tool_in_decimal_notation(kiln, tmp_path):
    # str() gives "1e-07", which kiln-world refuses: both the check and the chunks must spell it out.
    db = tmp_path / "c.sqlite"
    params = {**PARAMS, "band_angle": 1e-7, "climate_angle": -2.5e-5}
    result = kiln.scan("0:2", db, workers=1, progress=lambda *_: None, **params)
    assert (result.built, result.interrupted) == (2, False)
    rows = kiln.search(db)
    assert [(r["seed"], r["band_angle"], r["climate_angle"]) for r in rows] == [
        (seed, 1e-7, -2.5e-5) for seed in (0, 1)
    ]


def kiln_world_message(tool, *args):
    """What kiln-world says when it refuses args (without the --help hint)."""
    result = subprocess.run([str(tool), *args], capture_output=True, text=True)
    assert result.returncode == 2
    return result.stderr.strip().removeprefix("kiln-world: ").removesuffix(" (see kiln-world --help)")


def test_bad_input_is_refused_before_any_work(kiln, tool, tmp_path):
    db = tmp_path / "never.sqlite"
    cases = [
        ("empty range", {"seeds": "5:5"}, "--seeds: '5:5' is empty (END is one past the last seed)"),
        ("reversed range", {"seeds": "6:5"}, "--seeds: '6:5' is reversed"),
        ("negative seed", {"seeds": "-1:3"}, "first seed '-1' is not a whole number (accepted: 0 to 4294967295)"),
        ("past the seed type", {"seeds": "0:4294967297"}, "end '4294967297' is out of range (accepted: 0 to 4294967296)"),
        ("res", {"res": 0}, kiln_world_message(tool, "--res=0")),
        ("size", {"size": 0}, kiln_world_message(tool, "--size=0")),
        ("band angle", {"band_angle": 400}, kiln_world_message(tool, "--band-angle=400")),
        ("climate angle", {"climate_angle": "1e3"}, kiln_world_message(tool, "--climate-angle=1e3")),
    ]
    for name, change, message in cases:
        arguments = {"seeds": "0:2", **PARAMS, **change}
        with pytest.raises(kiln.ToolRefusedError) as refused:
            kiln.scan(db=db, workers=1, **arguments)
        assert message in str(refused.value), name
        assert not db.exists(), name
    for change, message in (
        ({"chunk": 0}, "chunk: 0 seeds; a chunk holds at least 1"),
        ({"workers": 0}, "workers: 0; a local cluster needs at least 1"),
        ({"cpus_per_world": 0}, "cpus_per_world: 0; a build needs at least 1"),
        ({"scheduler": "tcp://127.0.0.1:1"}, "give workers (a local cluster) or scheduler (an existing one), not both"),
    ):
        with pytest.raises(ValueError, match=f"^{re.escape(message)}$"):
            kiln.scan("0:2", db, **{"workers": 1, **PARAMS, **change})
        assert not db.exists(), change


def test_a_file_that_is_no_catalogue_of_this_release_is_refused(kiln, tmp_path, local_catalogue):
    folder = tmp_path / "folder.sqlite"
    folder.mkdir()
    fifo = tmp_path / "fifo.sqlite"  # which SQLite would wait on for ever
    os.mkfifo(fifo)
    # A catalogue SQLite reads but will not write (a write version of 3 in its
    # header), as an unwritable file is for anyone but root.
    read_only = tmp_path / "read_only.sqlite"
    header = bytearray(local_catalogue[0].read_bytes())
    header[18] = 3
    read_only.write_bytes(header)
    text = tmp_path / "notes.txt"
    text.write_text("not a database\n" * 100)
    other = tmp_path / "other.sqlite"
    with sqlite3.connect(other) as c:
        c.execute("CREATE TABLE people (name TEXT)")
    older = tmp_path / "older.sqlite"
    kiln.catalogue.open_catalogue(older, "0.0.1").close()
    cases = [
        (text, "is not a seed catalogue (file is not a database)"),
        (other, "is not a seed catalogue (it has tables people)"),
        (older, "holds worlds of libKilnNative 0.0.1, this scan builds them with"),
        (read_only, "cannot add worlds to"),
        (folder, "is not a seed catalogue (not a regular file)"),
        (fifo, "is not a seed catalogue (not a regular file)"),
    ]
    for db, message in cases:
        before = db.read_bytes() if db.is_file() else None
        with pytest.raises(kiln.CatalogueError, match=message.replace("(", r"\(").replace(")", r"\)")):
            kiln.scan("0:12", db, workers=1, **PARAMS)
        assert (db.read_bytes() if db.is_file() else None) == before, db.name
    for db in (folder, fifo):
        with pytest.raises(kiln.CatalogueError, match=r"is not a seed catalogue \(not a regular file\)"):
            kiln.search(db)


@pytest.mark.parametrize("stop, exit_code", [(signal.SIGINT, 130), (signal.SIGKILL, -signal.SIGKILL)])
def test_a_stopped_client_leaves_a_valid_catalogue_that_a_second_run_completes(kiln, tool, tmp_path, stop, exit_code):
    db = tmp_path / "c.sqlite"
    env = {**os.environ, "PYTHONPATH": str(PACKAGE_ROOT)}
    # Worlds large enough, and chunks small enough, that the scan is still running when the first chunk is stored.
    params = {**PARAMS, "res": 128}
    args = [f"--{name.replace('_', '-')}={value}" for name, value in params.items()]
    command = [sys.executable, "-m", "kiln", "scan", "--seeds=0:400", *args, f"--db={db}", "--workers=2", "--chunk=2"]
    # A session of its own, so the signal reaches the client and its workers as Ctrl-C at a terminal does.
    client = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
    try:
        wait_for(lambda: db.exists() and _count(db) > 0, "the first stored chunk")
        os.killpg(client.pid, stop)
        out, _ = client.communicate(timeout=WAIT_SECONDS)
    finally:
        if client.poll() is None:
            os.killpg(client.pid, signal.SIGKILL)
            client.wait()
    assert client.returncode == exit_code
    if stop == signal.SIGINT:
        assert b"interrupted: run the same scan again to finish" in out
    with sqlite3.connect(db) as c:
        assert c.execute("PRAGMA integrity_check").fetchone() == ("ok",)
    kept = _count(db)
    assert 0 < kept < 400

    again = kiln.scan("0:400", db, workers=2, chunk=20, progress=lambda *_: None, **params)
    assert (again.present, again.built) == (kept, 400 - kept)
    assert stored_rows(kiln, db) == one_process_rows(kiln, tool, 0, 400, params)


def test_a_scan_of_every_seed_starts_at_once_and_stops_with_its_first_chunk_kept(kiln, tmp_path):
    # Chunks are planned as they are handed out: all 2**32 seeds planned up
    # front took minutes and gigabytes before the first world.
    def stop(done, total, rate):
        raise KeyboardInterrupt

    db = tmp_path / "c.sqlite"
    result = kiln.scan("0:4294967296", db, workers=1, chunk=1, progress=stop, **{**PARAMS, "res": 16})
    assert (result.seeds, result.built, result.interrupted) == (2**32, 1, True)
    assert _count(db) == 1


def _count(db):
    try:
        with sqlite3.connect(f"file:{db}?mode=ro", uri=True) as c:
            return c.execute("SELECT count(*) FROM worlds").fetchone()[0]
    except sqlite3.OperationalError:  # created but no table yet
        return 0


@pytest.fixture
def scheduler_with_two_workers(tmp_path):
    """A dask-scheduler and two dask-worker processes (no nannies, one thread each) on 127.0.0.1."""
    address_file = tmp_path / "scheduler.json"
    env = {**os.environ, "PYTHONPATH": str(PACKAGE_ROOT)}
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "env": env}
    scheduler = subprocess.Popen(
        ["dask-scheduler", "--host=127.0.0.1", "--port=0", "--no-dashboard", f"--scheduler-file={address_file}"],
        **quiet,
    )
    processes = [scheduler]
    try:
        wait_for(address_file.exists, "the scheduler's address")
        address = json.loads(address_file.read_text())["address"]
        for k in range(2):
            worker = ["dask-worker", address, "--host=127.0.0.1", "--nthreads=1", "--no-nanny", "--no-dashboard"]
            processes.append(subprocess.Popen(worker + [f"--name=w{k}", f"--local-directory={tmp_path}"], **quiet))
        yield address, processes[1:]
    finally:
        for p in processes:
            if p.poll() is None:
                p.terminate()
        for p in processes:
            try:
                p.wait(timeout=30)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


def test_a_worker_killed_mid_scan_loses_no_seed(kiln, tool, tmp_path, scheduler_with_two_workers):
    from distributed import Client

    address, workers = scheduler_with_two_workers
    with Client(address) as client:
        wait_for(lambda: len(client.scheduler_info()["workers"]) == 2, "two workers")
    db = tmp_path / "c.sqlite"
    killed = []

    def kill_one_worker(done, total, rate):
        if not killed:
            workers[0].send_signal(signal.SIGKILL)
            killed.append(done)

    result = kiln.scan("100:300", db, scheduler=address, chunk=2, progress=kill_one_worker, **PARAMS)
    assert workers[0].wait(timeout=WAIT_SECONDS) == -signal.SIGKILL
    assert killed and killed[0] < 200
    assert (result.built, result.interrupted) == (200, False)
    assert stored_rows(kiln, db) == one_process_rows(kiln, tool, 100, 300)


def test_a_build_runs_on_its_claimed_cpus_only(kiln):
    from kiln._cpu_share import cpu_share, run_pinned

    usable = os.sched_getaffinity(0)
    show = [sys.executable, "-c", "import os; print(sorted(os.sched_getaffinity(0)))"]
    with cpu_share(1) as one:
        assert json.loads(run_pinned(show, one).stdout) == sorted(one)
        if len(usable) > 1:
            with cpu_share(1) as other:
                assert len(one) == len(other) == 1 and one != other
    with cpu_share(2) as two:
        assert len(two) == min(2, len(usable))
        assert json.loads(run_pinned(show, two).stdout) == sorted(two)
    assert os.sched_getaffinity(0) == usable  # the caller's own mask is back


def test_the_tool_is_found_in_the_checkout_then_on_path_or_only_where_kiln_world_says(kiln, tool, tmp_path, monkeypatch):
    from kiln import _tool

    installed = tmp_path / "bin" / "kiln-world"
    installed.parent.mkdir()
    installed.write_text("#!/bin/sh\n")
    installed.chmod(0o755)
    monkeypatch.delenv("KILN_WORLD")
    monkeypatch.setenv("PATH", str(installed.parent))
    places = _tool.candidates()
    assert places == [
        ("the checkout's build tree", str(PACKAGE_ROOT.parent.parent / "build/tools/kiln_world/kiln-world")),
        ("PATH", str(installed)),
    ]

    monkeypatch.setenv("KILN_WORLD", str(tmp_path / "missing"))
    with pytest.raises(kiln.ToolNotFoundError) as missing:
        _tool.find_tool()
    assert f"KILN_WORLD={tmp_path / 'missing'}: no executable" in str(missing.value)
    assert "PATH" not in str(missing.value)  # an explicit choice is the only one tried
