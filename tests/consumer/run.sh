#!/usr/bin/env bash
# Builds and runs host programs against an installed copy of the library.
#   run.sh install BUILD_DIR SCRATCH     cmake --install BUILD_DIR into SCRATCH/prefix
#   run.sh find_package SCRATCH          C and C++ consumers via find_package(KilnNative), and
#                                        a C consumer of libKilnNoise.so
#   run.sh pkg_config SCRATCH            the C11 consumer via pkg-config, gcc -std=c11 -Wall -Werror
#   run.sh tool SCRATCH                  the installed kiln-world, once
#   run.sh man_page SCRATCH              its manual page, through man -l
#   run.sh python SCRATCH                the installed Python package: import and a world
#   run.sh csharp SCRATCH                a Mono program against the installed Kiln.dll
#   run.sh subproject SCRATCH SOURCE     configure a project that add_subdirectory()s SOURCE
# The consumers use SCRATCH/prefix when it exists, otherwise the system's
# copy (the installed .deb); nothing then points them at the library.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
step="$1"
shift
unset LD_LIBRARY_PATH

case "$step" in
install)
    rm -rf "$2/prefix"
    cmake --install "$1" --prefix "$2/prefix" >/dev/null
    exit 0
    ;;
subproject)
    rm -rf "$1/subproject"
    cmake -S "$here/subproject" -B "$1/subproject" -DKILN_SOURCE_DIR="$2" \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
    exit 0
    ;;
esac

scratch="$1"
prefix=""
[ -d "$scratch/prefix" ] && prefix="$scratch/prefix"

case "$step" in
find_package)
    build="$scratch/find_package"
    rm -rf "$build"
    cmake -S "$here/find_package" -B "$build" ${prefix:+-DCMAKE_PREFIX_PATH="$prefix"} >/dev/null
    cmake --build "$build" >/dev/null
    c_output="$("$build/consumer_c")"
    cpp_output="$("$build/consumer_cpp")"
    "$build/noise_consumer"
    echo "$c_output"
    echo "$cpp_output"
    if [ "$(grep '^world' <<<"$c_output")" != "$(grep '^world' <<<"$cpp_output")" ]; then
        echo "the C and the C++ consumer built different worlds" >&2
        exit 1
    fi
    ;;
pkg_config)
    [ -z "$prefix" ] || export PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name KilnNative.pc)")"
    pkg-config --print-errors --exists KilnNative
    "${CC:-gcc}" -std=c11 -Wall -Wextra -Wpedantic -Werror -I"$here" "$here/consumer.c" \
        $(pkg-config --cflags --libs KilnNative) -o "$scratch/consumer_pkg_config"
    # A host finds the library by name: installed in a system folder, or
    # through LD_LIBRARY_PATH.
    if [ -n "$prefix" ]; then
        LD_LIBRARY_PATH="$(pkg-config --variable=libdir KilnNative)" "$scratch/consumer_pkg_config"
    else
        "$scratch/consumer_pkg_config"
    fi
    ;;
tool)
    tool="kiln-world"
    [ -z "$prefix" ] || tool="$prefix/bin/kiln-world"
    rm -rf "$scratch/world"
    "$tool" --res 64 --out "$scratch/world"
    for map in height biome topology splat; do
        [ -s "$scratch/world/$map.png" ] || { echo "kiln-world wrote no $map.png" >&2; exit 1; }
    done
    ;;
man_page)
    page="${prefix:-/usr}/share/man/man1/kiln-world.1.gz"
    LC_ALL=C man --warnings -l "$page" >"$scratch/man.txt"
    grep -q -- "--seed" "$scratch/man.txt" || { echo "$page lists no --seed" >&2; exit 1; }
    ;;
python)
    # From the scratch folder, so that nothing of the checkout is imported.
    # With a prefix the library is named outright; the system copy is found
    # by the package itself.
    site="${prefix:-/usr}/lib/python3/dist-packages"
    settings=(PYTHONDONTWRITEBYTECODE=1)
    [ -z "$prefix" ] || settings+=(PYTHONPATH="$site" KILN_NATIVE_LIB="$(find "$prefix" -name libKilnNative.so)")
    (cd "$scratch" && env "${settings[@]}" /usr/bin/python3 "$here/consumer.py" "$site")
    ;;
csharp)
    dll="${prefix:-/usr}/lib/kiln/Kiln.dll"
    mcs -nologo -warnaserror+ -r:"$dll" -out:"$scratch/consumer_cs.exe" "$here/consumer.cs"
    cp "$dll" "$scratch/"
    # The system copy is found by the loader; a prefix's through LD_LIBRARY_PATH.
    if [ -n "$prefix" ]; then
        LD_LIBRARY_PATH="$(dirname "$(find "$prefix" -name libKilnNative.so)")" mono "$scratch/consumer_cs.exe"
    else
        mono "$scratch/consumer_cs.exe"
    fi
    ;;
*)
    echo "unknown step $step" >&2
    exit 2
    ;;
esac
