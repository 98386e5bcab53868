#!/usr/bin/env bash
# Builds the library and the world tool (nothing else), then builds a sample
# world into world/ (pass kiln-world options to change it, e.g. --seed 7 --res 2048).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
kiln_setup world
kiln_build -DKILN_TOOLS=ON -DKILN_TESTS=OFF -DKILN_BENCH=OFF
build/tools/kiln_world/kiln-world --out world "$@"
