#!/usr/bin/env bash
# Builds the fuzz targets (clang; libFuzzer with the address and undefined-behaviour sanitizers) and
# runs them side by side for SECONDS each (default 30). Fails when one of them finds a crash, a leak,
# a hang or a broken rule: the input is then in build/fuzz/findings/<target>/. Once it is fixed, keep
# that input in fuzz/corpus/<target>/ as a regression case. PRESET (default fuzz) is the build that
# holds the targets; the test script passes sanitize, whose build has them beside the tests.
#   scripts/fuzz.sh [SECONDS] [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
preset="${2:-fuzz}"
root="$PWD"
out="$root/build/fuzz"
bin="$root/build/$preset/fuzz"
targets=(scene prefs input_script policy_text ads_settings replay font server_request play)

cmake --preset "$preset" -G Ninja >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

# The scene target also starts from every scene and template file of the repository.
mapfile -t scene_seeds < <(find "$root/assets/scenes" "$root/assets/templates" "$root/tests" -type d \
  \( -path "$root/assets/scenes" -o -path "$root/assets/templates" -o -path '*/fixtures/scenes' \
  -o -path '*/fixtures/templates' \) | sort)

# The targets' files (the store, the settings file) go to a folder of this run, on a memory disk when
# there is one: the store syncs every commit.
base=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; fi
TMPDIR="$(mktemp -d "$base/velkaro-fuzz.XXXXXX")"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

mkdir -p "$out/logs"
pids=()
for target in "${targets[@]}"; do
  # New inputs gather in build/fuzz/corpus, so each run goes on from where the last one stopped.
  corpus=("$out/corpus/$target" "$root/fuzz/corpus/$target")
  if [ "$target" = scene ]; then corpus+=("${scene_seeds[@]}"); fi
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$out/findings/$target/")
  if [ -f "fuzz/$target.dict" ]; then options+=(-dict="$root/fuzz/$target.dict"); fi
  # Scenes nested to the parser's depth limit, with children and templates, run to a few hundred KB.
  if [ "$target" = scene ]; then options+=(-max_len=262144); fi
  mkdir -p "$out/corpus/$target" "$out/findings/$target"
  # Each runs in a folder of its own: files an input names (an input script's dumps) land there.
  mkdir -p "$TMPDIR/$target"
  (cd "$TMPDIR/$target" && exec "$bin/fuzz_$target" "${options[@]}" "${corpus[@]}") >"$out/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$target.log")
    echo "fuzz_$target: ${runs:-?} inputs, nothing found"
  else
    failed+=("$target")
  fi
done

for target in "${failed[@]}"; do
  echo "== fuzz_$target found something (log: build/fuzz/logs/$target.log)"
  grep -E "broken rule|ERROR|runtime error|SUMMARY|Test unit written" "$out/logs/$target.log" | head -n 8
done
[ ${#failed[@]} -eq 0 ]
