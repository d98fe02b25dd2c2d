#!/usr/bin/env python3
"""Plays the whole farm in mode 0 headless through the automation script and prints the figures:
game time, wall time, their ratio (goal: wall at most 1/100 of game time) and peak memory (goal:
under 80 MB).

  bench/mode0_farm.py [path/to/puzzlezoo] [--runs N]
"""
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    argv = sys.argv[1:]
    runs = 5
    if "--runs" in argv:
        i = argv.index("--runs")
        runs = int(argv[i + 1])
        del argv[i:i + 2]
    binary = argv[0] if argv else os.path.join(ROOT, "build", "apps", "puzzlezoo", "puzzlezoo")
    script = os.path.join(ROOT, "tests", "scripts", "mode0_farm.txt")
    walls, frames, peaks = [], [], []
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as data:
            start = time.perf_counter()
            child = subprocess.Popen(
                [binary, "--headless", "--verbose", "--scene", "Game_Mode_0", "--data-dir", data, "--script", script],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            out, _ = child.communicate()
            walls.append(time.perf_counter() - start)
            if child.returncode != 0:
                sys.exit("the farm script failed:\n" + out[-2000:])
            m = re.search(r"ran (\d+) frames", out)
            frames.append(int(m.group(1)))
    # ru_maxrss of children is the largest peak of any child, in KiB on Linux.
    peak_kib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    walls.sort()
    wall = walls[len(walls) // 2]
    game_seconds = frames[0] / 60.0
    print(f"runs:           {runs}")
    print(f"game time:      {game_seconds:.1f} s ({frames[0]} frames at 60 fps)")
    print(f"wall time:      {wall:.3f} s (median)")
    print(f"wall/game:      1/{game_seconds / wall:.0f}  (goal: 1/100 or better)")
    print(f"peak memory:    {peak_kib / 1024:.1f} MiB  (goal: under 80 MB)")


if __name__ == "__main__":
    main()
