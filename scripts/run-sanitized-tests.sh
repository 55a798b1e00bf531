#!/usr/bin/env bash
# Builds our code with AddressSanitizer and UBSan and runs the tests that stay
# inside our own processes (a foreign host cannot load a sanitized bundle).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export BUILD_DIR=${BUILD_DIR:-build-asan}
bash scripts/build.sh -DMOSSGRIVE_SANITIZE=ON -DMOSSGRIVE_BENCHMARKS=OFF
# The hosted tests load and unload the bundle again and again. With this toolchain's
# sanitizer runtime, the dynamic TLS it records for a module that has since been unloaded
# can be garbage, and the leak check at exit then crashes reading it, after every test has
# passed, in some builds and not others (the binary's layout decides). The check stays
# whole without that record: the blocks are heap blocks, still reached through the
# thread's TLS vector from its static TLS, which the check scans.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 900 -E 'Ardour'
