#!/usr/bin/env bash
# The browser build under node: a seeded headless autoplay ends with its `run:` and `digest:` lines and
# exit code 0, and an unknown option is refused with exit code 2, as natively.
set -uo pipefail
web="${1:?usage: node_autoplay.sh build/web/velkaro.js}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
failed=0

out=$(node "$web" --headless --autoplay --seconds 20 --seed 3 --data-dir "$data" 2>&1)
code=$?
if [ "$code" -eq 0 ] && grep -q '^run: score=[0-9]* .* seed=3 ' <<<"$out" && grep -q '^digest: [0-9a-f]\{16\}$' <<<"$out"; then
  echo "ok autoplay"
else
  echo "FAIL autoplay (exit $code):"; echo "$out" | tail -n 5; failed=1
fi

node "$web" --no-such-option >/dev/null 2>&1
code=$?
if [ "$code" -eq 2 ]; then echo "ok refuses an unknown option"; else echo "FAIL unknown option: exit $code"; failed=1; fi
exit "$failed"
