#!/usr/bin/env bash
# Builds the tests that run on more than one thread with ThreadSanitizer and runs
# them: the processor under audio, automation, display and state at once, the
# bundle's editor opened and closed in a real window while audio and automation run,
# and the display's frames drawn by its worker threads.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export BUILD_DIR=${BUILD_DIR:-build-tsan}
flags="-fsanitize=thread -fno-omit-frame-pointer"
BUILD_TARGETS="hardening_tests editor_host_tests editor_parallel_tests editor_frame_tests" bash scripts/build.sh -DMOSSGRIVE_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread \
    -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/support/tsan.supp ${TSAN_OPTIONS:-}"
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 900 -R '^(Threads|EditorLifecycle|FrameWorkers|DetachedLayer|DisplayFrameThreads)\.|^HostedDisplay\.MovesFromFrameToFrame$'
