#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Fernhollow needs.
# Idempotent: packages already present are skipped, and the package lists are refreshed
# only when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache git
  # the pinned formatter that the format check runs
  clang-format-14
  # engine libraries
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libglm-dev nlohmann-json3-dev
  libpugixml-dev libpcre2-dev libcurl4-openssl-dev libvorbis-dev libogg-dev
  libkissfft-dev libsoundtouch-dev libfmt-dev
  # font choice by the characters a text needs
  libfontconfig-dev
  # quiet sound-device probing (ALSA's console lines)
  libasound2-dev
  # full screen on an X server without a window manager
  libx11-dev
  # tests, fixtures and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  # the stand-in maker server keeps its subscriptions in SQLite, or in PostgreSQL (libpq); its
  # tests start a PostgreSQL server of their own and put it behind a stock nginx
  libsqlite3-dev libpq-dev postgresql nginx
  # the static folder's tests write and read gzip copies
  zlib1g-dev
  # content tools: pictures from SVG, generated sounds
  librsvg2-bin sox libsox-fmt-all vorbis-tools
  # install and package: manual page, validators of the desktop files, package dependencies
  help2man desktop-file-utils appstream dpkg-dev
  # the Debian package is checked as a distribution would check it
  lintian
  # fonts covering the fourteen languages (Latin, Cyrillic, CJK, Thai, Arabic)
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  # a virtual display for trying window mode on a machine without a screen
  xvfb xauth
  # device cameras (V4L2 with format conversion)
  libv4l-dev
)

# `scripts/setup.sh --fuzz` also installs what a libFuzzer build needs (see fuzz/CMakeLists.txt);
# clang 14 cannot capture structured bindings, which the engine uses, hence clang 16; llvm-16
# brings the symbolizer of the same version, so that findings print function names and lines.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang-16 libclang-rt-16-dev llvm-16)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "setup: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
