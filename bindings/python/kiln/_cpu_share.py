"""A share of this host's CPUs for one world build, and a process pinned to it.

The library starts one thread per CPU in its process's affinity mask, so a
world build run under a mask of n CPUs uses exactly n. Every build on a host
claims its CPUs through lock files shared by all scans of the user, so worker
processes that know nothing of each other (several dask-worker processes on
one host, or a worker with several threads) never put two builds on one CPU.
A process that dies releases its claims with it.
"""

import contextlib
import fcntl
import os
import subprocess
import tempfile
import time

# How long a build waits between attempts when every CPU is claimed.
_RETRY_SECONDS = 0.05


def _lock_folder():
    folder = os.path.join(tempfile.gettempdir(), f"kiln-scan-cpus-{os.getuid()}")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    return folder


def _try_claim(folder, cpu):
    """An open, exclusively locked file descriptor for cpu, or None when it is taken."""
    fd = os.open(os.path.join(folder, f"cpu{cpu}"), os.O_CREAT | os.O_RDWR | os.O_CLOEXEC, 0o600)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return fd
    except BlockingIOError:
        os.close(fd)
        return None


@contextlib.contextmanager
def cpu_share(count):
    """Claims count CPUs of the calling thread's affinity mask (all of them if
    it has fewer), waiting while they are taken; yields the set of CPUs."""
    usable = sorted(os.sched_getaffinity(0))
    count = max(1, min(count, len(usable)))
    folder = _lock_folder()
    while True:
        held = {}
        for cpu in usable:
            fd = _try_claim(folder, cpu)
            if fd is not None:
                held[cpu] = fd
                if len(held) == count:
                    break
        if len(held) == count:
            break
        for fd in held.values():
            os.close(fd)
        time.sleep(_RETRY_SECONDS)
    try:
        yield set(held)
    finally:
        for fd in held.values():
            os.close(fd)


def run_pinned(command, cpus):
    """Runs command with the affinity mask cpus; returns its CompletedProcess.

    The child takes the mask of the thread that starts it, so the calling
    thread holds the mask while the child starts and gets its own back at once.
    The child gets a session of its own: a Ctrl-C at the terminal stops the
    scan's client, which stops the workers, not each build on its own.
    """
    previous = os.sched_getaffinity(0)
    os.sched_setaffinity(0, cpus)
    try:
        child = subprocess.Popen(
            command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True
        )
    finally:
        os.sched_setaffinity(0, previous)
    out, err = child.communicate()
    return subprocess.CompletedProcess(command, child.returncode, out, err)
