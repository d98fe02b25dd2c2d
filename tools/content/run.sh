#!/bin/sh
# Regenerates assets/ (the entry point of `make content`): installs the tools when missing,
# installs the pinned emoji set from the lock file, runs the pipeline.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
missing=""
for tool in rsvg-convert espeak-ng sox fluidsynth optipng oggenc montage python3 npm; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
[ -f /usr/share/sounds/sf2/FluidR3_GM.sf2 ] || missing="$missing fluid-soundfont-gm"
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ] || missing="$missing fonts-dejavu-core"
if [ -n "$missing" ]; then
    echo "content: missing tools:$missing"
    "$HERE/install-tools.sh"
fi
cd "$HERE"
npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
exec python3 "$HERE/build.py" "$@"
