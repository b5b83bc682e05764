#!/usr/bin/env bash
# Builds the C libraries the web build links (Bullet's collision part, SQLite, FreeType and HarfBuzz) from
# Debian's source packages with emscripten, into build/web-deps/ (kept between runs: a second run only
# checks the stamp, and a library already built is not built again).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD/build/web-deps"
stamp="$root/built-v3"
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
  [ -f "$root/lib/libbullet-collision.a" ] && return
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
  [ -f "$root/lib/libsqlite3.a" ] && return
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

# FreeType for what the game asks of it: TrueType outlines, unhinted, drawn as distance fields. No
# compressed formats (so no zlib), no bitmaps, colour or variations, no hinting interpreter.
build_freetype() {
  [ -f "$root/lib/libfreetype.a" ] && return
  local source
  source=$(fetch_source freetype)
  local config="$root/obj/freetype-config" out="$root/obj/freetype"
  mkdir -p "$config/freetype/config" "$out"
  local option
  cp "$source/include/freetype/config/ftoption.h" "$config/freetype/config/ftoption.h"
  for option in FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_MAC_FONTS \
    FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG \
    FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_SUBPIXEL_RENDERING \
    FT_CONFIG_OPTION_ENVIRONMENT_PROPERTIES TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_GX_VAR_SUPPORT \
    TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_BDF; do
    sed -i "s|^#define $option\b.*|/* #undef $option */|" "$config/freetype/config/ftoption.h"
  done
  sed -i 's|^/\* #define FT_CONFIG_OPTION_ERROR_STRINGS \*/|#define FT_CONFIG_OPTION_ERROR_STRINGS|' \
    "$config/freetype/config/ftoption.h"
  cat > "$config/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_sdf_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_bitmap_sdf_renderer_class )
MODULES
  local file
  for file in base/ftsystem.c base/ftinit.c base/ftdebug.c base/ftbase.c base/ftbitmap.c truetype/truetype.c \
    sfnt/sfnt.c smooth/smooth.c sdf/sdf.c; do
    emcc -Os -w -DFT2_BUILD_LIBRARY -I"$config" -I"$source/include" -c "$source/src/$file" \
      -o "$out/$(echo "$file" | tr / _).o"
  done
  rm -f "$root/lib/libfreetype.a"
  emar rcs "$root/lib/libfreetype.a" "$out"/*.o
  mkdir -p "$root/include/freetype2"
  cp -r "$source/include/ft2build.h" "$source/include/freetype" "$root/include/freetype2/"
  cp "$config/freetype/config/ftoption.h" "$config/freetype/config/ftmodule.h" "$root/include/freetype2/freetype/config/"
}

# HarfBuzz as one file, its lean configuration: shaping from the font's own tables, no threads.
build_harfbuzz() {
  [ -f "$root/lib/libharfbuzz.a" ] && return
  local source
  source=$(fetch_source harfbuzz)
  em++ -Os -w -std=c++11 -fno-exceptions -fno-rtti -DHB_LEAN -DHB_NO_MT -c "$source/src/harfbuzz.cc" \
    -o "$root/obj-harfbuzz.o"
  rm -f "$root/lib/libharfbuzz.a"
  emar rcs "$root/lib/libharfbuzz.a" "$root/obj-harfbuzz.o"
  mkdir -p "$root/include/harfbuzz"
  cp "$source"/src/hb.h "$source"/src/hb-*.h "$root/include/harfbuzz/"
}

ensure_source_entries
# HarfBuzz and SQLite are long single files: they compile beside the many short ones of the others.
build_harfbuzz &
harfbuzz=$!
build_sqlite &
sqlite=$!
build_bullet
build_freetype
wait "$sqlite"
wait "$harfbuzz"
touch "$stamp"
