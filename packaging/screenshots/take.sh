#!/bin/sh
# Takes the software-centre screenshots with the game's own --screenshot: one PNG per script in
# this folder, at 1920x1080, from a fresh data folder and with a fixed seed, so the same game
# takes the same pictures. A script starts in the scene its "# scene: NAME" line names, else in
# Game_Mode_0. `make screenshots` runs it; a test compares what it takes with the committed PNGs.
# Usage: take.sh [PUZZLEZOO_BINARY [OUTPUT_FOLDER]] (the output folder defaults to this one)
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
GAME=${1:-"$HERE/../../build/apps/puzzlezoo/puzzlezoo"}
OUT=${2:-"$HERE"}
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
for script in "$HERE"/*.txt; do
    name=$(basename "$script" .txt)
    scene=$(sed -n 's/^# scene: //p' "$script")
    "$GAME" --headless --window 1920x1080 --scene "${scene:-Game_Mode_0}" --seed 7 --data-dir "$DATA/$name" \
        --script "$script" --screenshot "$OUT/$name.png" > /dev/null
    echo "screenshot: $OUT/$name.png"
done
