#!/usr/bin/env python3
"""A 10-minute (game time) scripted session of drags in mode 0, headless, through the automation
driver's real pointer events. Prints game time, wall time beside CPU time (user + system, all
threads), the machine's load average at the start and end, and peak memory (goal: at most 2 s of
wall time on a quiet machine).

  bench/drag_session.py [--cores LIST] [path/to/puzzlezoo]

--cores pins the game to those cores (taskset's list, e.g. 2,3).
"""
import argparse
import os
import re
import sys
import tempfile

from process_stats import load_range, run

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CARDS = "Canvas/PlayArea/BoardBackgrounds/DragBoard/Cards"


def script(minutes):
    lines = [f"wait-until-active {CARDS}/AnimalCard[3] 30"]
    # Each round: a wrong card dragged off and back, then a pause; about 1 s of game time.
    for i in range(int(minutes * 60)):
        lines.append(f"drag {CARDS}/AnimalCard[{1 + i % 3}] by -320 {(i % 5) * 40 - 80} 0.4")
        lines.append("wait 0.6")
    lines.append("quit")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cores", help="pin the game to these cores (e.g. 2,3)")
    parser.add_argument("binary", nargs="?",
                        default=os.path.join(ROOT, "build", "apps", "puzzlezoo", "puzzlezoo"))
    args = parser.parse_args()
    binary = args.binary
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "session.txt")
        with open(path, "w") as f:
            f.write(script(10))
        r = run([binary, "--headless", "--verbose", "--scene", "Game_Mode_0", "--data-dir", tmp,
                 "--script", path], args.cores)
    if r["status"] != 0:
        sys.exit("the session failed:\n" + r["out"][-2000:])
    frames = int(re.search(r"ran (\d+) frames", r["out"]).group(1))
    print(f"game time:   {frames / 60:.0f} s ({frames} frames)")
    print(f"wall time:   {r['wall']:.2f} s  (goal: at most 2 s on a quiet machine)")
    print(f"CPU time:    {r['cpu']:.2f} s (user + system)")
    print(f"load:        {load_range([r])} (at the start and end)")
    print(f"peak memory: {r['rss']:.1f} MiB")


if __name__ == "__main__":
    main()
