#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and AddressSanitizer (the numbers
# fuzzer also with UndefinedBehaviorSanitizer), then runs each for a bounded
# time from the seed files in fuzz/seeds/. Exits non-zero when
# any fuzzer reports a finding (its input is kept under the build dir's
# fuzz/artifacts/). KILN_FUZZ_SECONDS sets the time per fuzzer (default 50);
# KILN_FUZZ_RUNS and KILN_FUZZ_SEED make a run repeatable (CI sets both).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KILN_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${KILN_FUZZ_SECONDS:-50}"
runs="${KILN_FUZZ_RUNS:--1}"  # -1: until the time is up
seed="${KILN_FUZZ_SEED:-0}"   # 0: a new seed each run

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKILN_FUZZ=ON -DKILN_TESTS=OFF -DKILN_BENCH=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target texture_cache_fuzzer texture_file_fuzzer transfer_water_fuzzer -j4

status=0
for pair in texture_cache_fuzzer:cache texture_file_fuzzer:image transfer_water_fuzzer:numbers; do
    fuzzer="${pair%%:*}"
    seeds="$root/fuzz/seeds/${pair##*:}"
    corpus="$build/fuzz/corpus/$fuzzer"
    artifacts="$build/fuzz/artifacts/$fuzzer/"
    mkdir -p "$corpus" "$artifacts"
    echo "== $fuzzer for ${seconds}s"
    if ! "$build/fuzz/$fuzzer" -max_total_time="$seconds" -runs="$runs" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "$seeds"; then
        echo "== $fuzzer reported a finding; inputs in $artifacts" >&2
        status=1
    fi
done
exit "$status"
