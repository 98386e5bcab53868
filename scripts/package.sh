#!/usr/bin/env bash
# Builds the Debian packages into build/package/ from the build of
# scripts/test.sh (run that first), installed under /usr, and checks each
# with lintian: any error or warning that no override explains fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
kiln_step "Configuring build/ for /usr (multiarch library folder)"
cmake -S . -B build -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
kiln_step "Building"
cmake --build build -j"$KILN_JOBS" 2>&1 | kiln_progress
rm -rf build/package
kiln_step "Packaging (cpack)"
cpack -G DEB --config build/CPackConfig.cmake -B build/package >/dev/null
failed=0
for deb in build/package/*.deb; do
  kiln_step "lintian $deb"
  lintian --fail-on error,warning --display-info "$deb" || failed=1
done
exit "$failed"
