"""The package's map layout constants are the public header's macros."""

import os
import re
from pathlib import Path

import numpy as np
import pytest

from conftest import PACKAGE_ROOT


@pytest.fixture(scope="module")
def macros():
    path = Path(os.environ.get("KILN_HEADER") or PACKAGE_ROOT.parent.parent / "include" / "kiln_native.h")
    if not path.is_file():
        pytest.fail(f"{path} is missing: set KILN_HEADER to the public header")
    found = dict(re.findall(r"^#define (KILN_\w+) (\S+)$", path.read_text(), re.MULTILINE))
    assert "KILN_HEIGHT_SCALE" in found, f"no layout macros in {path}"
    return found


def test_scales_are_the_headers_floats(kiln, macros):
    height_scale = np.float32(float(macros["KILN_HEIGHT_SCALE"].rstrip("f")))
    assert kiln.world.HEIGHT_SCALE.view(np.uint32) == height_scale.view(np.uint32)
    assert kiln.world.WATER_LINE == float(macros["KILN_WATER_LINE"].rstrip("f"))
    assert np.float32(1.0 / int(macros["KILN_HEIGHT_ONE"])) == height_scale


def test_plane_names_cover_the_headers_planes(kiln, macros):
    assert len(kiln.world.BIOME_PLANES) == int(macros["KILN_BIOME_PLANES"])
    assert len(kiln.world.SPLAT_PLANES) == int(macros["KILN_SPLAT_PLANES"])
