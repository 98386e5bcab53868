#!/usr/bin/env bash
# Builds the library and the world tool (nothing else), then builds a sample
# world into world/ (pass kiln-world options to change it, e.g. --seed 7 --res 2048).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
kiln_step "Checking the Debian packages (scripts/packages.txt)"
kiln_setup world
kiln_build -DKILN_TOOLS=ON -DKILN_TESTS=OFF -DKILN_BENCH=OFF

# The tool's own --out wins over ours, as it comes later.
out=world
previous=""
for arg in "$@"; do
  case "$arg" in --out=*) out="${arg#--out=}" ;; esac
  [ "$previous" = --out ] && out="$arg"
  previous="$arg"
done
kiln_step "Building the world into $out/"
build/tools/kiln_world/kiln-world --out world "$@"
kiln_step "Pictures: $out/height.png $out/biome.png $out/topology.png $out/splat.png"
kiln_step "Viewer: build/tools/kiln_world/kiln-world serve, then open http://127.0.0.1:8080/"
