#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build): everything, or only the
# targets named in BUILD_TARGETS. Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
export CCACHE_BASEDIR="$PWD"
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
read -r -a targets <<< "${BUILD_TARGETS:-}"
ninja -C "$build_dir" -j "$(nproc)" "${targets[@]}"
