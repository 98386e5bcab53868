"""pip install of the package into a fresh venv, offline, as the README says,
and what the package says it is: its version and its wheel's tag."""

import os
import re
import shutil
import sysconfig
import zipfile

import pytest

from conftest import PACKAGE_ROOT, run

HEADER = PACKAGE_ROOT.parent.parent / "include" / "kiln_native.h"


def library_version():
    text = HEADER.read_text()
    parts = [re.search(rf"#define KILN_NATIVE_VERSION_{p} (\d+)", text).group(1) for p in ("MAJOR", "MINOR", "PATCH")]
    return ".".join(parts)


def source_copy(tmp_path, libraries):
    """The package's sources without tests, with the given libraries copied into kiln/."""
    source = tmp_path / "source"
    shutil.copytree(PACKAGE_ROOT, source, ignore=shutil.ignore_patterns("tests", "__pycache__", "*.so", "*.egg-info",
                                                                        "build"))  # fmt: skip
    for library in libraries:
        shutil.copy(library, source / "kiln" / library.name)
    return source


def clean_env():
    env = {k: v for k, v in os.environ.items() if not k.startswith(("KILN_", "PYTHON", "PIP_"))}
    return env | {"PIP_NO_INDEX": "1", "PIP_DISABLE_PIP_VERSION_CHECK": "1"}


def test_the_version_is_the_library_release(kiln):
    assert kiln.__version__ == library_version()


def test_the_package_folder_copied_as_is_still_knows_its_version(tmp_path):
    # As a Debian package installs it: the folder alone, no distribution metadata.
    shutil.copytree(PACKAGE_ROOT / "kiln", tmp_path / "kiln", ignore=shutil.ignore_patterns("__pycache__", "*.so"))
    result = run(["/usr/bin/python3", "-c", "import kiln; print(kiln.__version__)"],
                 env=clean_env() | {"PYTHONPATH": str(tmp_path)}, cwd=tmp_path)  # fmt: skip
    assert result.stdout.strip() == library_version()


@pytest.mark.parametrize("carries_libraries", [True, False], ids=["with the libraries", "without"])
def test_the_wheel_is_tagged_for_the_platform_only_when_it_carries_a_library(library_path, tmp_path,
                                                                              carries_libraries):
    libraries = [library_path, library_path.parent / "libKilnNoise.so"] if carries_libraries else []
    source = source_copy(tmp_path, libraries)
    wheels = tmp_path / "wheels"
    run(["/usr/bin/python3", "-m", "pip", "wheel", "--no-build-isolation", "--no-deps", "-w", wheels, source],
        env=clean_env(), cwd=tmp_path)  # fmt: skip
    (wheel,) = wheels.glob("*.whl")
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    tag = f"py3-none-{platform}" if carries_libraries else "py3-none-any"
    assert wheel.name == f"kiln-{library_version()}-{tag}.whl"
    names = zipfile.ZipFile(wheel).namelist()
    assert ("kiln/libKilnNoise.so" in names) == carries_libraries
    assert ("kiln/libKilnNative.so" in names) == carries_libraries

PROBE = ("import kiln, kiln._batch; print(kiln.__file__, kiln.native.library_path(), kiln._batch.library_path(), "
         "kiln.noise.snoise2(0.5, 0.25))")


def test_pip_install_into_a_venv_with_the_system_packages(kiln, library_path, tmp_path):
    # A copy of the sources, so that the build leaves nothing in the checkout,
    # with the libraries copied into the package as the README describes.
    source = source_copy(tmp_path, [library_path, library_path.parent / "libKilnNoise.so"])
    venv = tmp_path / "venv"
    run(["/usr/bin/python3", "-m", "venv", "--system-site-packages", venv])
    python = venv / "bin" / "python"
    env = clean_env()
    run([python, "-m", "pip", "install", "--no-build-isolation", "--no-deps", source], env=env, cwd=tmp_path)

    # The installed package finds the copy that shipped with it.
    package_file, used, used_noise, value = run([python, "-c", PROBE], env=env, cwd=tmp_path).stdout.split()
    assert package_file.startswith(str(venv)), "imported the checkout, not the installed package"
    assert used == os.path.join(os.path.dirname(package_file), "libKilnNative.so")
    assert used_noise == os.path.join(os.path.dirname(package_file), "libKilnNoise.so")
    assert value == str(kiln.noise.snoise2(0.5, 0.25))

    # KILN_NATIVE_LIB still takes precedence.
    found = run([python, "-c", PROBE], env=env | {"KILN_NATIVE_LIB": str(library_path)}, cwd=tmp_path)
    assert found.stdout.split()[1] == str(library_path.resolve())


def test_help_and_every_public_function_say_what_they_take(kiln):
    import inspect

    assert "res" in kiln.__doc__ and "metres" in kiln.__doc__ and "degrees" in kiln.__doc__
    for module in (kiln, kiln.noise, kiln.transfer, kiln.texture, kiln.world_params):
        for name in getattr(module, "__all__", dir(module)):
            item = getattr(module, name)
            if name.startswith("_") or inspect.ismodule(item) or not callable(item):
                continue
            assert (item.__doc__ or "").strip(), f"{module.__name__}.{name} has no docstring"
