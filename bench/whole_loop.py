#!/usr/bin/env python3
"""Plays the whole game loop headless on the shipped content, every location of every playable
mode: main menu -> mode -> map -> each location's first animal -> every level -> the walk to the
next location -> ... -> the main menu after the last one. Prints per mode the game time, the wall
time and the CPU time (user + system, all threads), how many times faster than real time by each
(goal: at least 3,000 times by wall time on a quiet machine), the peak memory (goal: under 60 MiB)
and the machine's load average at the start and end of the mode's runs.

  bench/whole_loop.py [path/to/puzzlezoo] [--runs N] [--cores LIST]

--cores pins the game to those cores (taskset's list, e.g. 2,3).

A mode is played through the level steps of its entry in LEVEL_STEPS; a mode without an entry is
listed as not played."""
import json
import os
import re
import statistics
import sys
import tempfile

from process_stats import load_range, run as run_measured

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
CARDS = "Canvas/PlayArea/BoardBackgrounds/DragBoard/Cards/AnimalCard"
TARGET = "Canvas/PlayArea/BoardBackgrounds/DropBoard/Targets/AnimalTarget[0]"
PREVIEW = "PanelCanvas/Panel/Box/Scroll/Content/AnimalPreviewGroup[0]/AnimalPreview[0]"


PIECES = "Canvas/PlayArea/BoardBackgrounds/Pieces/AnimalPart"
PLACES = "Canvas/PlayArea/BoardBackgrounds/DropBoard/Animal/Places/AnimalPartPlace"


def mode0_level(animal):
    return [f"wait-until-active {CARDS}[1] 60", "wait 1.6", f"drag {CARDS}[0] to {TARGET}",
            "wait 7", "tap Canvas/PlayArea/NextButton",
            'wait-until-log "DragAnimalTask OnCompleted" 5']


def part_level(task):
    """Every part of the animal onto its place, in part order, then the next button."""
    def level(animal):
        parts = len(json.load(open(os.path.join(ASSETS, "Animals", animal + ".json")))["parts"])
        steps = [f"wait-until-active {PIECES}[0] 60"]
        for k in range(parts):
            steps += [f"wait-until-active {PIECES}[{k}] 5", f"drag {PIECES}[{k}] to {PLACES}[{k}]"]
        return steps + ["wait 1", "tap Canvas/PlayArea/NextButton",
                        f'wait-until-log "{task} OnCompleted" 5']
    return level


# Steps that play one level of a mode (given the animal's id), by its button in the main menu.
LEVEL_STEPS = {"Mode0Button": mode0_level, "Mode1Button": part_level("DragAnimalPartTask"),
               "Mode2Button": part_level("DragAnimalPartColorTask")}
MODES = [("Game_Mode_0", "Mode0Button"), ("Game_Mode_1", "Mode1Button"),
         ("Game_Mode_2", "Mode2Button")]


def locations():
    """The chain of locations from the first one, with their animals' ids."""
    layout = json.load(open(os.path.join(ASSETS, "WorldMap", "Landmarks", "layout.json")))
    chain, seen = [], set()
    at = layout["locations"][0]["mapId"]
    while at and at not in seen:
        path = os.path.join(ASSETS, "WorldMap", at + ".json")
        if not os.path.exists(path):
            break
        seen.add(at)
        location = json.load(open(path))
        chain.append((at, location["animals"]))
        at = location.get("nextLevelMapId") or ""
    return chain


def script(button, level):
    steps = [f"wait-until-active Canvas/Area/{button} 5", "wait 0.5", f"tap Canvas/Area/{button}",
             "wait-until-active MapCanvas/Map/Locations/Map_Home 5",
             "tap MapCanvas/Map/Locations/Map_Home"]
    for i, (map_id, animals) in enumerate(locations()):
        if i > 0:
            steps += ["wait-until-active PanelCanvas/Panel 10",
                      f"expect-pref SelectedLocationKey {map_id}"]
        steps += ["wait 0.3", f"tap {PREVIEW}", "wait 2.1"]
        for animal in animals:
            steps += level(animal)
        steps += ['wait-until-log "TaskQueueGameController Completed" 5', "wait 2.1"]
    # The mode's celebration after its last location, then the curtain, then the main menu.
    steps += ["wait-until-active Canvas/Area/Mode0Button 15", "expect-scene Main_Menu", "quit"]
    return "\n".join(steps) + "\n"


def run(binary, text, cores):
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "loop.txt")
        with open(path, "w") as f:
            f.write(text)
        r = run_measured([binary, "--headless", "--verbose", "--data-dir",
                          os.path.join(work, "data"), "--script", path], cores)
    if r["status"] != 0:
        sys.exit("the loop script failed:\n" + r["out"][-3000:])
    r["frames"] = int(re.search(r"ran (\d+) frames", r["out"]).group(1))
    return r


def main():
    argv = sys.argv[1:]
    runs, cores = 3, None
    for flag in ("--runs", "--cores"):
        if flag in argv:
            i = argv.index(flag)
            if flag == "--runs":
                runs = int(argv[i + 1])
            else:
                cores = argv[i + 1]
            del argv[i:i + 2]
    binary = argv[0] if argv else os.path.join(ROOT, "build", "apps", "puzzlezoo", "puzzlezoo")
    chain = locations()
    print(f"{len(chain)} locations, {sum(len(a) for _, a in chain)} animals, {runs} runs per mode" +
          (f", pinned to cores {cores}" if cores else ""))
    print("%-12s %8s %8s %8s %11s %10s %9s %10s" % ("mode", "game s", "wall s", "CPU s",
                                                    "x real wall", "x real CPU", "peak MiB",
                                                    "load"))
    for scene, button in MODES:
        if button not in LEVEL_STEPS:
            print("%-12s not played (no level steps for this mode yet)" % scene)
            continue
        rows = [run(binary, script(button, LEVEL_STEPS[button]), cores) for _ in range(runs)]
        wall = statistics.median(r["wall"] for r in rows)
        cpu = statistics.median(r["cpu"] for r in rows)
        game = rows[0]["frames"] / 60.0
        print("%-12s %8.1f %8.3f %8.3f %11.0f %10.0f %9.1f %10s" % (
            scene, game, wall, cpu, game / wall, game / cpu, max(r["rss"] for r in rows),
            load_range(rows)))
    print("wall and CPU: medians; load: the 1-minute load average at the start and end of the runs")
    print("goals: at least 3,000 times faster than real time by wall time on a quiet machine, "
          "peak memory under 60 MiB")


if __name__ == "__main__":
    main()
