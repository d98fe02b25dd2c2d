#!/usr/bin/env python3
"""Prints why each test of the last ctest run in BUILD was skipped, one line per test.

ctest counts a skipped test but shows its output only on failure, so the reason a test gives
(GoogleTest's GTEST_SKIP() message, or the last line of the output of another test whose
SKIP_REGULAR_EXPRESSION matched) would
stay hidden in Testing/Temporary/LastTest.log; `make test` prints it after the summary.
Usage: scripts/skipped-tests.py BUILD
"""
import pathlib
import re
import sys


def main() -> int:
    log = pathlib.Path(sys.argv[1]) / "Testing" / "Temporary" / "LastTest.log"
    if not log.is_file():
        return 0
    text = log.read_text(errors="replace")
    # One block per test: "N/M Test: NAME" ... "Output:" ... "<end of output>" ... reason.
    blocks = re.split(r"\n(?=\d+/\d+ Testing: )", text)
    for block in blocks:
        name = re.search(r"^\d+/\d+ Test: (.+)$", block, re.M)
        if not name or "\nTest Pass Reason:\nSkip regular expression found" not in block:
            continue
        output = block.split("<end of output>")[0].split("Output:\n", 1)[-1]
        # GoogleTest: "file:line: Skipped" then the message, up to "[  SKIPPED ]".
        reason = re.search(r": Skipped\n(.*?)\n\[  SKIPPED \]", output, re.S)
        if reason:
            why = " ".join(reason.group(1).split())
        else:
            lines = [l for l in output.splitlines() if l.strip() and not l.startswith("---")]
            why = lines[-1].strip() if lines else "(it gave no reason)"
        print(f"skipped: {name.group(1)}: {why}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
