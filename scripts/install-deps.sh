#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need; skips what is already there.
set -euo pipefail

packages=(
  cmake g++ clang libclang-rt-14-dev ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev nlohmann-json3-dev libstb-dev
  libfreetype-dev libharfbuzz-dev
  libsqlite3-dev libcurl4-openssl-dev libspdlog-dev libfmt-dev
  libcpp-httplib-dev libpq-dev libssl-dev postgresql
  xvfb xauth libgl1-mesa-dri libglx-mesa0 fonts-dejavu-core python3
  emscripten nodejs dpkg-dev tcl chromium brotli
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
