"""Points per second of kiln.noise over a 1024 x 1024 grid, and of the same
noise made one ctypes call per point (how kiln.noise worked before it called
libKilnNoise.so once per array). Run by the bench_python target:

    cmake --build build --target bench_python
"""

import sys
import time

import numpy as np

import kiln
from kiln import native

SIDE = 1024
# The per-point baseline is slow: time it on a slice and scale.
PER_POINT_SAMPLE = 1 << 16
TURBULENCE = dict(octaves=8, frequency=0.002, amplitude=1.0, lacunarity=2.0, gain=0.5)


def best_of(repeats, run):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        run()
        best = min(best, time.perf_counter() - start)
    return best


def main():
    axis = np.arange(SIDE, dtype=np.float32) * np.float32(0.37)
    xs, ys = np.meshgrid(axis, axis)
    xs, ys = np.ascontiguousarray(xs), np.ascontiguousarray(ys)
    count = xs.size
    sample_x = xs.ravel()[:PER_POINT_SAMPLE].tolist()
    sample_y = ys.ravel()[:PER_POINT_SAMPLE].tolist()
    t = TURBULENCE
    cases = [
        ("snoise2", lambda: kiln.noise.snoise2(xs, ys),
         lambda: [native.snoise2_32(x, y) for x, y in zip(sample_x, sample_y)]),
        ("turbulence, 8 octaves", lambda: kiln.noise.turbulence(xs, ys, **t),
         lambda: [native.turbulence_32(t["octaves"], x, y, t["frequency"], t["amplitude"], t["lacunarity"],
                                       t["gain"]) for x, y in zip(sample_x, sample_y)]),
    ]  # fmt: skip
    print(f"kiln.noise on {SIDE}x{SIDE} points, float32, instruction set {kiln.noise.instruction_set()}")
    for name, whole, per_point in cases:
        array_s = best_of(5, whole)
        point_s = best_of(2, per_point) * count / PER_POINT_SAMPLE
        print(f"  {name:22s} one call per array {count / array_s / 1e6:8.1f} M points/s ({array_s * 1e3:7.1f} ms)"
              f" | one call per point {count / point_s / 1e6:6.2f} M points/s ({point_s * 1e3:7.0f} ms)"
              f" | {point_s / array_s:6.0f} x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
