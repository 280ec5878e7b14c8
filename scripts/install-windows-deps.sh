#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that the Windows build, its installer and its tests under Wine need,
# on top of the ones for the Linux build (scripts/install-deps.sh, whose host Qt tools the cross
# build uses). Quick when everything is present: it asks dpkg-query first.
set -euo pipefail

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev mingw-w64-tools
    nsis zip unzip xz-utils dpkg-dev icoutils locales
    wine wine64 libwine
    qt6-base-dev-tools qt6-tools-dev-tools qt6-svg-dev
    xvfb xauth xdotool
)

here=$(cd "$(dirname "$0")" && pwd)
exec "$here/install-deps.sh" "${packages[@]}"
