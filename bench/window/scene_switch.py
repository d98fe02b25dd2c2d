#!/usr/bin/env python3
"""Scene switches in the window: the longest frames around each switch, the work each switch
costs and how long the curtain hides one, measured from the game's own per-frame work times
(--frame-times) on the software path, under the given display or an Xvfb of its own.

The game plays bench/window/scene_switch.txt: main menu -> world map (at once), the location
panel -> Game_Mode_0 behind the curtain, the in-game menu's level button -> World_Map behind the
curtain. For every switch it prints the longest frame from one second before the new scene to two
seconds after it (goal: at most 33 ms on a quiet machine), the longest while the curtain is on screen (goal:
at most 50 ms), the frame that
builds the new scene, the first frame the new scene draws, and the switch's work: the sum of the
frames' work times from the switch's first frame (the curtain's first frame on screen, or the
frame that builds the new scene for a switch at once) to the new scene's first frame; for
switches behind the curtain also the time from the curtain's first frame on screen to the new
scene's first frame under it, and until the curtain is gone. A frame's work time is wall time
(pumping events, running and presenting it), so a loaded machine stretches it: the run's CPU
time and the load average at its start and end are printed beside, and so is the CPU time (all
threads) the process used in the frame that builds the new scene.

Usage: bench/window/scene_switch.py [--build DIR] [--runs N] [--window WxH] [--display NAME]
                                    [--cores LIST]"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from measure import start_xvfb  # noqa: E402

sys.path.insert(0, os.path.dirname(HERE))
from process_stats import load_range, run  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
GOAL_MS = 33.0  # on a quiet machine; 50 ms is the limit while the curtain moves


def read_frames(path):
    frames = []
    with open(path) as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) >= 5:
                frames.append({"frame": int(parts[0]), "t": float(parts[1]), "ms": float(parts[2]),
                               "scene": parts[3], "curtain": parts[4] == "1",
                               "cpu": float(parts[5]) if len(parts) > 5 else None})
    return frames


def switches(frames):
    """One record per change of the active scene after the first."""
    out = []
    for i in range(1, len(frames)):
        before, now = frames[i - 1], frames[i]
        if before["scene"] and now["scene"] != before["scene"]:
            # The frame that builds the new scene reports it already; the one after draws it.
            window = [f for f in frames if before["t"] - 1.0 <= f["t"] <= now["t"] + 2.0]
            shown = None
            for j in range(i - 1, -1, -1):
                if not frames[j]["curtain"]:
                    break
                shown = frames[j]
            gone = next((f for f in frames[i:] if not f["curtain"]), None)
            first = shown["frame"] if shown else now["frame"]
            work = sum(f["ms"] for f in frames[:i + 2] if f["frame"] >= first)
            out.append({
                "name": "%s -> %s" % (before["scene"], now["scene"]),
                "longest": max(f["ms"] for f in window),
                "build": now["ms"],
                "build_cpu": now["cpu"],
                "longest_cpu": max((f["cpu"] for f in window if f["cpu"] is not None),
                                   default=None),
                "first": frames[i + 1]["ms"] if i + 1 < len(frames) else float("nan"),
                "work": work,
                "curtained": max((f["ms"] for f in window if f["curtain"]), default=None),
                "hidden": (now["t"] - shown["t"]) if shown else None,
                "covered": (gone["t"] - shown["t"]) if shown and gone else None,
            })
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(REPO, "build"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--window", default="1280x720")
    ap.add_argument("--display", help="an X display to use (default: an Xvfb of its own)")
    ap.add_argument("--cores", help="pin the game to these cores (taskset's list, e.g. 2,3)")
    args = ap.parse_args()
    game = os.path.join(args.build, "apps", "puzzlezoo", "puzzlezoo")
    if not os.access(game, os.X_OK):
        sys.exit("scene_switch: no game at %s (build it, or give --build)" % game)
    work = tempfile.mkdtemp(prefix="pz-switch-bench-")
    xvfb = None
    try:
        if args.display:
            display = args.display
        else:
            xvfb, display = start_xvfb()
        env = dict(os.environ, DISPLAY=display, SDL_FRAMEBUFFER_ACCELERATION="0",
                   XDG_RUNTIME_DIR=work, LANG="C.UTF-8")
        env.pop("WAYLAND_DISPLAY", None)
        runs, measured = [], []
        for r in range(args.runs):
            data = os.path.join(work, "data%d" % r)
            times = os.path.join(work, "frames%d.tsv" % r)
            result = run([game, "--renderer", "software", "--window", args.window, "--data-dir",
                          data, "--frame-times", times, "--script",
                          os.path.join(HERE, "scene_switch.txt")], args.cores, env=env)
            if result["status"] != 0:
                sys.exit("scene_switch: the game's script failed (status %d)" % result["status"])
            measured.append(result)
            runs.append(switches(read_frames(times)))
        print("window %s, software renderer, display %s, %d runs%s (medians; longest: the worst "
              "run)" % (args.window, display, args.runs,
                        ", pinned to cores " + args.cores if args.cores else ""))
        print("per run: wall %s s, CPU %s s (user + system, all threads); load average %s" % (
            " ".join("%.1f" % m["wall"] for m in measured),
            " ".join("%.2f" % m["cpu"] for m in measured), load_range(measured)))
        print("%-28s %10s %5s %12s %9s %9s %8s %10s %10s %12s" % (
            "switch", "longest ms", "<=33", "curtain ms", "build ms", "first ms", "work ms",
            "curtain s", "covered s", "build CPU ms"))
        for k in range(min(len(r) for r in runs)):
            rows = [r[k] for r in runs]
            longest = max(x["longest"] for x in rows)
            hidden = [x["hidden"] for x in rows if x["hidden"] is not None]
            covered = [x["covered"] for x in rows if x["covered"] is not None]
            curtained = [x["curtained"] for x in rows if x["curtained"] is not None]
            cpus = [x["build_cpu"] for x in rows if x["build_cpu"] is not None]
            print("%-28s %10.1f %5s %12s %9.1f %9.1f %8.1f %10s %10s %12s" % (
                rows[0]["name"], longest, "yes" if longest <= GOAL_MS else "NO",
                "%.1f (%s)" % (max(curtained), "ok" if max(curtained) <= 50 else "NO")
                if curtained else "-",
                statistics.median(x["build"] for x in rows),
                statistics.median(x["first"] for x in rows),
                statistics.median(x["work"] for x in rows),
                "%.3f" % statistics.median(hidden) if hidden else "-",
                "%.3f" % statistics.median(covered) if covered else "-",
                "%.1f" % statistics.median(cpus) if cpus else "-"))
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
