#!/usr/bin/env bash
# The browser build plays the same game as the desktop one: under node, a seeded headless autoplay gives
# the native program's `run:` and `digest:` lines for three seeds; a run recorded natively replays under
# node to its recorded digest and one recorded under node replays natively; an unknown option is refused
# with exit code 2.
set -uo pipefail
native="${1:?usage: same_run.sh NATIVE_PROGRAM build/web/velkaro.js}"
web="${2:?usage: same_run.sh NATIVE_PROGRAM build/web/velkaro.js}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

check() {  # name, status: says ok or FAIL
  if [ "$2" -eq 0 ]; then echo "ok $1"; else echo "FAIL $1"; failed=1; fi
}

summary() {  # the run and digest lines of a program's output
  grep -E '^(run|digest):' || true
}

same() {  # name, expected, actual
  [ -n "$2" ] && [ "$2" = "$3" ]
  local status=$?
  [ "$status" -eq 0 ] || printf 'expected:\n%s\ngot:\n%s\n' "$2" "$3"
  check "$1" "$status"
}

for seed in 4 7 11; do
  mkdir -p "$work/native-$seed" "$work/web-$seed"
  expected=$("$native" --headless --autoplay --seconds 40 --seed "$seed" --data-dir "$work/native-$seed" 2>/dev/null | summary)
  actual=$(node "$web" --headless --autoplay --seconds 40 --seed "$seed" --data-dir "$work/web-$seed" 2>/dev/null | summary)
  same "seed $seed: the same run and digest under node" "$expected" "$actual"
done

replay() {  # name, recording program..., --, playing program...
  local name="$1" data="$work/replay-$RANDOM"
  shift
  local recorder=() player=()
  while [ "$1" != "--" ]; do recorder+=("$1"); shift; done
  shift
  player=("$@")
  mkdir -p "$data"
  local recorded played
  recorded=$("${recorder[@]}" --headless --autoplay --seconds 25 --seed 5 --data-dir "$data" --record "$data/run.txt" 2>/dev/null | summary)
  played=$("${player[@]}" --replay "$data/run.txt" --data-dir "$data" 2>/dev/null | summary)
  same "$name" "$recorded" "$played"
}
replay "a run recorded natively replays under node to its digest" "$native" -- node "$web"
replay "a run recorded under node replays natively to its digest" node "$web" -- "$native"

node "$web" --no-such-option >/dev/null 2>&1
code=$?
check "an unknown option is refused with exit code 2 (got $code)" "$([ "$code" -eq 2 ]; echo $?)"
exit "$failed"
