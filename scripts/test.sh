#!/usr/bin/env bash
# Builds everything (library, tool, tests, benchmarks) and runs the test suite.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
kiln_setup test
kiln_build -DKILN_TOOLS=ON -DKILN_TESTS=ON -DKILN_BENCH=ON
ctest --test-dir build --output-on-failure -j"${KILN_JOBS:-$(nproc)}"
