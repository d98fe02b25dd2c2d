#!/usr/bin/env bash
# Runs every fuzz target for a set time, one after the other, from a seed corpus made of the
# shipped content (and the few seeds kept in fuzz/seeds/). New inputs that reach new code are
# kept in BUILD/corpus/<target>, crashes, hangs and blow-ups in BUILD/crashes/<target>.
#   fuzz/run.sh BUILD SECONDS [TARGET...]
# Exits 1 when any target found a fault. Every fault found belongs in the tests as a
# regression case.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(content skeleton settings script options picture picture_stb sound)

# Seeds at and just past the limits the game reads with (a settings file at 256 KB, a location of
# thousands of entries, pictures near 4096 a side, image data that inflates far past its rows),
# made anew by fuzz/near_limits.py rather than kept in the repository.
limits=$build/near-limits
python3 fuzz/near_limits.py "$limits"

# The longest input each target is given: room for its largest seed (the others take their
# corpus's largest input, libFuzzer's default).
max_len() {
  case $1 in
    settings|picture|picture_stb) echo -max_len=270000 ;;
    skeleton) echo -max_len=131072 ;;
    content) echo -max_len=65536 ;;
  esac
}

# Seeds: the files of the content each target reads (small ones: a seed is mutated many times).
# The first N are taken with sed, which reads to the end: head would leave sort writing into a
# closed pipe, and under pipefail that fails the run once the list is long.
seed() {
  local target=$1 dir=$build/corpus/$1
  mkdir -p "$dir"
  if [ -d "$limits/$target" ]; then
    for f in "$limits/$target"/*; do cp -n "$f" "$dir/limit-$(basename "$f")"; done
  fi
  case $target in
    content) find assets/Animals assets/WorldMap tests/data/Animals tests/data/WorldMap \
               -maxdepth 1 -name '*.json' ;;
    skeleton) find assets tests/data -name 'skeleton*.json' -o -path '*/skeleton/*.json' ;;
    settings) find fuzz/seeds/settings -type f ;;
    script) find tests/scripts -name '*.txt' ;;
    options) find fuzz/seeds/options -type f ;;
    picture|picture_stb) find assets tests/data -name '*.png' -size -32k | sort | sed -n '1,60p' ;;
    sound) find assets tests/data \( -name '*.ogg' -o -name '*.wav' \) -size -96k | sort | sed -n '1,40p' ;;
  esac | while read -r f; do
    cp -n "$f" "$dir/seed-$(echo "$f" | tr '/' '_')"
  done
}

export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
# The settings target saves (and flushes to disk) on every input: a memory-backed folder keeps it
# quick.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

status=0
for t in "${targets[@]}"; do
  seed "$t"
  mkdir -p "$build/crashes/$t"
  log=$build/fuzz-$t.log
  # One input may take at most 3 s (the largest settings file takes 1.3 s in this sanitized build)
  # and no allocation may pass 256 MB (a picture of 4096 x 4096 takes 64 MB decoded): a small
  # file that freezes the game or asks for a large allocation is a fault.
  # The sound libraries are built without frame pointers: only the slow unwinder sees through
  # them to the call the suppression names.
  asan=""
  [ "$t" = sound ] && asan="fast_unwind_on_malloc=0"
  if ASAN_OPTIONS="$asan" "$build/fuzz_$t" "$build/corpus/$t" -max_total_time="$seconds" -timeout=3 \
      $(max_len "$t") -rss_limit_mb=1536 -malloc_limit_mb=256 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$t/" > "$log" 2>&1; then
    result=clean
  else
    result="FAULT (see $log and $build/crashes/$t/)"
    status=1
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  echo "fuzz $t: ${seconds}s, $execs executions, corpus $(ls "$build/corpus/$t" | wc -l) inputs: $result"
done
exit $status
