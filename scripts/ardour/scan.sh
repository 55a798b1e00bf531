#!/bin/sh
# Copies a VST3 bundle into an isolated home and lets Ardour's scanner write its
# cache for it: Ardour's session tools never scan by themselves, they only read
# that cache, keyed by the exact path of the copied module.
#
# usage: scan.sh BUNDLE HOME
set -eu

bundle=$1
home=$2

scanner=/usr/lib/ardour7/ardour-vst3-scanner
if [ ! -x "$scanner" ]; then
    echo "Ardour 7 is not installed: $scanner is missing (apt-get install ardour)" >&2
    exit 127
fi

mkdir -p "$home/.vst3"
name=$(basename "$bundle")
rm -rf "$home/.vst3/$name"
cp -a "$bundle" "$home/.vst3/$name"

HOME=$home LD_LIBRARY_PATH=/usr/lib/ardour7 \
    exec timeout -k 10 120 "$scanner" -f -v "$home/.vst3/$name"
