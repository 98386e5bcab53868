"""Shared fixtures: the package under test, the library and the C++ helpers.

ctest passes KILN_NATIVE_LIB, KILN_WRITE_WORLD_MAPS and KILN_BINDING_REFERENCE;
run by hand from a checkout, the paths default to its build/ directory.
"""

import os
import subprocess
import sys
from pathlib import Path

import pytest

PACKAGE_ROOT = Path(__file__).resolve().parent.parent
CHECKOUT_BUILD = PACKAGE_ROOT.parent.parent / "build"

sys.path.insert(0, str(PACKAGE_ROOT))


def _tool(variable, default):
    path = Path(os.environ.get(variable) or default)
    if not path.is_file():
        pytest.fail(f"{path} is missing: build the project first, or set {variable}")
    return path


@pytest.fixture(scope="session")
def library_path():
    return _tool("KILN_NATIVE_LIB", CHECKOUT_BUILD / "libKilnNative.so")


@pytest.fixture(scope="session")
def write_world_maps():
    return _tool("KILN_WRITE_WORLD_MAPS", CHECKOUT_BUILD / "tests" / "support" / "write_world_maps")


@pytest.fixture(scope="session")
def binding_reference():
    return _tool("KILN_BINDING_REFERENCE", CHECKOUT_BUILD / "tests" / "support" / "binding_reference")


@pytest.fixture(scope="session")
def kiln(library_path):
    os.environ["KILN_NATIVE_LIB"] = str(library_path)
    import kiln as package

    assert Path(package.native.library_path()) == library_path.resolve()
    return package


def run(command, **kwargs):
    """Runs a command, failing the test with its output when it fails."""
    result = subprocess.run([str(c) for c in command], capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        pytest.fail(f"{command[0]} exited {result.returncode}:\n{result.stdout}\n{result.stderr}")
    return result
