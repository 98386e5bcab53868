"""Finding and loading libKilnNative.so."""

import ctypes
import os
from pathlib import Path

LIBRARY_NAME = "libKilnNative.so"
ENV_VAR = "KILN_NATIVE_LIB"
INTERFACE_VERSION = 5


class LibraryNotFoundError(OSError):
    """No usable libKilnNative.so was found; the message lists every place tried."""


def candidates():
    """The places to look, in order, as (description, path-or-name) pairs.

    KILN_NATIVE_LIB, when set, is the only candidate: an explicit choice that
    fails should not silently fall back to another build.
    """
    chosen = os.environ.get(ENV_VAR)
    if chosen:
        return [(f"{ENV_VAR}={chosen}", chosen)]
    package = Path(__file__).resolve().parent
    found = [("next to the package", str(package / LIBRARY_NAME))]
    # From a checkout: bindings/python/kiln -> the repository root.
    root = package.parent.parent.parent
    if (root / "include" / "kiln_native.h").is_file():
        found.append(("the checkout's build tree", str(root / "build" / LIBRARY_NAME)))
    found.append(("the system loader", LIBRARY_NAME))
    return found


def open_library(check):
    """Returns (CDLL, path) of the first candidate that loads and passes check(lib).

    check raises OSError or AttributeError to reject a library.
    """
    tried = []
    for description, target in candidates():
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
        f"cannot load {LIBRARY_NAME}; tried:\n{lines}\n"
        f"Set {ENV_VAR} to the library's path, or copy it into {Path(__file__).resolve().parent}."
    )
