"""pip install of the package into a fresh venv, offline, as the README says."""

import os
import shutil

from conftest import PACKAGE_ROOT, run

PROBE = "import kiln; print(kiln.__file__, kiln.native.library_path(), kiln.noise.snoise2(0.5, 0.25))"


def test_pip_install_into_a_venv_with_the_system_packages(kiln, library_path, tmp_path):
    # A copy of the sources, so that the build leaves nothing in the checkout,
    # with the library copied into the package as the README describes.
    source = tmp_path / "source"
    shutil.copytree(PACKAGE_ROOT, source, ignore=shutil.ignore_patterns("tests", "__pycache__", "*.so"))
    shutil.copy(library_path, source / "kiln" / "libKilnNative.so")
    venv = tmp_path / "venv"
    run(["/usr/bin/python3", "-m", "venv", "--system-site-packages", venv])
    python = venv / "bin" / "python"
    env = {k: v for k, v in os.environ.items() if not k.startswith(("KILN_", "PYTHON", "PIP_"))}
    env |= {"PIP_NO_INDEX": "1", "PIP_DISABLE_PIP_VERSION_CHECK": "1"}
    run([python, "-m", "pip", "install", "--no-build-isolation", "--no-deps", source], env=env, cwd=tmp_path)

    # The installed package finds the copy that shipped with it.
    package_file, used, value = run([python, "-c", PROBE], env=env, cwd=tmp_path).stdout.split()
    assert package_file.startswith(str(venv)), "imported the checkout, not the installed package"
    assert used == os.path.join(os.path.dirname(package_file), "libKilnNative.so")
    assert value == str(kiln.noise.snoise2(0.5, 0.25))

    # KILN_NATIVE_LIB still takes precedence.
    found = run([python, "-c", PROBE], env=env | {"KILN_NATIVE_LIB": str(library_path)}, cwd=tmp_path)
    assert found.stdout.split()[1] == str(library_path.resolve())
