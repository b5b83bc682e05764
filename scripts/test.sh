#!/usr/bin/env bash
# Builds and runs every test twice: the warnings-as-errors build (gcc) and the sanitizer build (clang,
# which also holds the fuzz targets run at the end).
# Without a display the tests run under a virtual X server, so the render smoke test draws for real.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export LIBGL_ALWAYS_SOFTWARE=1

passed=0
log="$(mktemp)"
trap 'rm -f "$log" "$log.times"' EXIT

# Each step's wall and CPU time (user+sys of the processes it waited for), printed as a table at the end
# so a slow CI run shows where its minutes went.
steps=()
# Sets cpu to the seconds of user+sys time of this shell's finished children. `times` has to run in
# this shell itself: in a pipe or a $(...) it would report a fresh subshell's.
read_cpu() {
  times >"$log.times"
  cpu=$(awk 'function sec(t) { split(t, p, "m"); return p[1] * 60 + p[2] }
    NR == 2 { printf "%.1f", sec($1) + sec($2) }' "$log.times")
}
step_begin() {
  step_name="$1"
  step_wall=$(date +%s.%N)
  read_cpu
  step_cpu="$cpu"
  echo "== $step_name"
}
step_end() {
  local wall
  wall=$(awk -v a="$step_wall" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  read_cpu
  cpu=$(awk -v a="$step_cpu" -v b="$cpu" 'BEGIN { printf "%.1f", b - a }')
  steps+=("$(printf '%-22s %8s %8s' "$step_name" "$wall" "$cpu")")
}

run_tests() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$1" -j "$jobs" | tee "$log"
  else
    ctest --preset "$1" -j "$jobs" | tee "$log"
  fi
  local total
  total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")
  passed=$((passed + ${total:-0}))
}

for preset in ci sanitize; do
  step_begin "build: $preset"
  bash scripts/build.sh "$preset"
  step_end
  step_begin "test: $preset"
  run_tests "$preset"
  step_end
done

# The tests in which other threads call back (ads SDK, downloads, the audio device) or share a physics step
# once more under the thread sanitizer.
step_begin "build and test: tsan"
cmake --preset tsan -G Ninja >/dev/null
thread_tests=(test_engine_kits test_engine_audio test_game_services test_engine_physics)
available=$(cmake --build --preset tsan --target help | sed -n 's/^\([A-Za-z_]*\):.*/\1/p')
mapfile -t thread_tests < <(printf '%s\n' "${thread_tests[@]}" | grep -Fx -f <(echo "$available"))
# One build for all of them, so both cores stay busy until the last link.
cmake --build --preset tsan --target "${thread_tests[@]}" -j "$jobs"
for target in "${thread_tests[@]}"; do
  binary=$(find build/tsan/tests -type f -name "$target" | head -n 1)
  TSAN_OPTIONS="halt_on_error=1" "$binary" --gtest_brief=1 | tee "$log"
  count=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\./\1/p' "$log")
  passed=$((passed + ${count:-0}))
done
step_end

# The browser build (the game only, warnings as errors), then the same runs under node as natively, and
# a run recorded under node accepted by the score server.
step_begin "build: web"
bash scripts/web.sh --no-serve
step_end
step_begin "test: node"
bash tests/web/same_run.sh build/ci/src/velkaro build/web/velkaro.js | tee "$log"
passed=$((passed + $(grep -c '^ok ' "$log")))
step_end
step_begin "test: server, web run"
python3 tests/server/browser_run.py build/ci/src/velkaro-server build/web/velkaro.js | tee "$log"
passed=$((passed + $(grep -c '^ok ' "$log")))
step_end
step_begin "test: browser"
python3 tests/web/browser_session.py build/web | tee "$log"
passed=$((passed + $(grep -c '^ok ' "$log")))
step_end
step_begin "test: page"
python3 tests/web/phone_page.py build/web | tee "$log"
passed=$((passed + $(grep -c '^ok ' "$log")))
step_end

# The parsers of outside input under the fuzzer for a short while; the sanitizer build holds the targets.
step_begin "fuzz"
bash scripts/fuzz.sh 30 sanitize
step_end

printf '%-22s %8s %8s\n' "step" "wall s" "cpu s"
printf '%s\n' "${steps[@]}"

# Every step above stops the script on a failure, so reaching this line means none failed.
echo "all tests: ${passed} passed, 0 failed"
