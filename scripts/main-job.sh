#!/usr/bin/env bash
# Builds the plug-in, installs the bundle into ~/.vst3 and renders a dispersed
# click train through the installed bundle.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# Only what this job uses: the bundle and the render tool. The test command builds the rest.
BUILD_TARGETS="MossgriveEx_VST3 mossgrive-render" bash scripts/build.sh -DMOSSGRIVE_SANITIZE=OFF

bundle="build/MossgriveEx_artefacts/Release/VST3/MOSSGRIVE ex.vst3"
dest="$HOME/.vst3"
mkdir -p "$dest"
rm -rf "$dest/MOSSGRIVE ex.vst3"
cp -a "$bundle" "$dest/"
echo "Installed: $dest/MOSSGRIVE ex.vst3"

mkdir -p out
output="$PWD/out/dispersed-clicks.wav"
build/tools/render/mossgrive-render \
    --plugin "$dest/MOSSGRIVE ex.vst3" \
    --set amount=0.8 --set range=3 --set frequency=0.45 --set pinch=0.35 --set feedback=-40 \
    --tail 2 \
    --output "$output"
echo "Rendered: $output"
