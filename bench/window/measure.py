#!/usr/bin/env python3
"""Puzzle Zoo's window beside the bare SDL2 floor, side by side in one interleaved run under Xvfb.

All run on the same path: SDL's software renderer, with SDL_FRAMEBUFFER_ACCELERATION=0 so the
window is shown through shared memory rather than OpenGL (which under Xvfb is a software
rasteriser that adds about 90 MiB to any process), and all pinned to the same cores (--cores).
Figures come from outside the process only:

  window shown   launch until a window of the program is mapped on the X screen
  first content  launch until the screen shows anything but the black root: the screen is polled
                 from this script over its own X connection (rows across the whole screen, a
                 poll every millisecond or two), so a black or empty first frame does not count
  CPU            user + system CPU seconds (all threads, from /proc) per 10 s of a phase. A phase
                 is a window between two lines the program prints: the floor from its first frame
                 to its frame count line; the game from the script's "mark board" line, printed
                 once the last card of the mode 0 board is active (the cards dealt, the cat's
                 introduction over), to its "mark end" line:
                 idle      nobody touching the board
                 dragging  cards dragged without a pause
                 playing   the farm's levels played through by the automation script (wrong drop,
                           right drop, the celebration, the next animal) to the end of the
                           location's celebration
                 still     the world map, nobody touching it (with and without its music)
                 (the floor always runs its own screen: a bob and a drag every 3 s)
  peak RSS       wait4's peak resident memory: the first seconds of every scene, and a whole
                 played location (the playing script) at 1280x720, 1920x1080 and 3840x2160
  still screen   presents per second on the world map (its "window: presented N of M frames"
                 line; the floor presents every frame) and draw lists built per second there
                 (its "window: N draw lists built" line)
  load           the machine's 1-minute load average at the start and end of the runs

Three programs: the floor (peers/sdl2_floor/floor.c, a 1280x720 window); "anchor", the floor's
own screen built with this engine and shown through its window backend (anchor_scene.cpp, built
here against the build's engine libraries), which compares like with like; and the game.
Launches are interleaved (floor, anchor, game, floor, ...), so drift on the machine hits all alike.
Every phase's window (seconds after launch, frames) is printed, so what was counted can be checked.

Goals: first content <= 1.5 x the floor's; peak RSS in play <= 60 MiB at 1920x1080 and <= 120 MiB
at 3840x2160; CPU <= 1.2 x the floor's while playing, <= 0.8 x dragging, <= 0.4 x idle; nothing
presented and no draw list built on a still screen.

Usage: bench/window/measure.py [--build DIR] [--peers DIR] [--runs N] [--seconds S] [--cores LIST]
The floor needs cc, pkg-config and Debian's libsdl2-image-dev; the screen polling needs Debian's
python3-xlib (scripts/install-deps.sh installs both)."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import re

try:
    from Xlib import X, display as xdisplay
except ImportError:  # Debian's python3-xlib, when another python runs this script
    sys.path.append("/usr/lib/python3/dist-packages")
    from Xlib import X, display as xdisplay

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from process_stats import cpu_now, load_average, load_range, pinned  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
MIB = 1024.0  # ru_maxrss is in KiB
SCREEN = (1920, 1080)
CARDS = "Canvas/PlayArea/BoardBackgrounds/DragBoard/Cards"
SCENES = ["Main_Menu", "World_Map", "Game_Mode_0", "Game_Mode_1", "Game_Mode_2"]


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
    flags = subprocess.check_output(["pkg-config", "--cflags", "--libs", "sdl2", "stb", "libpng",
                                     "vorbisfile", "vorbis", "ogg"], text=True).split()
    binary = os.path.join(work, "anchor_scene")
    subprocess.check_call(["c++", "-std=c++20", "-O2", "-I", REPO, "-o", binary,
                           os.path.join(HERE, "anchor_scene.cpp"), "-Wl,--start-group"] + libs +
                          ["-Wl,--end-group"] + flags + ["-lpthread"])
    return binary


def start_xvfb(screen=SCREEN):
    read_fd, write_fd = os.pipe()
    # -br: a black root, so anything a program shows is told from it.
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                             "%dx%dx24" % screen, "-br", "-nolisten", "tcp"], pass_fds=(write_fd,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        number = f.readline().strip()
    if not number:
        xvfb.kill()
        sys.exit("measure: Xvfb did not start")
    return xvfb, ":" + number


class ScreenWatch:
    """Polls the X screen from outside: when a window is first mapped, and when the screen first
    shows anything but black."""

    ROWS = 24  # rows sampled across the screen, each the full width

    def __init__(self, name):
        self.d = xdisplay.Display(name)
        self.root = self.d.screen().root

    def mapped(self):
        for w in self.root.query_tree().children:
            try:
                if w.get_attributes().map_state == X.IsViewable:
                    return True
            except Exception:  # the window went away between the two requests
                pass
        return False

    def content(self):
        w, h = SCREEN
        for i in range(self.ROWS):
            y = (h * (2 * i + 1)) // (2 * self.ROWS)
            data = self.root.get_image(0, y, w, 1, X.ZPixmap, 0x00FFFFFF).data
            if data.strip(b"\0"):
                return True
        return False

    def watch(self, t0, done, result, timeout):
        while not done.is_set() and time.monotonic() - t0 < timeout:
            if result.get("shown") is None and self.mapped():
                result["shown"] = time.monotonic() - t0
            if result.get("shown") is not None and self.content():
                result["content"] = time.monotonic() - t0
                return


def run(argv, env, timeout, watch=None, marks=None, cores=None):
    """Runs one process to its end, pinned to the cores. Returns wait4's CPU seconds and peak MiB,
    its output, the load average at start and end, with a ScreenWatch the seconds from launch to
    its window shown and to its first content, and with marks (two texts) the phase between the
    first line holding the first text and the first line after it holding the second: its CPU
    seconds per 10 s ("cpu10"), its start and length in seconds ("at", "length") and its frames
    when the lines say ("frames")."""
    result = {"shown": None, "content": None, "load": [load_average()]}
    done = threading.Event()
    t0 = time.monotonic()
    # Line-buffered output (stdbuf execs the program in the same process), so a marker line
    # arrives when it is printed rather than when a pipe's buffer fills.
    p = subprocess.Popen(pinned(["stdbuf", "-oL", "-eL"] + argv, cores), env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         stdin=subprocess.DEVNULL, text=True, errors="replace")
    watcher = None
    if watch:
        watcher = threading.Thread(target=watch.watch, args=(t0, done, result, 10.0))
        watcher.start()
    lines = []
    seen = []  # (cpu, time, frame) at each mark line

    def read():
        for line in p.stdout:
            if marks and len(seen) < 2 and marks[len(seen)] in line:
                try:
                    frame = re.search(r"frame (\d+)", line)
                    seen.append((cpu_now(p.pid), time.monotonic(),
                                 int(frame.group(1)) if frame else None))
                except OSError:
                    pass
            lines.append(line)

    reader = threading.Thread(target=read)
    reader.start()
    deadline = t0 + timeout
    while True:
        pid, status, usage = os.wait4(p.pid, os.WNOHANG)
        if pid:
            break
        if time.monotonic() > deadline:
            p.kill()
        time.sleep(0.002)
    p.returncode = os.waitstatus_to_exitcode(status)
    done.set()
    reader.join()
    if watcher:
        watcher.join()
    if p.returncode:
        print("  (%s exited with status %d)" % (os.path.basename(argv[0]), p.returncode),
              flush=True)
    result["load"].append(load_average())
    result.update(cpu=usage.ru_utime + usage.ru_stime, rss=usage.ru_maxrss / MIB,
                  out="".join(lines))
    if len(seen) == 2 and seen[1][1] - seen[0][1] > 1.0:
        (c0, t1, f0), (c1, t2, f1) = seen
        result.update(cpu10=(c1 - c0) / (t2 - t1) * 10.0, at=t1 - t0, length=t2 - t1,
                      frames=f1 - f0 if f0 is not None and f1 is not None else None)
    elif marks:
        print("  (%s: no phase between %r and %r)" % (os.path.basename(argv[0]), *marks),
              flush=True)
    return result


# The board is dealt once its last card is active: the cat's introduction is over by then.
DEALT = "wait-until-active %s/AnimalCard[3] 60\nmark board\n" % CARDS


def idle_script(seconds):
    return DEALT + "wait %g\nmark end\nquit\n" % seconds


def drag_script(seconds):
    lines = [DEALT]
    for i in range(int(seconds)):  # one drag a second, each 0.9 s long: no pause between
        lines.append("drag %s/AnimalCard[%d] by -320 %d 0.9" % (CARDS, 1 + i % 3, (i % 5) * 40 - 80))
        lines.append("wait 0.1")
    return "\n".join(lines) + "\nmark end\nquit\n"


def play_script():
    """The farm's own script, its phase from the first dealt board to the end of the location's
    celebration (its animals and confetti, 4 s after the last level)."""
    with open(os.path.join(REPO, "tests", "scripts", "mode0_farm.txt")) as f:
        steps = f.read().splitlines()
    first = next(i for i, line in enumerate(steps)
                 if line.startswith("wait-until-active") and "AnimalCard[3]" in line)
    done = next(i for i, line in enumerate(steps)
                if "TaskQueueGameController Completed" in line)
    steps[done + 1:done + 1] = ['wait-until-log "Celebration location" 5', "wait 3.9", "mark end"]
    steps.insert(first + 1, "mark board")
    return "\n".join(steps) + "\n"


def still_script(seconds):
    # The map's figures settle within a few seconds of its first frame.
    return ("wait-until-active MapCanvas/Map 10\nwait 4\nmark board\nwait %g\nmark end\nquit\n"
            % seconds)


def presented(out):
    for line in out.splitlines():
        if "window: presented" in line:
            words = line.split()
            return int(words[words.index("presented") + 1])
    return None


def lists_built(out):
    """N from the "window: N draw lists built" line; None for a build that does not say."""
    for line in out.splitlines():
        if "draw lists built" in line:
            words = line.split()
            return int(words[words.index("draw") - 1])
    return None


def drawn_in_part(out):
    """(presented, drawn in part) from the "window: presented N of M frames, K of them drawn in
    part" line; None for a build that does not say."""
    for line in out.splitlines():
        if "window: presented" in line and "drawn in part" in line:
            words = line.split()
            return int(words[words.index("presented") + 1]), int(words[words.index("them") - 2])
    return None


def median(rows, key):
    values = [r[key] for r in rows if r.get(key) is not None]
    return statistics.median(values) if values else None


def cell(v, fmt="%9.3f"):
    return fmt % v if v is not None else "%9s" % "-"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(REPO, "build"),
                    help="build folder with the game and the engine libraries (default build/)")
    ap.add_argument("--peers", default=os.path.join(os.path.dirname(REPO), "shared", "peers"))
    ap.add_argument("--runs", type=int, default=10, help="launches for the first-frame times")
    ap.add_argument("--rounds", type=int, default=2, help="interleaved rounds of the steady runs")
    ap.add_argument("--seconds", type=float, default=10.0, help="length of the idle, dragging and "
                    "still phases and of the floor's run")
    ap.add_argument("--cores", default="1,2", help="cores every program is pinned to (taskset)")
    args = ap.parse_args()
    game_binary = os.path.join(args.build, "apps", "puzzlezoo", "puzzlezoo")
    if not os.access(game_binary, os.X_OK):
        sys.exit("measure: no game at %s (build it, or give --build)" % game_binary)

    work = tempfile.mkdtemp(prefix="pz-window-bench-")
    servers = []
    try:
        floor = build_floor(os.path.abspath(args.peers), work)
        anchor = build_anchor(os.path.abspath(args.build), work)
        xvfb, name = start_xvfb()
        servers.append(xvfb)
        # A screen as large as the largest window, for the 3840x2160 run only (polling the small
        # one for first pictures stays quick).
        xvfb_large, name_large = start_xvfb((3840, 2160))
        servers.append(xvfb_large)
        screen = ScreenWatch(name)
        base = dict(os.environ)
        base.update(DISPLAY=name, SDL_FRAMEBUFFER_ACCELERATION="0", SDL_AUDIODRIVER="dummy",
                    XDG_RUNTIME_DIR=work, LANG="C.UTF-8")
        base.pop("WAYLAND_DISPLAY", None)
        floor_env = dict(base, ANCHOR_RENDERER="software", ANCHOR_FPS="60",
                         ANCHOR_ASSETS=os.path.join(work, "assets"))
        s = args.seconds
        scripts = {}
        for key, text in (("idle", idle_script(s)), ("drag", drag_script(s)),
                          ("play", play_script()), ("still", still_script(s))):
            scripts[key] = os.path.join(work, key + ".txt")
            with open(scripts[key], "w") as f:
                f.write(text)
        phase = ("mark board", "mark end")
        cores = args.cores

        def game(*extra, seconds=None, window="1280x720", watch=None, marks=None, muted=False,
                 display=None):
            data = tempfile.mkdtemp(dir=work)
            if muted:
                with open(os.path.join(data, "prefs.json"), "w") as f:
                    f.write('{"MUTE_KEY": 1}\n')
            argv = [game_binary, "--renderer", "software", "--data-dir", data, "--window", window,
                    "--verbose"] + (["--seconds", str(seconds)] if seconds else []) + list(extra)
            env = dict(base, DISPLAY=display) if display else base
            return run(argv, env, (seconds or 0) + 240, watch, marks, cores)

        def floor_run(seconds, watch=None):
            return run([floor], dict(floor_env, ANCHOR_SECONDS=str(seconds)), seconds + 60,
                       watch, None if watch else ("FIRST_FRAME", "FRAMES"), cores)

        def anchor_run(seconds, watch=None):
            return run([anchor, os.path.join(work, "assets"), str(seconds)], base,
                       seconds + 60, watch,
                       None if watch else ("window: first frame shown", "window: presented"), cores)

        load0 = load_average()
        print("display %s (%dx%d), %d launches for the first frame, %d rounds of steady runs, "
              "%.0f s phases, pinned to cores %s, load average %.1f at the start" %
              (name, SCREEN[0], SCREEN[1], args.runs, args.rounds, s, cores, load0), flush=True)
        # A launch lives 1 s, long enough to be seen whatever its start costs.
        launches = {"floor": lambda: floor_run(1, screen), "anchor": lambda: anchor_run(1, screen),
                    "game": lambda: game(seconds=1, watch=screen)}
        for f in launches.values():
            f()  # warm the file cache
        starts = {k: [] for k in launches}
        for _ in range(args.runs):
            for k, f in launches.items():
                starts[k].append(f())

        mode0 = ("--scene", "Game_Mode_0")
        steady = {k: [] for k in ("floor", "anchor", "idle", "drag", "play", "still", "muted")}
        played = {"1920x1080": [], "3840x2160": []}
        memory = {(sc, w): [] for sc in SCENES for w in ("1280x720", "1920x1080")}
        for _ in range(max(1, args.rounds)):
            steady["floor"].append(floor_run(s))
            steady["anchor"].append(anchor_run(s))
            for key in ("idle", "drag", "play"):
                steady[key].append(game(*mode0, "--script", scripts[key], marks=phase))
                steady["floor"].append(floor_run(s))
            steady["still"].append(game("--scene", "World_Map", "--script", scripts["still"],
                                        marks=phase))
            steady["muted"].append(game("--scene", "World_Map", "--script", scripts["still"],
                                        marks=phase, muted=True))
            played["1920x1080"].append(game(*mode0, "--script", scripts["play"],
                                            window="1920x1080"))
            played["3840x2160"].append(game(*mode0, "--script", scripts["play"],
                                            window="3840x2160", display=name_large))
            for sc, w in memory:
                memory[(sc, w)].append(game("--scene", sc, seconds=min(s, 5.0), window=w))
        load1 = load_average()

        floor_cpu = median(steady["floor"], "cpu10")
        floor_rss = max(r["rss"] for r in steady["floor"])
        shown = {k: median(v, "shown") for k, v in starts.items()}
        content = {k: median(v, "content") for k, v in starts.items()}

        def ratio(a, b):
            return "%7.2f" % (a / b) if a is not None and b else "%7s" % "-"

        def met(ok):
            return "%4s" % ("yes" if ok else "NO")

        print()
        print("%-38s %9s | %9s %7s | %9s %7s %4s %9s" % ("figure (goal)", "floor", "anchor",
                                                         "ratio", "game", "ratio", "met", "load"))
        print("%-38s %9s | %9s %7s | %9s %7s %4s %9s" % (
            "window shown s", cell(shown["floor"]), cell(shown["anchor"]),
            ratio(shown["anchor"], shown["floor"]), cell(shown["game"]),
            ratio(shown["game"], shown["floor"]), "", load_range(starts["game"])))
        ok = content["game"] is not None and content["game"] <= 1.5 * content["floor"]
        print("%-38s %9s | %9s %7s | %9s %7s %s %9s" % (
            "first content s (<=1.5x)", cell(content["floor"]), cell(content["anchor"]),
            ratio(content["anchor"], content["floor"]), cell(content["game"]),
            ratio(content["game"], content["floor"]), met(ok), load_range(starts["game"])))
        anchor_cpu = median(steady["anchor"], "cpu10")
        for key, label, goal in (("idle", "CPU s/10 s idle on the board (<=0.4x)", 0.4),
                                 ("drag", "CPU s/10 s dragging (<=0.8x)", 0.8),
                                 ("play", "CPU s/10 s playing levels (<=1.2x)", 1.2),
                                 ("still", "CPU s/10 s still world map", None),
                                 ("muted", "CPU s/10 s still world map, muted", None)):
            v = median(steady[key], "cpu10")
            print("%-38s %9s | %9s %7s | %9s %7s %s %9s" % (
                label, cell(floor_cpu), cell(anchor_cpu), ratio(anchor_cpu, floor_cpu), cell(v),
                ratio(v, floor_cpu),
                met(v is not None and v <= goal * floor_cpu) if goal else "    ",
                load_range(steady[key])))
        for w, goal in (("1920x1080", 60.0), ("3840x2160", 120.0)):
            worst = max(r["rss"] for r in played[w])
            print("%-38s %9s | %9s %7s | %9.1f %7s %s %9s" % (
                "peak RSS MiB playing %s (<=%.0f)" % (w, goal), "-", "-", "", worst, "",
                met(worst <= goal), load_range(played[w])))
        worst = max(r["rss"] for r in steady["play"])
        print("%-38s %9.1f | %9.1f %7s | %9.1f %7.2f %4s %9s" % (
            "peak RSS MiB playing 1280x720", floor_rss,
            max(r["rss"] for r in steady["anchor"]), "", worst, worst / floor_rss, "",
            load_range(steady["play"])))
        frames_floor = None
        for line in steady["floor"][0]["out"].splitlines():
            if line.startswith("FRAMES"):
                frames_floor = int(line.split()[1]) / float(line.split()[3])
        counts = [presented(r["out"]) for r in steady["still"]]
        runs_s = [r["length"] + r["at"] for r in steady["still"] if r.get("length")]
        still = (statistics.median(counts) / statistics.median(runs_s)
                 if None not in counts and runs_s else None)
        print("%-38s %9s | %9s %7s | %9s %7s %s %9s" % (
            "presents/s on a still screen (0)", cell(frames_floor, "%9.1f"), "-", "",
            cell(still, "%9.2f"), "", met(still is not None and still < 0.5),
            load_range(steady["still"])))
        built = [lists_built(r["out"]) for r in steady["still"]]
        built_s = (statistics.median(built) / statistics.median(runs_s)
                   if None not in built and runs_s else None)
        print("%-38s %9s | %9s %7s | %9s %7s %s %9s" % (
            "draw lists/s on a still screen (0)", cell(frames_floor, "%9.1f"), "-", "",
            cell(built_s, "%9.2f"), "", met(built_s is not None and built_s < 0.5),
            load_range(steady["still"])))
        print()
        print("load average %.1f at the start, %.1f at the end; CPU from /proc (user + system, all "
              "threads), peak RSS from wait4" % (load0, load1))
        print("phases (median start after launch, length, frames; CPU s/10 s per run):")
        for key in ("floor", "anchor", "idle", "drag", "play", "still", "muted"):
            rows = [r for r in steady[key] if r.get("length")]
            if not rows:
                print("  %-7s no phase" % key)
                continue
            frames = [r["frames"] for r in rows if r.get("frames") is not None]
            print("  %-7s from %6.2f s for %6.2f s%s; %s" % (
                key, median(rows, "at"), median(rows, "length"),
                ", %d frames" % statistics.median(frames) if frames else "",
                " ".join("%.3f" % r["cpu10"] for r in rows)))
        for key, label in (("idle", "idle"), ("drag", "dragging"), ("play", "playing levels")):
            parts = [drawn_in_part(r["out"]) for r in steady[key]]
            if None not in parts:
                print("frames drawn in part, %s: %s" % (label, ", ".join(
                    "%d of %d presented" % (k, n) for n, k in parts)))
        print("peak RSS MiB in the first %.0f s of each scene, 1280x720 / 1920x1080: " % min(s, 5.0)
              + "; ".join("%s %s" % (sc, " / ".join("%.1f" % max(r["rss"] for r in memory[(sc, w)])
                                                     for w in ("1280x720", "1920x1080")))
                          for sc in SCENES))
        for k in launches:
            print("first content per launch, %s: %s" % (k, " ".join(
                "%.3f" % r["content"] for r in starts[k] if r["content"] is not None)))
    finally:
        for server in servers:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
