"""The wheel's tag: py3-none-<platform> when kiln/ carries a native library
(pure Python over ctypes, so any Python 3, but one platform), py3-none-any
when it carries none and finds the system's at run time."""

from pathlib import Path

from setuptools import setup
from setuptools.dist import Distribution

try:
    from setuptools.command.bdist_wheel import bdist_wheel
except ImportError:  # setuptools before 70 takes it from the wheel package
    from wheel.bdist_wheel import bdist_wheel

LIBRARIES = ("libKilnNative.so", "libKilnNoise.so")
CARRIES_LIBRARY = any((Path(__file__).resolve().parent / "kiln" / name).is_file() for name in LIBRARIES)


class KilnDistribution(Distribution):
    def has_ext_modules(self):
        return CARRIES_LIBRARY


class KilnWheel(bdist_wheel):
    def get_tag(self):
        _, _, platform = super().get_tag()
        return "py3", "none", platform


setup(distclass=KilnDistribution, cmdclass={"bdist_wheel": KilnWheel})
