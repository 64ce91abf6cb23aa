#!/usr/bin/env bash
# Installs what Quillora needs on Debian 12 (only what is missing), then configures and builds.
# Usage: scripts/setup.sh [extra cmake options...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLORA_BUILD_DIR:-$here/build}

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  libgtest-dev libgmock-dev libbenchmark-dev
  libwxgtk3.2-dev libwxgtk-webview3.2-dev lib2geom-dev zlib1g-dev libexpat1-dev librsvg2-dev
  libcurl4-openssl-dev libmspack-dev libsodium-dev libgtk-3-dev xvfb xauth x11-utils xdotool
  inkscape fontforge python3-fontforge python3-fonttools python3-brotli python3-pil python3-shapely
  icoutils icnsutils imagemagick librsvg2-bin libxml2-utils poppler-utils ghostscript gcab cabextract
  file desktop-file-utils xdg-utils libfile-mimeinfo-perl shared-mime-info libglib2.0-bin python3-gi
  gettext zip ca-certificates openssl wx3.2-i18n locales
  openbox gnome-themes-extra  # a desktop's window manager and GTK themes for the window checks
)
command -v npm >/dev/null 2>&1 || packages+=(npm)
packages+=(libpolyclipping-dev)  # only for the comparison in bench/bench_geometry.cpp

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) == 0 ]] || sudo_cmd=(sudo)
  # Another package installation (an automatic update) may hold the package lock: wait for it.
  lock_wait=(-o DPkg::Lock::Timeout=600)
  "${sudo_cmd[@]}" apt-get "${lock_wait[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

# The locales of the interface languages: dates name their month in the interface language through
# the C library's time locale of that language, and the tests check numbers never follow the
# process locale under German (QUILLORA_TEST_LOCALE=de_DE.UTF-8 runs every test in it). Only the
# missing ones are generated.
installed_locales=$(locale -a 2>/dev/null || true)
wanted_locales=()
for name in de_DE es_ES fr_FR it_IT nl_NL pt_PT; do
  grep -qix "$name\.utf-\?8" <<<"$installed_locales" || wanted_locales+=("$name")
done
if ((${#wanted_locales[@]})); then
  echo "setup: generating the locales ${wanted_locales[*]/%/.UTF-8}"
  sudo_cmd=()
  [[ $(id -u) == 0 ]] || sudo_cmd=(sudo)
  for name in "${wanted_locales[@]}"; do
    "${sudo_cmd[@]}" sed -i "s/^# *\($name\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -qx "$name.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${sudo_cmd[@]}" locale-gen
fi

jobs=$(nproc)
cmake -S "$here" -B "$build" -G Ninja "$@"
cmake --build "$build" -j "$jobs"
