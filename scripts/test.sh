#!/usr/bin/env bash
# Builds everything (library, tool, tests, benchmarks), installs what the
# tests need (Debian packages, the viewer test's npm packages) and runs the
# test suite. A test that cannot run fails; KILN_SKIP=viewer,csharp,...
# skips the named groups (see cmake/KilnTestRequirements.cmake), and the
# summary names every skipped test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
kiln_step "Checking the Debian packages (scripts/packages.txt)"
kiln_setup test
kiln_skipped viewer || kiln_npm tests/viewer
kiln_build -DKILN_TOOLS=ON -DKILN_TESTS=ON -DKILN_BENCH=ON
kiln_step "Running the tests"
kiln_ctest build
