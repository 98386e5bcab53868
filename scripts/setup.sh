#!/usr/bin/env bash
# Sourced by world.sh and test.sh: `kiln_setup JOB` installs the Debian
# packages of scripts/packages.txt that JOB (world, test or ci) needs, when
# missing. Run directly: `setup.sh JOB` installs them, `setup.sh --list JOB`
# prints them (.ci/run installs that list for ci: every package).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Packages for JOB: untagged lines, lines tagged JOB, and for ci every line.
kiln_packages() {
  awk -v job="$1" '!/^[[:space:]]*(#|$)/ {
    if (NF == 1 || job == "ci") { print $1; next }
    for (i = 2; i <= NF; i++) if ($i == job) { print $1; next }
  }' scripts/packages.txt
}

kiln_setup() {
  local missing=() package
  for package in $(kiln_packages "$1"); do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

# Builds into build/ with the given options; prints the compiler's output only
# when something fails.
kiln_build() {
  local log
  if ! log=$(cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "$@" 2>&1 &&
             cmake --build build -j"${KILN_JOBS:-$(nproc)}" 2>&1); then
    echo "$log" >&2
    return 1
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case "${1:-}" in
  --list) kiln_packages "${2:?usage: setup.sh [--list] world|test|ci}" ;;
  world | test | ci) kiln_setup "$1" ;;
  *) echo "usage: setup.sh [--list] world|test|ci" >&2; exit 2 ;;
  esac
fi
