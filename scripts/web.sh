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
stamp=$(cat build/web/velkaro.js build/web/velkaro.wasm | sha256sum | cut -c1-12)
sed "s/BUILD_STAMP/$stamp/" web/service-worker.js >build/web/service-worker.js
[ "$serve" -eq 1 ] || exit 0

echo "Open http://$address:<port>/ (the port is on the next line); Ctrl+C stops the server."
exec python3 -m http.server --bind "$address" --directory build/web "$port"
