#!/usr/bin/env bash
# Builds and runs every test twice: the warnings-as-errors build and the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

for preset in ci sanitize; do
  echo "== build: $preset"
  bash scripts/build.sh "$preset"
  echo "== test: $preset"
  ctest --preset "$preset" -j "$jobs"
done
