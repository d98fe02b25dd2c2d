#!/usr/bin/env python3
"""Plays the whole farm in one mode headless through its automation script and prints the
figures: game time, wall time and CPU time (user + system, all threads) per run, how many times
faster than real time by each (goal: 3,000 or more by wall time on a quiet machine), peak memory
(goal: under 60 MiB) and the machine's load average at the start and end of the runs.

  bench/farm.py [--mode 0|1|2] [--runs N] [--cores LIST] [path/to/puzzlezoo]

--cores pins the game to those cores (taskset's list, e.g. 2,3).
"""
import argparse
import os
import re
import statistics
import sys
import tempfile

from process_stats import load_range, run

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["0", "1", "2"], default="0")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cores", help="pin the game to these cores (e.g. 2,3)")
    parser.add_argument("binary", nargs="?",
                        default=os.path.join(ROOT, "build", "apps", "puzzlezoo", "puzzlezoo"))
    args = parser.parse_args()
    scene = "Game_Mode_" + args.mode
    script = os.path.join(ROOT, "tests", "scripts", f"mode{args.mode}_farm.txt")
    rows = []
    for _ in range(args.runs):
        with tempfile.TemporaryDirectory() as data:
            r = run([args.binary, "--headless", "--verbose", "--scene", scene, "--data-dir", data,
                     "--script", script], args.cores)
        if r["status"] != 0:
            sys.exit("the farm script failed:\n" + r["out"][-2000:])
        r["frames"] = int(re.search(r"ran (\d+) frames", r["out"]).group(1))
        rows.append(r)
    game_seconds = rows[0]["frames"] / 60.0
    wall = statistics.median(r["wall"] for r in rows)
    cpu = statistics.median(r["cpu"] for r in rows)
    print(f"scene:          {scene}")
    print(f"runs:           {args.runs}" + (f", pinned to cores {args.cores}" if args.cores else ""))
    print(f"load average:   {load_range(rows)} (at the start and end of the runs)")
    print(f"game time:      {game_seconds:.1f} s ({rows[0]['frames']} frames at 60 fps)")
    print(f"wall time:      {wall:.3f} s (median; " +
          " ".join("%.3f" % r["wall"] for r in rows) + ")")
    print(f"CPU time:       {cpu:.3f} s (median, user + system; " +
          " ".join("%.3f" % r["cpu"] for r in rows) + ")")
    print(f"speed:          {game_seconds / wall:.0f}x real time by wall time (goal: 3,000x or "
          f"more on a quiet machine), {game_seconds / cpu:.0f}x by CPU time")
    print(f"peak memory:    {max(r['rss'] for r in rows):.1f} MiB  (goal: under 60 MiB)")


if __name__ == "__main__":
    main()
