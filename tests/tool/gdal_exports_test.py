"""GDAL opens every raster kiln-world --export writes, at the size, band count
and type stated, and places the GeoTIFF and the ENVI rasters in world metres
in the stated row order.

Usage: gdal_exports_test.py KILN_WORLD"""
import json
import shutil
import subprocess
import sys
import tempfile
import unittest

KILN_WORLD = sys.argv.pop(1) if len(sys.argv) > 1 else "kiln-world"
RES = 48
SIZE = 4000.0

# name: (bands, GDAL type); pictures are checked apart.
RASTERS = {
    "height.raw": (1, "Int16"),
    "biome.raw": (4, "Byte"),
    "topology.raw": (1, "Int32"),
    "splat.raw": (8, "Byte"),
    "height.r16": (1, "UInt16"),
    "height16.png": (1, "UInt16"),
    "height_m.tif": (1, "Float32"),
    "biome_weights.png": (4, "Byte"),
    "splat_weights_0-3.png": (4, "Byte"),
    "splat_weights_4-7.png": (4, "Byte"),
}
PICTURES = ("height.png", "biome.png", "topology.png", "splat.png")
PLACED = ("height.raw", "biome.raw", "topology.raw", "splat.raw", "height.r16", "height_m.tif")


def gdalinfo(path):
    run = subprocess.run(["gdalinfo", "-json", "-mm", path], capture_output=True, text=True, check=True)
    return json.loads(run.stdout)


class Exports(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not shutil.which("gdalinfo"):
            raise AssertionError("gdalinfo is missing: install Debian's gdal-bin")
        cls.tmp = tempfile.TemporaryDirectory()
        cls.runs = {}
        for name, options in (("default", []), ("flipped", ["--flip-rows", "--weights", "rgba"])):
            out = f"{cls.tmp.name}/{name}"
            subprocess.run([KILN_WORLD, "--res", str(RES), "--seed", "31", "--export", "--out", out, *options],
                           check=True, capture_output=True)
            with open(f"{out}/world.json") as f:
                cls.runs[name] = (out, json.load(f))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_every_raster_opens_with_its_size_and_type(self):
        for run, (out, world) in self.runs.items():
            listed = [n for n, f in world["files"].items() if f["format"] not in ("JSON", "ENVI header")]
            for name in listed:
                with self.subTest(run=run, file=name):
                    info = gdalinfo(f"{out}/{name}")
                    if name in PICTURES:
                        area = world["files"][name]["map_area"]
                        self.assertGreaterEqual(info["size"][0], area["left"] + RES)
                        self.assertGreaterEqual(info["size"][1], area["top"] + RES)
                        self.assertEqual([b["type"] for b in info["bands"]], ["Byte"] * 3)
                        continue
                    bands, kind = RASTERS.get(name, (1, "Byte"))  # the rest: one weight plane each
                    self.assertEqual(info["size"], [RES, RES])
                    self.assertEqual([b["type"] for b in info["bands"]], [kind] * bands)
            self.assertTrue(set(RASTERS) & set(listed))

    def test_rasters_lie_in_world_metres_in_the_stated_row_order(self):
        texel = SIZE / RES
        expected = {
            "default": [-SIZE / 2, texel, 0.0, SIZE / 2, 0.0, -texel],  # north edge first
            "flipped": [-SIZE / 2, texel, 0.0, -SIZE / 2, 0.0, texel],  # south edge first
        }
        for run, (out, world) in self.runs.items():
            for name in PLACED:
                with self.subTest(run=run, file=name):
                    info = gdalinfo(f"{out}/{name}")
                    for got, want in zip(info["geoTransform"], expected[run]):
                        self.assertAlmostEqual(got, want, places=9)

    def test_heights_read_in_metres(self):
        # The GeoTIFF holds metres; the ENVI sidecars' scale and offset turn
        # the integer heights into metres too.
        out, world = self.runs["default"]
        lowest, highest = world["world"]["lowest_m"], world["world"]["highest_m"]
        tif = gdalinfo(f"{out}/height_m.tif")["bands"][0]
        self.assertAlmostEqual(tif["computedMin"], lowest, places=2)
        self.assertAlmostEqual(tif["computedMax"], highest, places=2)
        described = gdalinfo(f"{out}/height16.png")["metadata"][""]["Description"]
        self.assertIn("metres = sample * 1000 / 65535 - 500", described)
        for name in ("height.raw", "height.r16"):
            with self.subTest(file=name):
                band = gdalinfo(f"{out}/{name}")["bands"][0]
                entry = world["files"][name]
                self.assertAlmostEqual(band["scale"], entry["scale"])
                self.assertAlmostEqual(band["offset"], entry["offset"])
                self.assertAlmostEqual(band["computedMax"] * band["scale"] + band["offset"], highest, delta=0.02)


if __name__ == "__main__":
    unittest.main()
