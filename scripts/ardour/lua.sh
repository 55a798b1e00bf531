#!/bin/sh
# Runs one Ardour Lua script headless against an isolated home, bounded in time.
# The home gets an export preset that renders 32-bit float WAV, since Ardour
# silently falls back to a dithered 16-bit preset for an unknown one.
#
# usage: lua.sh HOME SCRIPT [ARGS...]
set -eu

home=$1
shift

if ! command -v ardour7-lua >/dev/null 2>&1; then
    echo "Ardour 7 is not installed: ardour7-lua is missing (apt-get install ardour)" >&2
    exit 127
fi

here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$home/.config/ardour7/export"
cp "$here/float32.preset" "$home/.config/ardour7/export/"

# Ardour 7.3's AVX-512F mixing routines (mix_buffers_no_gain, copy_vector,
# apply_gain_to_buffer) write up to 7 floats past the end of their destination,
# depending on how it is aligned. That corrupts Ardour's own heap with or without
# any plug-in loaded, and it crashes a fifth to a third of Ardour processes on an
# AVX-512 machine. Ardour 8.5 fixed it ("Fix potential memory corruption in
# AVX512f DSP"). ARDOUR_FPU_FLAGS replaces the processor features Ardour detects,
# so we hand it what this processor has, less AVX-512F; its other routines give
# bit-identical renders.
if [ -z "${ARDOUR_FPU_FLAGS:-}" ] && [ "$(uname -m)" = x86_64 ]; then
    # FTZ, DAZ, SSE and SSE2 are part of every x86-64 processor.
    flags=$((0x1 | 0x2 | 0x4 | 0x8))
    cpu_flags=" $(grep -m1 '^flags' /proc/cpuinfo | cut -d: -f2) "
    case $cpu_flags in *" avx "*) flags=$((flags | 0x10)) ;; esac
    case $cpu_flags in *" fma "*) flags=$((flags | 0x40)) ;; esac
    ARDOUR_FPU_FLAGS=$flags
    export ARDOUR_FPU_FLAGS
fi

HOME=$home exec timeout -k 10 120 ardour7-lua "$@"
