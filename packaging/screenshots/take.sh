#!/bin/sh
# Takes the software-centre screenshots with the game's own --screenshot: one PNG per script in
# this folder, at 1920x1080, from a fresh data folder. A script starts in the scene its
# "# scene: NAME" line names, else in Game_Mode_0. Usage: take.sh [PUZZLEZOO_BINARY]
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
GAME=${1:-"$HERE/../../build/apps/puzzlezoo/puzzlezoo"}
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
for script in "$HERE"/*.txt; do
    name=$(basename "$script" .txt)
    scene=$(sed -n 's/^# scene: //p' "$script")
    "$GAME" --headless --window 1920x1080 --scene "${scene:-Game_Mode_0}" --seed 7 --data-dir "$DATA/$name" \
        --script "$script" --screenshot "$HERE/$name.png" > /dev/null
    echo "screenshot: $HERE/$name.png"
done
