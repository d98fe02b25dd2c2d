#!/usr/bin/env python3
"""Puzzle Zoo's window beside the bare SDL2 floor, side by side in one run under Xvfb.

Both run on the same path: SDL's software renderer, with SDL_FRAMEBUFFER_ACCELERATION=0 so the
window is shown through shared memory rather than OpenGL (which under Xvfb is a software
rasteriser that adds about 90 MiB to any process). Figures come from public means only: the time
from launch until the program's "first frame" line reaches us, and wait4's resource usage (user +
system CPU seconds, peak resident memory).

Three programs: the floor; "anchor", the floor's own screen built with this engine and shown
through its window backend (anchor_scene.cpp, built here against the build's engine libraries),
which compares like with like; and the game itself on its first scene.

  first frame  time from launch to the first presented frame, median of --runs launches
  peak RSS     of a --seconds run (for the game: its first scene, the first location loaded)
  CPU          user + system seconds of a --seconds run at 60 frames per second

Goals: first frame <= 1.5 x the floor's, peak RSS <= 60 MiB, CPU <= 1.2 x the floor's.

Usage: bench/window/measure.py [--build DIR] [--peers DIR] [--runs N] [--seconds S] [--scene NAME]
The floor is built from peers/sdl2_floor/floor.c into a temporary folder (needs cc, pkg-config and
the SDL2_image development files, Debian's libsdl2-image-dev)."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
MIB = 1024.0  # ru_maxrss is in KiB


def build_floor(peers, work):
    src = os.path.join(peers, "sdl2_floor", "floor.c")
    if not os.path.exists(src):
        sys.exit("measure: no floor program at %s (give --peers)" % src)
    shutil.copytree(os.path.join(peers, "assets"), os.path.join(work, "assets"))
    try:
        flags = subprocess.check_output(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_image"],
                                        text=True).split()
    except (OSError, subprocess.CalledProcessError):
        sys.exit("measure: the floor needs SDL2_image (apt-get install libsdl2-image-dev)")
    binary = os.path.join(work, "sdl2_floor")
    subprocess.check_call(["cc", "-O2", "-o", binary, src] + flags + ["-lm"])
    return binary


def build_anchor(build, work):
    libs = sorted(os.path.join(build, f) for f in os.listdir(build)
                  if f.startswith("libengine_") and f.endswith(".a"))
    if not libs:
        sys.exit("measure: no engine libraries in %s (build the game first)" % build)
    flags = subprocess.check_output(["pkg-config", "--cflags", "--libs", "sdl2", "stb"],
                                    text=True).split()
    binary = os.path.join(work, "anchor_scene")
    subprocess.check_call(["c++", "-std=c++20", "-O2", "-I", REPO, "-o", binary,
                           os.path.join(HERE, "anchor_scene.cpp"), "-Wl,--start-group"] + libs +
                          ["-Wl,--end-group"] + flags + ["-lpthread"])
    return binary


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x720x24",
                             "-nolisten", "tcp"], pass_fds=(write_fd,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        number = f.readline().strip()
    if not number:
        xvfb.kill()
        sys.exit("measure: Xvfb did not start")
    return xvfb, ":" + number


def run(argv, env, marker, timeout):
    """Runs one process to its end; returns seconds to the marker line, CPU seconds, peak MiB."""
    t0 = time.monotonic()
    p = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         stdin=subprocess.DEVNULL, text=True)
    first = None
    deadline = t0 + timeout
    for line in p.stdout:
        if first is None and marker in line:
            first = time.monotonic() - t0
        if time.monotonic() > deadline:
            p.kill()
            break
    _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        print("  (%s exited with status %d)" % (os.path.basename(argv[0]), status), flush=True)
    return {"first": first, "cpu": usage.ru_utime + usage.ru_stime, "rss": usage.ru_maxrss / MIB}


def median(rows, key):
    values = [r[key] for r in rows if r[key] is not None]
    return statistics.median(values) if values else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(REPO, "build"),
                    help="build folder with the game and the engine libraries (default build/)")
    ap.add_argument("--peers", default=os.path.join(os.path.dirname(REPO), "shared", "peers"))
    ap.add_argument("--runs", type=int, default=5, help="launches for the first-frame time")
    ap.add_argument("--seconds", type=float, default=10.0, help="length of the steady run")
    ap.add_argument("--scene", default="", help="first scene of the game (default: its own)")
    args = ap.parse_args()
    game_binary = os.path.join(args.build, "apps", "puzzlezoo", "puzzlezoo")
    if not os.access(game_binary, os.X_OK):
        sys.exit("measure: no game at %s (build it, or give --build)" % game_binary)

    work = tempfile.mkdtemp(prefix="pz-window-bench-")
    xvfb = None
    try:
        floor = build_floor(os.path.abspath(args.peers), work)
        anchor = build_anchor(os.path.abspath(args.build), work)
        xvfb, display = start_xvfb()
        base = dict(os.environ)
        base.update(DISPLAY=display, SDL_FRAMEBUFFER_ACCELERATION="0",
                    XDG_RUNTIME_DIR=work, LANG="C.UTF-8")
        base.pop("WAYLAND_DISPLAY", None)
        floor_env = dict(base, ANCHOR_RENDERER="software", ANCHOR_FPS="60",
                         ANCHOR_ASSETS=os.path.join(work, "assets"))
        data = os.path.join(work, "data")
        os.makedirs(data)
        game = [game_binary, "--renderer", "software", "--data-dir", data]
        if args.scene:
            game += ["--scene", args.scene]

        def floor_run(seconds):
            return run([floor], dict(floor_env, ANCHOR_SECONDS=str(seconds)), "FIRST_FRAME",
                       seconds + 30)

        def anchor_run(seconds):
            return run([anchor, os.path.join(work, "assets"), str(seconds)], base,
                       "window: first frame shown", seconds + 30)

        def game_run(seconds):
            # A short run still has to reach its first frame; 0.3 s is plenty.
            return run(game + ["--seconds", str(max(seconds, 0.3))], base,
                       "window: first frame shown", max(seconds, 0.3) + 30)

        print("display %s, %d launches for the first frame, %.0f s steady runs" %
              (display, args.runs, args.seconds), flush=True)
        programs = {"floor": floor_run, "anchor": anchor_run, "game": game_run}
        for f in programs.values():
            f(0)  # warm the file cache
        starts = {k: [] for k in programs}
        for _ in range(args.runs):  # interleaved, so drift on the machine hits all alike
            for k, f in programs.items():
                starts[k].append(f(0))
        steady = {k: [] for k in programs}
        for _ in range(max(1, args.runs // 2)):
            for k, f in programs.items():
                steady[k].append(f(args.seconds))

        ff = {k: median(v, "first") for k, v in starts.items()}
        cpu = {k: median(v, "cpu") for k, v in steady.items()}
        rss = {k: max(r["rss"] for r in v) for k, v in steady.items()}
        scale = 10.0 / args.seconds

        def ratio(a, b):
            return a / b if a is not None and b else float("nan")

        print()
        print("%-26s %9s | %9s %7s %4s | %9s %7s %4s" % (
            "figure (goal)", "floor", "anchor", "ratio", "met", "game", "ratio", "met"))
        figures = [
            ("first frame s (<=1.5x)", ff, 1.5, False),
            ("peak RSS MiB (<=60)", rss, 60.0, True),
            ("CPU s/10 s 60fps (<=1.2x)", {k: v * scale for k, v in cpu.items()}, 1.2, False),
        ]
        for name, values, goal, absolute in figures:
            cells = []
            for k in ("anchor", "game"):
                r = ratio(values[k], values["floor"])
                met = values[k] <= goal if absolute else r <= goal
                cells += [values[k], r, "yes" if met else "NO"]
            print("%-26s %9.3f | %9.3f %7.2f %4s | %9.3f %7.2f %4s" % ((name, values["floor"]) +
                                                                     tuple(cells)))
        print()
        for k in programs:
            print("first frame per launch, %s: %s" % (k, " ".join(
                "%.3f" % r["first"] for r in starts[k] if r["first"] is not None)))
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
