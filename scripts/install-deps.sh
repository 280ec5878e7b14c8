#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, testing and running the program need, and any
# further packages named as arguments.
# Quick when everything is present: it asks dpkg-query first and touches apt only for what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-translations-l10n libgl-dev
    libqt6sql6-sqlite qt6-charts-dev libqt6opengl6-dev sqlite3
    libgtest-dev libgmock-dev libbenchmark-dev
    libpulse-dev pulseaudio pulseaudio-utils libhtsengine-dev sox
    xvfb xauth xdotool x11-xserver-utils libx11-dev imagemagick-6.q16
    ibus ibus-anthy python3-gi dbus-daemon at-spi2-core libglib2.0-bin
    fonts-ipafont-mincho fonts-ipafont-gothic
    desktop-file-utils appstream
    clang clang-format clang-tidy libclang-rt-14-dev
)

packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
