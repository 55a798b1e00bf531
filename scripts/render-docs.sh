#!/usr/bin/env bash
# Regenerates the README's pictures of the card: docs/card.png, and, where
# ImageMagick is installed, the animation docs/card-live.gif. The display
# animates by painted frames, not by the clock on the wall, so the same build
# on the same fonts writes the same files every time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD_TARGETS=card_snapshot bash scripts/build.sh

tool="${BUILD_DIR:-build}/tools/card_snapshot"
mkdir -p docs

# A second of the test signal and a few frames, so the spectrum's peak hold has settled.
"$tool" --plugin --scale 2 --tick 12.5 --audio 1 --frames 8 --out docs/card.png

if ! convert -version 2>/dev/null | grep ImageMagick >/dev/null; then
    echo "ImageMagick's convert is not installed: docs/card-live.gif left as it is"
    exit 0
fi

frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT

# Every third of 36 frames, shown 1/20 s apart: the animation's own speed in 12 pictures.
"$tool" --plugin --tick 12.5 --audio 1 --frames 36 --series "$frames" >/dev/null
picked=()
for ((i = 0; i < 36; i += 3)); do
    picked+=("$(printf '%s/frame-%03d.png' "$frames" "$i")")
done

# One palette for all frames, and no dithering, keep the still parts of the card the
# same in every frame, so the optimiser stores little more than the moving picture.
convert "${picked[@]}" -append +dither -colors 256 "$frames/palette.png"
convert -delay 5 -loop 0 "${picked[@]}" +dither -remap "$frames/palette.png" -layers Optimize docs/card-live.gif
echo "$PWD/docs/card-live.gif ($(stat -c %s docs/card-live.gif) bytes)"
