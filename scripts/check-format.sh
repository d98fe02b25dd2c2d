#!/usr/bin/env bash
# Checks that every C++ file of the project follows .clang-format; `--fix` rewrites the ones that
# do not. Used by make lint, make format and the test run.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' |
                       while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
  mapfile -t files < <(find apps bench engine fuzz game tests tools web \
                         \( -name '*.h' -o -name '*.cpp' \) 2> /dev/null)
fi
if ! clang-format "${mode[@]}" "${files[@]}"; then
  echo "Some files do not follow .clang-format: run 'make format' (scripts/check-format.sh --fix)." >&2
  exit 1
fi
