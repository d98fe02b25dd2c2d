#!/usr/bin/env python3
"""Plays the whole farm in one mode headless through its automation script and prints the
figures: game time, wall time, how many times faster than real time (goal: 300 or more) and peak
memory (goal: under 60 MiB).

  bench/farm.py [--mode 0|1|2] [--runs N] [path/to/puzzlezoo]
"""
import argparse
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["0", "1", "2"], default="0")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("binary", nargs="?",
                        default=os.path.join(ROOT, "build", "apps", "puzzlezoo", "puzzlezoo"))
    args = parser.parse_args()
    scene = "Game_Mode_" + args.mode
    script = os.path.join(ROOT, "tests", "scripts", f"mode{args.mode}_farm.txt")
    walls, frames = [], []
    for _ in range(args.runs):
        with tempfile.TemporaryDirectory() as data:
            start = time.perf_counter()
            child = subprocess.run(
                [args.binary, "--headless", "--verbose", "--scene", scene, "--data-dir", data, "--script", script],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            walls.append(time.perf_counter() - start)
            if child.returncode != 0:
                sys.exit("the farm script failed:\n" + child.stdout[-2000:])
            frames.append(int(re.search(r"ran (\d+) frames", child.stdout).group(1)))
    # ru_maxrss of children is the largest peak of any child, in KiB on Linux.
    peak_kib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    walls.sort()
    wall = walls[len(walls) // 2]
    game_seconds = frames[0] / 60.0
    print(f"scene:          {scene}")
    print(f"runs:           {args.runs}")
    print(f"game time:      {game_seconds:.1f} s ({frames[0]} frames at 60 fps)")
    print(f"wall time:      {wall:.3f} s (median)")
    print(f"speed:          {game_seconds / wall:.0f}x real time  (goal: 300x or more)")
    print(f"peak memory:    {peak_kib / 1024:.1f} MiB  (goal: under 60 MiB)")


if __name__ == "__main__":
    main()
