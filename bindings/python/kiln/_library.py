"""Finding and loading libKilnNative.so and its companion libKilnNoise.so."""

import ctypes
import os
from pathlib import Path

LIBRARY_NAME = "libKilnNative.so"
ENV_VAR = "KILN_NATIVE_LIB"
INTERFACE_VERSION = 5

NOISE_LIBRARY_NAME = "libKilnNoise.so"
NOISE_ENV_VAR = "KILN_NOISE_LIB"
NOISE_INTERFACE_VERSION = 1

PACKAGE = Path(__file__).resolve().parent


class LibraryNotFoundError(OSError):
    """No usable library was found; the message lists every place tried."""


def checkout_build():
    """The build/ folder of the checkout this package sits in, or None when installed."""
    # bindings/python/kiln -> the repository root.
    root = PACKAGE.parent.parent.parent
    return root / "build" if (root / "include" / "kiln_native.h").is_file() else None


def candidates(name=LIBRARY_NAME, env_var=ENV_VAR, beside=None):
    """The places to look, in order, as (description, path-or-name) pairs.

    The variable, when set, is the only candidate: an explicit choice that
    fails should not silently fall back to another build. `beside` is a folder
    tried next (the companion library is looked for beside the main one in
    use). In a checkout its build tree comes before a copy in the package, so
    that a rebuild is never shadowed by a stale copy left there.
    """
    chosen = os.environ.get(env_var)
    if chosen:
        return [(f"{env_var}={chosen}", chosen)]
    found = []
    if beside is not None:
        found.append((f"beside {LIBRARY_NAME}", str(Path(beside) / name)))
    build = checkout_build()
    if build is not None:
        found.append(("the checkout's build tree", str(build / name)))
    found.append(("next to the package", str(PACKAGE / name)))
    found.append(("the system loader", name))
    return found


def open_library(check, name=LIBRARY_NAME, env_var=ENV_VAR, beside=None):
    """Returns (CDLL, path) of the first candidate that loads and passes check(lib).

    check raises OSError or AttributeError to reject a library.
    """
    tried = []
    for description, target in candidates(name, env_var, beside):
        is_path = os.sep in target
        if is_path and not os.path.exists(target):
            tried.append(f"{description}: no such file")
            continue
        try:
            lib = ctypes.CDLL(target)
            check(lib)
        except (OSError, AttributeError) as error:
            tried.append(f"{description}: {error}")
            continue
        return lib, (os.path.abspath(target) if is_path else target)
    lines = "\n".join(f"  - {entry}" for entry in tried)
    raise LibraryNotFoundError(
        f"cannot load {name}; tried:\n{lines}\nSet {env_var} to the library's path, or copy it into {PACKAGE}."
    )
