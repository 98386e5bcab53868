"""Finding and running the world tool, kiln-world, which the seed scan runs."""

import decimal
import json
import math
import numbers
import os
import shutil
import subprocess
from pathlib import Path

TOOL_NAME = "kiln-world"
ENV_VAR = "KILN_WORLD"


class ToolNotFoundError(OSError):
    """No kiln-world was found; the message lists every place tried."""


class ToolRefusedError(ValueError):
    """kiln-world refused its arguments; the message is the tool's own."""


def candidates():
    """The places to look, in order, as (description, path) pairs.

    KILN_WORLD, when set, is the only candidate, as KILN_NATIVE_LIB is for the
    library: an explicit choice that fails should not fall back to another build.
    """
    chosen = os.environ.get(ENV_VAR)
    if chosen:
        return [(f"{ENV_VAR}={chosen}", chosen)]
    found = []
    # From a checkout: bindings/python/kiln -> the repository root.
    root = Path(__file__).resolve().parent.parent.parent.parent
    if (root / "include" / "kiln_native.h").is_file():
        found.append(("the checkout's build tree", str(root / "build" / "tools" / "kiln_world" / TOOL_NAME)))
    found.append(("PATH", shutil.which(TOOL_NAME) or ""))
    return found


def find_tool():
    """The path of the first candidate that is an executable file."""
    tried = []
    for description, path in candidates():
        if path and os.path.isfile(path) and os.access(path, os.X_OK):
            return os.path.abspath(path)
        tried.append(f"{description}: {'no executable ' + path if path else 'not found'}")
    lines = "\n".join(f"  - {entry}" for entry in tried)
    raise ToolNotFoundError(f"cannot find {TOOL_NAME}; tried:\n{lines}\nSet {ENV_VAR} to its path.")


def _option_text(value):
    """value as kiln-world reads it: a float in decimal notation, which str()
    leaves for an exponent below 1e-4 ("1e-07"), anything else as str()."""
    if isinstance(value, numbers.Real) and not isinstance(value, numbers.Integral) and math.isfinite(value):
        return format(decimal.Decimal(repr(float(value))), "f")
    return str(value)


def scan_arguments(tool, first, end, res=None, size=None, band_angle=None, climate_angle=None):
    """The command line of `kiln-world scan` over seeds first..end-1; None leaves the tool's default."""
    command = [tool, "scan", f"--seeds={first}:{end}"]
    for name, value in (("res", res), ("size", size), ("band-angle", band_angle), ("climate-angle", climate_angle)):
        if value is not None:
            command.append(f"--{name}={_option_text(value)}")
    return command


def check_scan(command):
    """Runs the scan command with --check: the parameters as the tool reads them.

    Raises ToolRefusedError with the tool's message when it refuses them, so
    the ranges and wording are the tool's and nothing is checked twice.
    """
    result = subprocess.run(command + ["--check"], capture_output=True, text=True)
    if result.returncode != 0:
        message = result.stderr.strip() or f"{command[0]} exited {result.returncode}"
        raise ToolRefusedError(message.removesuffix(" (see kiln-world --help)"))
    return json.loads(result.stdout)
