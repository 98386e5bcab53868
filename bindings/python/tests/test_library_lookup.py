"""Finding the library: the order of the places tried and the errors when none works."""

import os
import shutil
import subprocess
import sys

import pytest

from conftest import PACKAGE_ROOT

PROBE = "import kiln; print(kiln.native.library_path()); print(kiln.native.snoise2_32(0.5, 0.25))"


def run_python(code, env):
    env = {k: v for k, v in os.environ.items() if k not in ("KILN_NATIVE_LIB", "KILN_NOISE_LIB")} | env
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env,
                          cwd=PACKAGE_ROOT)  # fmt: skip


def test_explicit_path_is_used(library_path):
    result = run_python(PROBE, {"KILN_NATIVE_LIB": str(library_path)})
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines()[0] == str(library_path.resolve())


@pytest.mark.parametrize(
    "name, target, reason",
    [
        ("a missing file", "/nonexistent/libKilnNative.so", "no such file"),
        ("a file that is no library", __file__, "invalid ELF header"),
        ("another library", "libm.so.6", "has no symbol KilnNative_VersionCheck"),
    ],
)
def test_a_bad_explicit_path_fails_naming_it(tmp_path, name, target, reason):
    if target == "libm.so.6":
        target = next(p for p in ("/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6")
                      if os.path.exists(p))  # fmt: skip
    code = "import kiln\ntry:\n    kiln.native.snoise1_32\nexcept kiln.LibraryNotFoundError as e:\n    print(e)"
    result = run_python(code, {"KILN_NATIVE_LIB": target})
    assert result.returncode == 0, result.stderr
    assert f"KILN_NATIVE_LIB={target}" in result.stdout and reason in result.stdout
    # The explicit choice is the only one tried: no silent fallback to another build.
    assert "build tree" not in result.stdout and "system loader" not in result.stdout


def test_without_the_variable_a_checkout_build_then_the_package_copy_then_the_loader(kiln, monkeypatch):
    from kiln import _library

    monkeypatch.delenv("KILN_NATIVE_LIB")
    places = _library.candidates()
    # The build tree first: a copy left in the package must not shadow a rebuild.
    assert [d for d, _ in places] == ["the checkout's build tree", "next to the package", "the system loader"]
    assert places[0][1] == str(PACKAGE_ROOT.parent.parent / "build" / "libKilnNative.so")
    assert places[1][1] == str(PACKAGE_ROOT / "kiln" / "libKilnNative.so")
    assert places[2][1] == "libKilnNative.so"


def test_a_stale_copy_in_the_package_does_not_shadow_the_checkout_build(library_path, tmp_path):
    # A checkout whose package folder holds a library that cannot load.
    checkout = tmp_path / "checkout"
    (checkout / "include").mkdir(parents=True)
    (checkout / "include" / "kiln_native.h").write_text("")
    package = checkout / "bindings" / "python"
    shutil.copytree(PACKAGE_ROOT / "kiln", package / "kiln", ignore=shutil.ignore_patterns("__pycache__"))
    (package / "kiln" / "libKilnNative.so").write_text("stale")
    (package / "kiln" / "libKilnNoise.so").write_text("stale")
    (checkout / "build").symlink_to(library_path.parent)
    code = "import kiln; print(kiln.native.library_path()); print(kiln.noise.snoise2(0.5, 0.25))"
    result = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, cwd=package,
                            env={k: v for k, v in os.environ.items() if not k.startswith("KILN_")})  # fmt: skip
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines()[0] == str(checkout / "build" / "libKilnNative.so")


def test_the_noise_library_is_looked_for_beside_the_main_one(kiln, monkeypatch):
    from kiln import _library

    monkeypatch.delenv("KILN_NOISE_LIB", raising=False)
    places = _library.candidates(_library.NOISE_LIBRARY_NAME, _library.NOISE_ENV_VAR, "/opt/kiln")
    assert places[0] == ("beside libKilnNative.so", "/opt/kiln/libKilnNoise.so")
    assert places[-1] == ("the system loader", "libKilnNoise.so")


def test_error_lists_every_place_tried(kiln, monkeypatch):
    from kiln import _library

    monkeypatch.delenv("KILN_NATIVE_LIB")
    monkeypatch.setattr(_library, "candidates", lambda *_: [("here", "/nowhere/libKilnNative.so"),
                                                         ("by name", "libKilnNative-missing.so")])  # fmt: skip
    with pytest.raises(kiln.LibraryNotFoundError) as error:
        _library.open_library(lambda lib: None)
    message = str(error.value)
    assert "here: no such file" in message and "by name: libKilnNative-missing.so" in message
    assert "KILN_NATIVE_LIB" in message
    assert isinstance(error.value, OSError)
