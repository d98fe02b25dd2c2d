#!/usr/bin/env bash
# Installs the Debian 12 packages Puzzle Zoo needs for one purpose, when any is missing:
#   scripts/install-deps.sh play      build and play the game
#   scripts/install-deps.sh package   also build the .deb
#   scripts/install-deps.sh fuzz      also build and run the fuzz targets
#   scripts/install-deps.sh test      also run every test and benchmark and build for the browser (the default)
set -euo pipefail

play=(build-essential cmake ninja-build pkg-config nlohmann-json3-dev libstb-dev libpng-dev libsdl2-dev libvorbis-dev)
# dpkg-shlibdeps (dpkg-dev) computes the package's dependencies from the libraries it links.
package=(dpkg-dev file)
fuzz=(clang libclang-rt-dev)  # libFuzzer and the sanitizer runtimes come with clang's runtime
test=(
  "${fuzz[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  libsdl2-image-dev  # the bare SDL2 floor that bench/window/measure.py measures against
  python3-xlib  # bench/window/measure.py polls the X screen for the first picture
  lintian desktop-file-utils appstream flatpak-builder  # checks of the package and its metadata
  python3 clang-format clang-tidy  # make lint: the module check, formatting, static analysis
  emscripten chromium nodejs  # the browser build (make web) and its tests
  debian-archive-keyring xz-utils  # the browser build's Debian sources: checking and unpacking
  pngquant vorbis-tools  # the browser build's smaller pictures and music
)

case "${1:-test}" in
  play) packages=("${play[@]}") ;;
  package) packages=("${play[@]}" "${package[@]}") ;;
  fuzz) packages=("${play[@]}" "${fuzz[@]}") ;;
  test) packages=("${play[@]}" "${package[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [play|package|fuzz|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes inside some builds of nodejs and as its own package with Debian's.
if [ "${1:-test}" = test ] && ! command -v npm > /dev/null 2>&1; then missing+=(npm); fi
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Puzzle Zoo needs these Debian packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
