"""A Python host of the installed package: it must be the installed copy,
find the library by itself, and build a small world."""

import sys

import kiln

expected = sys.argv[1]
if not kiln.__file__.startswith(expected):
    sys.exit(f"imported {kiln.__file__}, not the package under {expected}")
w = kiln.generate_world(seed=7, res=64, size=4000, band_angle=30, climate_angle=120)
print(f"kiln {kiln.__version__} from {kiln.__file__}, library {kiln.native.library_path()}")
print(f"world 7 at 64: height span {int(w.height.min())}..{int(w.height.max())}")
