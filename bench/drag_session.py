#!/usr/bin/env python3
"""A 10-minute (game time) scripted session of drags in mode 0, headless, through the automation
driver's real pointer events. Prints game time, wall time and peak memory (goal: at most 2 s of
wall time).

  bench/drag_session.py [path/to/puzzlezoo]
"""
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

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
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "apps", "puzzlezoo",
                                                                "puzzlezoo")
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "session.txt")
        with open(path, "w") as f:
            f.write(script(10))
        start = time.perf_counter()
        run = subprocess.run([binary, "--headless", "--verbose", "--scene", "Game_Mode_0",
                              "--data-dir", tmp, "--script", path], capture_output=True, text=True)
        wall = time.perf_counter() - start
    if run.returncode != 0:
        sys.exit("the session failed:\n" + (run.stdout + run.stderr)[-2000:])
    frames = int(re.search(r"ran (\d+) frames", run.stdout).group(1))
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
    print(f"game time:   {frames / 60:.0f} s ({frames} frames)")
    print(f"wall time:   {wall:.2f} s  (goal: at most 2 s)")
    print(f"peak memory: {peak:.1f} MiB")


if __name__ == "__main__":
    main()
