#!/usr/bin/env python3
"""Puzzle Zoo's window beside the bare SDL2 floor, side by side in one interleaved run under Xvfb.

All run on the same path: SDL's software renderer, with SDL_FRAMEBUFFER_ACCELERATION=0 so the
window is shown through shared memory rather than OpenGL (which under Xvfb is a software
rasteriser that adds about 90 MiB to any process). Figures come from outside the process only:

  window shown   launch until a window of the program is mapped on the X screen
  first content  launch until the screen shows anything but the black root: the screen is polled
                 from this script over its own X connection (rows across the whole screen, a
                 poll every millisecond or two), so a black or empty first frame does not count
  peak RSS       wait4's peak resident memory of a steady run, 1280x720 and 1920x1080
  CPU            user + system CPU seconds per 10 s at 60 frames per second, counted from a line
                 the program prints once it is going (/proc at that line, wait4 at the end):
                 the floor's first frame; for the game the mode 0 board being dealt, and then
                 idle      nobody touching it
                 dragging  cards dragged without a pause
                 playing   the levels of the farm played through by the automation script
                 (the floor always runs its own screen: a bob and a drag every 3 s)
  still screen   presents per second on a screen where nothing moves: the game on the world map
                 (its "window: presented N of M frames, ..." line); the floor presents every frame

Three programs: the floor (peers/sdl2_floor/floor.c, a 1280x720 window); "anchor", the floor's
own screen built with this engine and shown through its window backend (anchor_scene.cpp, built
here against the build's engine libraries), which compares like with like; and the game.
Launches are interleaved (floor, anchor, game, floor, ...), so drift on the machine hits all alike.

Goals: first content <= 1.5 x the floor's; peak RSS <= 60 MiB at 1080p in every scene; CPU
<= 1.2 x the floor's while playing; nothing presented on a still screen.

Usage: bench/window/measure.py [--build DIR] [--peers DIR] [--runs N] [--seconds S]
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

try:
    from Xlib import X, display as xdisplay
except ImportError:  # Debian's python3-xlib, when another python runs this script
    sys.path.append("/usr/lib/python3/dist-packages")
    from Xlib import X, display as xdisplay

HERE = os.path.dirname(os.path.abspath(__file__))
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
                                     "vorbisfile"], text=True).split()
    binary = os.path.join(work, "anchor_scene")
    subprocess.check_call(["c++", "-std=c++20", "-O2", "-I", REPO, "-o", binary,
                           os.path.join(HERE, "anchor_scene.cpp"), "-Wl,--start-group"] + libs +
                          ["-Wl,--end-group"] + flags + ["-lpthread"])
    return binary


def start_xvfb():
    read_fd, write_fd = os.pipe()
    # -br: a black root, so anything a program shows is told from it.
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                             "%dx%dx24" % SCREEN, "-br", "-nolisten", "tcp"], pass_fds=(write_fd,),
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


def cpu_now(pid):
    """User + system CPU seconds of a running process, from /proc."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run(argv, env, timeout, watch=None, marker=None):
    """Runs one process to its end. Returns wait4's CPU seconds and peak MiB, its output, with a
    ScreenWatch the seconds from launch to its window shown and to its first content, and with a
    marker the CPU seconds per 10 s from the marker line to the end ("cpu10")."""
    result = {"shown": None, "content": None}
    done = threading.Event()
    t0 = time.monotonic()
    # Line-buffered output (stdbuf execs the program in the same process), so a marker line
    # arrives when it is printed rather than when a pipe's buffer fills.
    p = subprocess.Popen(["stdbuf", "-oL", "-eL"] + argv, env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, text=True,
                         errors="replace")
    watcher = None
    if watch:
        watcher = threading.Thread(target=watch.watch, args=(t0, done, result, 10.0))
        watcher.start()
    lines = []
    mark = {}

    def read():
        for line in p.stdout:
            if marker and not mark and marker in line:
                try:
                    mark.update(cpu=cpu_now(p.pid), at=time.monotonic())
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
    end = time.monotonic()
    p.returncode = os.waitstatus_to_exitcode(status)
    done.set()
    reader.join()
    if watcher:
        watcher.join()
    if p.returncode:
        print("  (%s exited with status %d)" % (os.path.basename(argv[0]), p.returncode),
              flush=True)
    cpu = usage.ru_utime + usage.ru_stime
    result.update(cpu=cpu, rss=usage.ru_maxrss / MIB, out="".join(lines))
    if mark and end - mark["at"] > 1.0:
        result["cpu10"] = (cpu - mark["cpu"]) / (end - mark["at"]) * 10.0
    return result


def drag_script(seconds):
    lines = ["wait-until-active %s/AnimalCard[3] 30" % CARDS]
    for i in range(int(seconds) + 1):  # one drag a second, each 0.9 s long: no pause between
        lines.append("drag %s/AnimalCard[%d] by -320 %d 0.9" % (CARDS, 1 + i % 3, (i % 5) * 40 - 80))
        lines.append("wait 0.1")
    return "\n".join(lines) + "\n"


def presented(out):
    for line in out.splitlines():
        if "window: presented" in line:
            words = line.split()
            return int(words[words.index("presented") + 1])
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
    ap.add_argument("--seconds", type=float, default=10.0, help="length of each steady run")
    args = ap.parse_args()
    game_binary = os.path.join(args.build, "apps", "puzzlezoo", "puzzlezoo")
    if not os.access(game_binary, os.X_OK):
        sys.exit("measure: no game at %s (build it, or give --build)" % game_binary)

    work = tempfile.mkdtemp(prefix="pz-window-bench-")
    xvfb = None
    try:
        floor = build_floor(os.path.abspath(args.peers), work)
        anchor = build_anchor(os.path.abspath(args.build), work)
        xvfb, name = start_xvfb()
        screen = ScreenWatch(name)
        base = dict(os.environ)
        base.update(DISPLAY=name, SDL_FRAMEBUFFER_ACCELERATION="0", SDL_AUDIODRIVER="dummy",
                    XDG_RUNTIME_DIR=work, LANG="C.UTF-8")
        base.pop("WAYLAND_DISPLAY", None)
        floor_env = dict(base, ANCHOR_RENDERER="software", ANCHOR_FPS="60",
                         ANCHOR_ASSETS=os.path.join(work, "assets"))
        drags = os.path.join(work, "drags.txt")
        with open(drags, "w") as f:
            f.write(drag_script(args.seconds + 15))
        farm = os.path.join(REPO, "tests", "scripts", "mode0_farm.txt")
        s = args.seconds

        # The info lines this reads are printed with --verbose (older builds print them always).
        usage = subprocess.run([game_binary, "--help"], capture_output=True, text=True).stdout
        verbose = ["--verbose"] if "--verbose" in usage else []

        def game(seconds, *extra, window="1280x720", watch=None, marker=None):
            data = tempfile.mkdtemp(dir=work)
            argv = [game_binary, "--renderer", "software", "--data-dir", data, "--window", window,
                    "--seconds", str(seconds)] + verbose + list(extra)
            return run(argv, base, seconds + 60, watch, marker)

        def floor_run(seconds, watch=None):
            return run([floor], dict(floor_env, ANCHOR_SECONDS=str(seconds)), seconds + 60,
                       watch, "FIRST_FRAME")

        def anchor_run(seconds, watch=None):
            return run([anchor, os.path.join(work, "assets"), str(seconds)], base,
                       seconds + 60, watch, "window: first frame shown")

        # The board is up (the cat's introduction over, the cards dealt) at about 12 s: the game's
        # CPU is counted from that line for `s` seconds.
        board = "DragAnimalTask Logic"
        lead = 15.0

        print("display %s (%dx%d), %d launches for the first frame, %.0f s steady runs" %
              (name, SCREEN[0], SCREEN[1], args.runs, s), flush=True)
        # A launch lives 1 s, long enough to be seen whatever its start costs.
        launches = {"floor": lambda: floor_run(1, screen), "anchor": lambda: anchor_run(1, screen),
                    "game": lambda: game(1, watch=screen)}
        for f in launches.values():
            f()  # warm the file cache
        starts = {k: [] for k in launches}
        for _ in range(args.runs):
            for k, f in launches.items():
                starts[k].append(f())

        steady = {"floor": [], "anchor": [], "idle": [], "drag": [], "play": [], "still": []}
        memory = {(sc, w): [] for sc in SCENES for w in ("1280x720", "1920x1080")}
        for _ in range(max(1, args.runs // 5)):
            steady["floor"].append(floor_run(s))
            steady["anchor"].append(anchor_run(s))
            steady["idle"].append(game(lead + s, "--scene", "Game_Mode_0", marker=board))
            steady["drag"].append(game(lead + s, "--scene", "Game_Mode_0", "--script", drags,
                                       marker=board))
            steady["play"].append(game(lead + s, "--scene", "Game_Mode_0", "--script", farm,
                                       marker=board))
            steady["still"].append(game(s, "--scene", "World_Map"))
            for sc, w in memory:
                memory[(sc, w)].append(game(min(s, 5.0), "--scene", sc, window=w))

        floor_cpu = median(steady["floor"], "cpu10")
        floor_rss = max(r["rss"] for r in steady["floor"])
        shown = {k: median(v, "shown") for k, v in starts.items()}
        content = {k: median(v, "content") for k, v in starts.items()}

        def ratio(a, b):
            return "%7.2f" % (a / b) if a is not None and b else "%7s" % "-"

        def met(ok):
            return "%4s" % ("yes" if ok else "NO")

        print()
        print("%-34s %9s | %9s %7s | %9s %7s %4s" % ("figure (goal)", "floor", "anchor", "ratio",
                                                    "game", "ratio", "met"))
        print("%-34s %9s | %9s %7s | %9s %7s %4s" % (
            "window shown s", cell(shown["floor"]), cell(shown["anchor"]),
            ratio(shown["anchor"], shown["floor"]), cell(shown["game"]),
            ratio(shown["game"], shown["floor"]), ""))
        ok = content["game"] is not None and content["game"] <= 1.5 * content["floor"]
        print("%-34s %9s | %9s %7s | %9s %7s %s" % (
            "first content s (<=1.5x)", cell(content["floor"]), cell(content["anchor"]),
            ratio(content["anchor"], content["floor"]), cell(content["game"]),
            ratio(content["game"], content["floor"]), met(ok)))
        anchor_rss = max(r["rss"] for r in steady["anchor"])
        for w in ("1280x720", "1920x1080"):
            worst = max(max(r["rss"] for r in memory[(sc, w)]) for sc in SCENES)
            print("%-34s %9s | %9s %7s | %9.1f %7s %s" % (
                "peak RSS MiB %s, worst scene%s" % (w, " (<=60)" if w == "1920x1080" else ""),
                cell(floor_rss, "%9.1f") if w == "1280x720" else "%9s" % "-",
                cell(anchor_rss, "%9.1f") if w == "1280x720" else "%9s" % "-", "",
                worst, ratio(worst, floor_rss) if w == "1280x720" else "%7s" % "",
                met(worst <= 60.0) if w == "1920x1080" else ""))
        anchor_cpu = median(steady["anchor"], "cpu10")
        for key, label, goal in (("idle", "CPU s/10 s idle on the board", None),
                                 ("drag", "CPU s/10 s dragging", None),
                                 ("play", "CPU s/10 s playing levels (<=1.2x)", 1.2)):
            v = median(steady[key], "cpu10")
            print("%-34s %9s | %9s %7s | %9s %7s %s" % (
                label, cell(floor_cpu), cell(anchor_cpu), ratio(anchor_cpu, floor_cpu), cell(v),
                ratio(v, floor_cpu),
                met(v is not None and v <= goal * floor_cpu) if goal else ""))
        frames_floor = None
        for line in steady["floor"][0]["out"].splitlines():
            if line.startswith("FRAMES"):
                frames_floor = int(line.split()[1])
        counts = [presented(r["out"]) for r in steady["still"]]
        still = statistics.median(counts) / s if None not in counts else None
        print("%-34s %9s | %9s %7s | %9s %7s %s" % (
            "presents/s on a still screen (0)",
            cell(frames_floor / s if frames_floor else None, "%9.1f"), "-", "",
            cell(still, "%9.2f"), "", met(still is not None and still < 0.5)))
        print()
        for key, label in (("idle", "idle"), ("drag", "dragging"), ("play", "playing levels")):
            parts = [drawn_in_part(r["out"]) for r in steady[key]]
            if None not in parts:
                print("frames drawn in part, %s: %s" % (label, ", ".join(
                    "%d of %d presented" % (k, n) for n, k in parts)))
        print("peak RSS MiB per scene: " + "; ".join(
            "%s %s" % (sc, " / ".join("%.1f" % max(r["rss"] for r in memory[(sc, w)])
                                      for w in ("1280x720", "1920x1080"))) for sc in SCENES))
        for k in launches:
            print("first content per launch, %s: %s" % (k, " ".join(
                "%.3f" % r["content"] for r in starts[k] if r["content"] is not None)))
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
