#!/usr/bin/env bash
# Builds the game and plays it: in a window when there is a display, else the headless autoplay.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default
program=build/default/src/velkaro
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi
exec "$program" --headless --autoplay --seconds 60 --seed 1 "$@"
