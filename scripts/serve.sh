#!/usr/bin/env bash
# Hosts the game and its boards in one command: builds the browser version and the score server, then
# serves both from velkaro-server (the game's files, /runs and /boards from one origin, which the
# browser build takes as its boards' address).
#   bash scripts/serve.sh                 on 127.0.0.1 (the port is printed)
#   bash scripts/serve.sh --lan           on every interface: a phone on the same network opens
#                                         http://<this machine's address>:<port>/
#   --port N                              on port N (default: any free port)
#   --database postgresql://...           the boards in PostgreSQL (default: SQLite in the data folder)
#   --data-dir DIR                        the server's folder (default: $XDG_DATA_HOME/velkaro-server)
set -euo pipefail
cd "$(dirname "$0")/.."
address=127.0.0.1
port=0
database=()
data="${XDG_DATA_HOME:-$HOME/.local/share}/velkaro-server"
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) address=0.0.0.0 ;;
    --port) port="$2"; shift ;;
    --database) database=(--database "$2"); shift ;;
    --data-dir) data="$2"; shift ;;
    *) echo "usage: bash scripts/serve.sh [--lan] [--port N] [--database URL] [--data-dir DIR]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/web.sh --no-serve
bash scripts/build.sh default >/dev/null
echo "Ctrl+C stops the server."
exec build/default/src/velkaro-server --data-dir "$data" --listen "$address:$port" --web build/web "${database[@]}"
