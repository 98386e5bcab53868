#!/usr/bin/env bash
# Builds the library and the world tool, then builds a sample world into
# world/ (pass kiln-world options to change it, e.g. --seed 7 --res 2048).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
build/tools/kiln_world/kiln-world --out world "$@"
