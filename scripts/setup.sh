#!/usr/bin/env bash
# Sourced by world.sh and test.sh: `kiln_setup JOB` installs the Debian
# packages of scripts/packages.txt that JOB (world, test or ci) needs, when
# missing. Run directly: `setup.sh JOB` installs them, `setup.sh --list JOB`
# prints them (.ci/run installs that list for ci: every package),
# `setup.sh --ctest BUILD_DIR [ctest options]` runs ctest there and lists
# the tests it skipped, with why.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

KILN_JOBS="${KILN_JOBS:-$(nproc)}"

# One line saying what the script is doing now.
kiln_step() { echo "==> $*"; }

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
  # Debian's npm conflicts with a Node.js that already ships its own npm (as
  # the NodeSource package does), so it is added only where npm is missing.
  if [ "$1" != world ] && ! command -v npm >/dev/null; then
    missing+=(npm)
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    kiln_step "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

# `npm ci` in FOLDER when its node_modules is missing or older than its lock
# file (npm keeps its own copy of the lock in node_modules/.package-lock.json).
kiln_npm() {
  local installed="$1/node_modules/.package-lock.json"
  if [ ! -e "$installed" ] || [ "$1/package-lock.json" -nt "$installed" ]; then
    kiln_step "Installing the npm packages of $1"
    npm ci --prefix "$1" --no-audit --no-fund --loglevel=error >/dev/null
  fi
}

# True when KILN_SKIP (words separated by commas or spaces) names $1.
kiln_skipped() {
  local word list="${KILN_SKIP:-}"
  for word in ${list//,/ }; do
    [ "$word" = "$1" ] && return 0
  done
  return 1
}

# Reads make's "[ 42%] Building ..." lines and shows the share done: one
# updating line on a terminal, otherwise a line per tenth while files compile
# and one at the end.
kiln_progress() {
  local line percent shown=-1 compiled=0
  while IFS= read -r line; do
    [[ "$line" == *"Building "* ]] && compiled=$((compiled + 1))
    [[ "$line" =~ ^\[\ *([0-9]+)%\] ]] || continue
    percent=${BASH_REMATCH[1]}
    [ "$percent" -gt "$shown" ] || continue
    if [ -t 1 ]; then
      printf '\r    %3d%%, %d files compiled' "$percent" "$compiled"
    elif [ "$compiled" -gt 0 ] && [ $((percent / 10)) -gt $((shown / 10)) ] && [ "$percent" -lt 100 ]; then
      printf '    %3d%%, %d files compiled\n' "$percent" "$compiled"
    fi
    shown=$percent
  done
  if [ -t 1 ]; then
    [ "$shown" -lt 0 ] || echo
  else
    printf '    %3d%%, %d files compiled\n' "$((shown < 0 ? 100 : shown))" "$compiled"
  fi
}

# Configures and builds into build/ with the given options, a line per step
# and the build's progress; prints the compiler's output only when something
# fails.
kiln_build() {
  local log
  log=$(mktemp)
  kiln_step "Configuring build/ (cmake)"
  if ! cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  kiln_step "Building with $KILN_JOBS jobs"
  if ! cmake --build build -j"$KILN_JOBS" 2>&1 | tee "$log" | kiln_progress; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

# Runs ctest in BUILD_DIR, then names every test it skipped and why (the
# test's "SKIP: reason" line, or the line after GoogleTest's "Skipped").
kiln_ctest() {
  local dir="$1" status=0
  shift
  ctest --test-dir "$dir" --output-on-failure -j"$KILN_JOBS" --output-junit "$(cd "$dir" && pwd)/Testing/junit.xml" "$@" ||
    status=$?
  awk '
    function text(s) {
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
      gsub(/&amp;/, "\\&", s); return s
    }
    /<testcase / { match($0, /name="[^"]*"/); name = text(substr($0, RSTART + 6, RLENGTH - 7))
                   skipped = 0; why = ""; previous = "" }
    /<skipped / { skipped = 1; match($0, /message="[^"]*"/); fallback = text(substr($0, RSTART + 9, RLENGTH - 10)) }
    skipped && why == "" {
      line = text($0); sub(/^.*<system-out>/, "", line)
      if (match(line, /SKIP: /)) why = substr(line, RSTART + 6)
      else if (previous ~ /: Skipped$/) why = line
      previous = line
    }
    /<\/testcase>/ && skipped { list[++count] = name ": " (why == "" ? fallback : why) }
    END {
      if (count == 0) { print "No test was skipped."; exit }
      print count " skipped:"
      for (i = 1; i <= count; i++) print "  " list[i]
    }' "$dir/Testing/junit.xml"
  return "$status"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case "${1:-}" in
  --list) kiln_packages "${2:?usage: setup.sh [--list] world|test|ci}" ;;
  --ctest) shift; kiln_ctest "$@" ;;
  world | test | ci) kiln_setup "$1" ;;
  *) echo "usage: setup.sh [--list] world|test|ci | --ctest BUILD_DIR [ctest options]" >&2; exit 2 ;;
  esac
fi
