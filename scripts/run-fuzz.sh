#!/usr/bin/env bash
# Builds the state fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and
# fuzzes from the committed corpus for a bounded time: FUZZ_SECONDS, default 60.
# Inputs it finds go to a scratch folder; the committed corpus stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export BUILD_DIR=${BUILD_DIR:-build-fuzz}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
links="-fsanitize=address,undefined"

CC=clang-14 CXX=clang++-14 BUILD_TARGETS=state_fuzz bash scripts/build.sh -DMOSSGRIVE_FUZZ=ON -DMOSSGRIVE_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$links" -DCMAKE_MODULE_LINKER_FLAGS="$links" -DCMAKE_SHARED_LINKER_FLAGS="$links"

found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT

# The target needs no display, but the framework falls back to ":0" without one and
# would attach to whatever virtual display a test left there.
export DISPLAY=:none

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# FUZZ_SECONDS=0 runs each committed input once and stops.
seconds=${FUZZ_SECONDS:-60}
limit=(-max_total_time="$seconds")
if [ "$seconds" -eq 0 ]; then
    limit=(-runs=0)
fi

"$BUILD_DIR/tests/fuzz/state_fuzz" "${limit[@]}" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 "$found" tests/fuzz/corpus
