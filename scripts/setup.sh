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

# The German locale: the tests check that numbers never follow the process locale under it
# (tests/utilities/textutils_test.cpp; QUILLORA_TEST_LOCALE=de_DE.UTF-8 runs every test in it).
# Generated only when it is missing.
installed_locales=$(locale -a 2>/dev/null || true)
if ! grep -qix 'de_DE\.utf-\?8' <<<"$installed_locales"; then
  echo "setup: generating the locale de_DE.UTF-8"
  sudo_cmd=()
  [[ $(id -u) == 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen
fi

jobs=$(nproc)
cmake -S "$here" -B "$build" -G Ninja "$@"
cmake --build "$build" -j "$jobs"
