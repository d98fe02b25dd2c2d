#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the project's sources; any finding fails.
#   scripts/tidy.sh               every source file
#   scripts/tidy.sh --since REV   only what changed since REV: changed .cpp files and the .cpp
#                                 beside each changed header (a bounded run for CI)
# It configures its own build folder (build-lint) for the compile commands; nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-lint
root="$(pwd)"
patterns=("^$root/(apps|bench|engine|fuzz|game|tests)/")
if [ "${1:-}" = "--since" ]; then
  patterns=()
  while read -r f; do
    f="${f%.h}"; f="${f%.cpp}.cpp"
    [ -f "$f" ] && patterns+=("^$root/$f\$")
  done < <(git diff --name-only --diff-filter=AMR "${2:?--since needs a revision}" -- \
             'apps/*' 'bench/*' 'engine/*' 'fuzz/*' 'game/*' 'tests/*' | grep -E '\.(h|cpp)$' |
             sort -u)
  if [ ${#patterns[@]} -eq 0 ]; then
    echo "clang-tidy: no source changed since $2"
    exit 0
  fi
fi
cmake --preset release -B "$dir" -DPUZZLEZOO_TESTS=ON -DPUZZLEZOO_BENCHMARKS=ON \
  -DPUZZLEZOO_UNITY_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > /dev/null
run-clang-tidy -p "$dir" -j "$(nproc)" -quiet -extra-arg=-Wno-unknown-warning-option "${patterns[@]}" > "$dir/tidy.log" 2>&1 || true
if grep -qE "(warning|error): " "$dir/tidy.log"; then
  grep -E -A3 "(warning|error): " "$dir/tidy.log" >&2
  echo "clang-tidy found problems (full output in $dir/tidy.log)." >&2
  exit 1
fi
echo "clang-tidy: clean ($(grep -c '^clang-tidy' "$dir/tidy.log" || true) files)"
