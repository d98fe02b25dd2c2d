#!/usr/bin/env python3
"""Runs the command examples of the user documentation, so a doc that drifts from the program
fails the test run.

    scripts/check-doc-examples.py SOURCE_DIR GAME

An example is a fenced block marked ```sh in one of DOCS. Each of its lines (blank lines and
lines that are only a comment aside) is one command, run by bash from the source folder with
GAME on the PATH as `puzzlezoo`, HOME and TMPDIR in a fresh folder of its own (so `mktemp -d`
and the default data folder land there), and must exit with status 0, or with N when the line
ends in the comment `# exit status N`.

A block that cannot run on a developer's machine or in CI (it installs into the system, opens a
window, needs the network, takes minutes, or is the test run itself) is marked on the line just
before its fence, with the reason:

    <!-- example not run: installing as root changes the machine -->

The runner also checks what it does not run: every `make GOAL` in these files (in code, in a
block or inline) names a goal of the Makefile, and docs/cli.md's option table lists exactly the
options of `puzzlezoo --help`.

Every failure names the file, the line and the example, so whoever changed that doc or that
behaviour sees what to fix.
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile

DOCS = ["README.md", "docs/cli.md", "docs/automation.md", "docs/packaging.md", "docs/web.md"]
NOT_RUN = re.compile(r"^<!-- example not run: (.+?) -->$")
STATUS = re.compile(r"#\s*exit status (\d+)\s*$")
TIMEOUT = 120  # seconds for one command


def examples(path):
    """Yields (line number, command, expected status, reason not run or None) per command."""
    lines = path.read_text().splitlines()
    i = 0
    while i < len(lines):
        fence = lines[i].strip()
        if not fence.startswith("```"):
            i += 1
            continue
        language = fence[3:].strip()
        marker = NOT_RUN.match(lines[i - 1].strip()) if i > 0 else None
        j = i + 1
        while j < len(lines) and lines[j].strip() != "```":
            if language == "sh":
                command = lines[j].strip()
                if command and not command.startswith("#"):
                    status = STATUS.search(command)
                    yield (j + 1, command, int(status.group(1)) if status else 0,
                           marker.group(1) if marker else None)
            j += 1
        i = j + 1


def make_goals(source):
    text = (source / "Makefile").read_text()
    return set(re.findall(r"^([A-Za-z][A-Za-z0-9_-]*):", text, re.M))


def help_options(game):
    out = subprocess.run([game, "--help"], capture_output=True, text=True, check=True).stdout
    return set(re.findall(r"^  (--[a-z-]+)", out, re.M))


def cli_table_options(source):
    text = (source / "docs/cli.md").read_text()
    return set(re.findall(r"^\| `(--[a-z-]+)", text, re.M))


def main():
    source = pathlib.Path(sys.argv[1]).resolve()
    game = pathlib.Path(sys.argv[2]).resolve()
    failures = []
    ran = 0
    goals = make_goals(source)
    with tempfile.TemporaryDirectory(prefix="puzzlezoo-doc-examples-") as scratch:
        bin_dir = pathlib.Path(scratch) / "bin"
        bin_dir.mkdir()
        (bin_dir / "puzzlezoo").symlink_to(game)
        for doc in DOCS:
            path = source / doc
            text = path.read_text()
            for number, line in enumerate(text.splitlines(), 1):
                for goal in re.findall(r"`make ([a-z][a-z-]*)", line) + (
                        re.findall(r"^make ([a-z][a-z-]*)", line.strip())):
                    if goal not in goals:
                        failures.append(f"{doc}:{number}: `make {goal}` names no goal of the "
                                        "Makefile")
            for number, command, expected, reason in examples(path):
                where = f"{doc}:{number}: `{command}`"
                if reason is not None:
                    print(f"not run: {where}: {reason}")
                    continue
                home = pathlib.Path(tempfile.mkdtemp(dir=scratch))
                env = dict(os.environ, PATH=f"{bin_dir}:{os.environ.get('PATH', '')}",
                           HOME=str(home), TMPDIR=str(home))
                env.pop("DISPLAY", None)
                env.pop("WAYLAND_DISPLAY", None)
                try:
                    r = subprocess.run(["bash", "-c", command], cwd=source, env=env,
                                       capture_output=True, text=True, timeout=TIMEOUT)
                except subprocess.TimeoutExpired:
                    failures.append(f"{where} did not end within {TIMEOUT} s")
                    continue
                ran += 1
                if r.returncode != expected:
                    output = (r.stdout + r.stderr).strip()[-2000:]
                    failures.append(f"{where} exited with status {r.returncode}, the doc expects "
                                    f"{expected}; its output:\n{output}")
                else:
                    print(f"ran: {where}: status {r.returncode}")

    documented, offered = cli_table_options(source), help_options(str(game))
    for option in sorted(offered - documented):
        failures.append(f"docs/cli.md: `puzzlezoo --help` offers {option}, the option table "
                        "does not list it")
    for option in sorted(documented - offered):
        failures.append(f"docs/cli.md: the option table lists {option}, `puzzlezoo --help` "
                        "does not offer it")

    for failure in failures:
        print(f"FAILED: {failure}")
    print(f"{ran} examples ran, {len(failures)} failures")
    return 1 if failures or ran == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
