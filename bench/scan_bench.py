"""Seeds per second of the seed scan at res 512 (a benchmark, not a test).

    python3 bench/scan_bench.py [--seeds N] [--res R]
    cmake --build build --target scan_bench

Measures one kiln-world process on one CPU, the local scan split into worker
processes of 1, 3, 5, ... CPUs each (the default is one CPU per world), and a
dask-scheduler with two dask-worker processes on 127.0.0.1, each given half
the CPUs. A scan's figure is its seeds over the time from handing out the
chunks to storing the last; the rate over the whole call, starting the local
cluster included, follows in brackets. kiln-world and the package are found as the
package finds them (KILN_WORLD, the checkout's build tree, PATH).
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "bindings" / "python"))

import dask.system  # noqa: E402

import kiln  # noqa: E402
from kiln._cpu_share import cpu_share, run_pinned  # noqa: E402
from kiln._tool import find_tool, scan_arguments  # noqa: E402

WORLD = {"size": 4000, "band_angle": 30, "climate_angle": 120}


def one_cpu_rate(tool, seeds, res):
    with cpu_share(1) as cpu:
        start = time.monotonic()
        result = run_pinned(scan_arguments(tool, 0, seeds, res, **WORLD), cpu)
        elapsed = time.monotonic() - start
    if result.returncode != 0:
        sys.exit(result.stderr)
    return seeds / elapsed


def scan_rate(seeds, res, **where):
    """(seeds/s once the cluster runs, seeds/s over the whole call)."""
    rates = []
    with tempfile.TemporaryDirectory() as folder:
        start = time.monotonic()
        result = kiln.scan(f"0:{seeds}", Path(folder) / "c.sqlite", res=res, progress=lambda *a: rates.append(a[2]),
                           **WORLD, **where)  # fmt: skip
        elapsed = time.monotonic() - start
    assert result.built == seeds
    return rates[-1], seeds / elapsed


def scheduler_rate(seeds, res, cpus):
    with tempfile.TemporaryDirectory() as folder:
        address_file = Path(folder) / "scheduler.json"
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        env = {**os.environ, "PYTHONPATH": str(Path(kiln.__file__).parent.parent)}
        processes = [subprocess.Popen(["dask-scheduler", "--host=127.0.0.1", "--port=0", "--no-dashboard",
                                       f"--scheduler-file={address_file}"], env=env, **quiet)]  # fmt: skip
        try:
            for _ in range(600):
                if address_file.exists():
                    break
                time.sleep(0.1)
            address = json.loads(address_file.read_text())["address"]
            for k in range(2):
                processes.append(subprocess.Popen(
                    ["dask-worker", address, "--host=127.0.0.1", f"--nthreads={max(1, cpus // 2)}", "--no-dashboard",
                     f"--local-directory={folder}"], env=env, **quiet))  # fmt: skip
            from distributed import Client

            with Client(address) as client:
                client.wait_for_workers(2, timeout=120)
            return scan_rate(seeds, res, scheduler=address)
        finally:
            for p in processes:
                p.terminate()
            for p in processes:
                p.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seeds", type=int, default=3000, help="seeds per cluster scan (default %(default)s)")
    parser.add_argument("--res", type=int, default=512)
    a = parser.parse_args()
    tool = find_tool()
    cpus = dask.system.cpu_count()
    print(f"seed scan at res {a.res}, {cpus} usable CPUs, load average {os.getloadavg()[0]:.1f}")

    one = one_cpu_rate(tool, max(20, a.seeds // (4 * cpus)), a.res)
    print(f"  one process on one CPU            {one:8.1f} seeds/s  ({3600 * one:.0f} seeds per hour per core)")
    splits = sorted({cpus // n for n in (1, 2, 3, 4) if cpus // n >= 1} | {1})
    local = {}
    for per_world in splits:
        workers = cpus // per_world
        label = f"{workers} workers x {per_world} CPU{'s' if per_world > 1 else ''}"
        local[per_world], whole = scan_rate(a.seeds, a.res, workers=workers, cpus_per_world=per_world)
        default = ", the default" if per_world == 1 else ""
        print(f"  local scan, {label:<22}{local[per_world]:8.1f} seeds/s  ({whole:.1f} with start-up{default})")
    target = 0.7 * cpus * one
    verdict = "reached" if local[1] >= target else "NOT reached"
    print(f"  target for the default, 0.7 x {cpus} x one-CPU rate: {target:.1f} seeds/s, {verdict} "
          f"({local[1] / (cpus * one):.2f} x CPUs x one-CPU rate)")  # fmt: skip
    two, whole = scheduler_rate(a.seeds, a.res, cpus)
    print(f"  dask-scheduler + 2 dask-workers   {two:8.1f} seeds/s  ({whole:.1f} in all; {max(1, cpus // 2)} threads each)")


if __name__ == "__main__":
    main()
