#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program, cross-built on Debian: the packages it needs, the Qt it links (built once,
# kept in the cache folder), the program in build-windows/, and from it
#   build-windows/mirokasa-setup-<version>.exe   the installer
#   build-windows/mirokasa-<version>-windows.zip the same files, to unpack anywhere
# With --tests, the tests are built too (make windows-test runs them under Wine).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
project=$(cd "$here/.." && pwd)
cd "$project"
jobs=${JOBS:-$(nproc)}
host_build=${BUILD:-build}
out=${WINDOWS_BUILD:-build-windows}
# The tests only when asked for; a folder that has them keeps them.
tests=()
if [ "${1:-}" = --tests ]; then
    tests=(-DMIROKASA_TESTS=ON)
elif [ ! -f "$out/CMakeCache.txt" ]; then
    tests=(-DMIROKASA_TESTS=OFF)
fi

"$here/install-windows-deps.sh"
JOBS=$jobs "$here/build-windows-qt.sh"
cache=${MIROKASA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mirokasa}/windows-6.4.2

# The picture renderer runs at build time, so it comes from a native build folder.
if [ ! -f "$host_build/build.ninja" ]; then
    cmake -S . -B "$host_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$host_build" --target mirokasa_rendericon -j "$jobs" >/dev/null

cmake -S . -B "$out" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$project/cmake/mingw-w64-x86_64.cmake" \
    -DMIROKASA_WINDOWS_PREFIXES="$cache/qt;$cache/googletest;$cache/htsengine" \
    -DCMAKE_BUILD_TYPE=Release \
    -DMIROKASA_HOST_RENDERICON="$project/$host_build/tools/mirokasa_rendericon" \
    "${tests[@]}" >/dev/null
cmake --build "$out" -j "$jobs"

version=$(sed -n 's/^project(mirokasa VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=$out/stage/mirokasa-$version
rm -rf "$out/stage"
cmake --install "$out" --prefix "$stage" >/dev/null

# Every Qt or compiler library that a file of the folder imports is in the folder too; the rest
# are Windows' own.
missing=$(find "$stage" -iname '*.exe' -o -iname '*.dll' | while read -r file; do
    x86_64-w64-mingw32-objdump -p "$file" | awk '/DLL Name: (Qt6|lib)/ { print $3 }'
done | sort -u | while read -r dll; do
    [ -f "$stage/$dll" ] || echo "$dll"
done)
[ -z "$missing" ] || { echo "The program folder lacks: $missing" >&2; exit 1; }

# The uninstaller removes exactly what was installed: each file, then each folder, deepest first.
files=$out/installed-files.nsh
(
    cd "$stage"
    find . -type f | sed 's|^\./||' | sort | tr / '\\' | sed 's|.*|    Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | sed 's|^\./||' | sort -r | tr / '\\' | sed 's|.*|    RMDir "$INSTDIR\\&"|'
) >"$files"

setup=$out/mirokasa-setup-$version.exe
makensis -V2 -DVERSION="$version" -DSTAGE="$(realpath "$stage")" -DFILES="$(realpath "$files")" \
    -DOUTFILE="$(realpath "$out")/mirokasa-setup-$version.exe" packaging/windows/mirokasa.nsi
zip_file=$out/mirokasa-$version-windows.zip
rm -f "$zip_file"
(cd "$out/stage" && zip -q -r -9 "../$(basename "$zip_file")" "mirokasa-$version")
echo "$setup ($(du -h "$setup" | cut -f1))"
echo "$zip_file ($(du -h "$zip_file" | cut -f1))"
