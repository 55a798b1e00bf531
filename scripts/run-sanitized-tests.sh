#!/usr/bin/env bash
# Builds our code with AddressSanitizer and UBSan and runs the tests that stay
# inside our own processes (a foreign host cannot load a sanitized bundle).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export BUILD_DIR=${BUILD_DIR:-build-asan}
bash scripts/build.sh -DMOSSGRIVE_SANITIZE=ON -DMOSSGRIVE_BENCHMARKS=OFF
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 900 -E 'Ardour'
