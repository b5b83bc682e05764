#!/usr/bin/env bash
# Builds the browser version into build/web/ and serves it on this machine.
#   bash scripts/web.sh              build, then serve on 127.0.0.1 (the port is printed)
#   bash scripts/web.sh --lan        build, then serve on every interface, for a phone on the same network
#   bash scripts/web.sh --no-serve   only build
#   --port N                         serve on port N (default: any free port)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
address=127.0.0.1
port=0
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --lan) address=0.0.0.0 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: bash scripts/web.sh [--no-serve] [--lan] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh
bash scripts/web-deps.sh
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
cmake --preset web >/dev/null
cmake --build --preset web -j "${WEB_JOBS:-$(nproc)}"
# The page around the program: its shell, manifest, icon and service worker (stamped with this build).
cp web/index.html web/manifest.webmanifest build/web/
cp packaging/velkaro.png build/web/icon.png
sed -i "s/WASM_BYTES/$(stat -c %s build/web/velkaro.wasm)/" build/web/index.html
stamp=$(cat build/web/index.html build/web/velkaro.js build/web/velkaro.wasm | sha256sum | cut -c1-12)
sed "s/BUILD_STAMP/$stamp/" web/service-worker.js >build/web/service-worker.js
# Precompressed copies for the server to send as they are: a fifth of the wasm's size with brotli.
for file in velkaro.js velkaro.wasm index.html service-worker.js manifest.webmanifest; do
  gzip -9 -k -f -n "build/web/$file"
  if command -v brotli >/dev/null; then brotli -q 11 -k -f "build/web/$file"; fi
done
[ "$serve" -eq 1 ] || exit 0

echo "Open http://$address:<port>/ (the port is on the next line); Ctrl+C stops the server."
exec python3 scripts/web_server.py build/web --bind "$address" --port "$port"
