#!/usr/bin/env bash
# Builds the browser version into build/web/ and serves it on this machine.
#   bash scripts/web.sh              build, then serve on 127.0.0.1 (the port is printed)
#   bash scripts/web.sh --lan        build, then serve on every interface, for a phone on the same network
#   bash scripts/web.sh --no-serve   only build
#   --port N                         serve on port N (default: any free port)
#   --profile                        the bench's build with function names, into build/web-profile/
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
address=127.0.0.1
port=0
preset=web
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --lan) address=0.0.0.0 ;;
    --port) port="$2"; shift ;;
    --profile) preset=web-profile ;;
    *) echo "usage: bash scripts/web.sh [--no-serve] [--lan] [--port N] [--profile]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh
bash scripts/web-deps.sh
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${WEB_JOBS:-$(nproc)}"
site="build/$preset"
# The page around the program: its shell, manifest, icon and service worker (stamped with this build).
cp web/index.html web/manifest.webmanifest "$site/"
cp packaging/velkaro.png "$site/icon.png"
sed -i "s/WASM_BYTES/$(stat -c %s "$site/velkaro.wasm")/" "$site/index.html"
stamp=$(cat "$site/index.html" "$site/velkaro.js" "$site/velkaro.wasm" | sha256sum | cut -c1-12)
sed "s/BUILD_STAMP/$stamp/" web/service-worker.js >"$site/service-worker.js"
# Precompressed copies for the server to send as they are: a fifth of the wasm's size with brotli.
for file in velkaro.js velkaro.wasm index.html service-worker.js manifest.webmanifest; do
  gzip -9 -k -f -n "$site/$file"
  if command -v brotli >/dev/null; then brotli -q 11 -k -f "$site/$file"; fi
done
[ "$serve" -eq 1 ] || exit 0

echo "Open http://$address:<port>/ (the port is on the next line); Ctrl+C stops the server."
exec python3 scripts/web_server.py "$site" --bind "$address" --port "$port"
