#!/usr/bin/env bash
# Builds the C libraries the web build links (Bullet's collision part and SQLite) from Debian's source
# packages with emscripten, into build/web-deps/ (kept between runs: a second run only checks the stamp).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD/build/web-deps"
stamp="$root/built-v2"
[ -f "$stamp" ] && exit 0
mkdir -p "$root/src" "$root/include" "$root/lib"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# apt-get source needs deb-src entries: derived from the machine's own Debian entries, never written by hand.
ensure_source_entries() {
  if apt-get source --print-uris -qq sqlite3 >/dev/null 2>&1; then return; fi
  local listed=/etc/apt/sources.list.d/velkaro-deb-src.sources
  local flat=/etc/apt/sources.list.d/velkaro-deb-src.list
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n 's/^Types: deb$/Types: deb-src/p; /^Types:/!p' /etc/apt/sources.list.d/debian.sources \
      | "${sudo_cmd[@]}" tee "$listed" >/dev/null
  fi
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list | "${sudo_cmd[@]}" tee "$flat" >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -qq
}

fetch_source() {  # package -> prints the unpacked folder
  local package="$1" folder
  folder=$(find "$root/src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n 1)
  if [ -z "$folder" ]; then
    (cd "$root/src" && apt-get source -qq --download-only "$package" >/dev/null 2>&1 \
      && dpkg-source -x --no-check "$(ls ./*.dsc | grep "^./$package" | head -n 1)" >/dev/null)
    folder=$(find "$root/src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n 1)
  fi
  echo "$folder"
}

build_bullet() {
  local source
  source=$(fetch_source bullet)
  local out="$root/obj/bullet"
  mkdir -p "$out"
  # Each source file to its own object, named after its path; the collision part and its maths only.
  (cd "$source/src" && find BulletCollision LinearMath -name '*.cpp' | sort \
    | xargs -P "${WEB_JOBS:-4}" -I{} sh -c 'em++ -O2 -w -I. -c "$1" -o "$2/$(echo "$1" | tr / _).o"' _ {} "$out")
  rm -f "$root/lib/libbullet-collision.a"
  find "$out" -name '*.o' | sort | xargs emar rcs "$root/lib/libbullet-collision.a"
  (cd "$source/src" && find BulletCollision LinearMath -name '*.h' -exec cp --parents {} "$root/include/" \; \
    && cp btBulletCollisionCommon.h "$root/include/")
}

build_sqlite() {
  local source
  source=$(fetch_source sqlite3)
  if [ ! -f "$source/sqlite3.c" ]; then
    (cd "$source" && ./configure -q >/dev/null && make -s sqlite3.c >/dev/null)
  fi
  # The game runs little of SQLite (one small store, a commit now and then), yet it is a large part of the
  # code the browser compiles as the game starts: small beats fast here.
  emcc -Os -w -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$source/sqlite3.c" -o "$root/obj-sqlite3.o"
  emar rcs "$root/lib/libsqlite3.a" "$root/obj-sqlite3.o"
  cp "$source/sqlite3.h" "$root/include/"
}

ensure_source_entries
# SQLite is one long file: it compiles beside Bullet's many short ones instead of after them.
build_sqlite &
sqlite=$!
build_bullet
wait "$sqlite"
touch "$stamp"
