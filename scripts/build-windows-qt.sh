#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds, once, what the Windows build links against, and keeps it outside the checkout:
#   $MIROKASA_CACHE/windows-6.4.2/qt          Qt 6.4.2 (qtbase, Qt SVG, Qt Charts), shared
#   $MIROKASA_CACHE/windows-6.4.2/sqlite      the SQLite amalgamation, static, for Qt's SQLite driver
#   $MIROKASA_CACHE/windows-6.4.2/googletest  GoogleTest and GoogleMock, for the tests
#   $MIROKASA_CACHE/windows-6.4.2/htsengine   the HTS Engine, static, for the reading voice
# Everything comes from Debian's source packages through a private apt folder (the system's apt
# sources stay as they are): qtbase, SQLite, GoogleTest, htsengine, and Qt SVG and Qt Charts (qt6-svg,
# qt6-charts). A mirror that lacks one of the two modules is made up for by Qt's release tarball
# of it in the folder QT_MODULES_DIR, checked against its SHA-256:
#   QT_MODULES_DIR=<folder> scripts/build-windows-qt.sh
# With neither, the run stops before building anything and names both ways.
# Each step leaves a stamp; a second run with every stamp present costs nothing.
# --sources fetches and unpacks the sources into $MIROKASA_CACHE/windows-6.4.2/work/src, and stops.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
project=$(cd "$here/.." && pwd)
toolchain="$project/cmake/mingw-w64-x86_64.cmake"
jobs=${JOBS:-$(nproc)}
cache=${MIROKASA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mirokasa}/windows-6.4.2
modules_dir=${QT_MODULES_DIR:-}
sources_only=false
[ "${1:-}" = --sources ] && sources_only=true

qt=$cache/qt
sqlite=$cache/sqlite
gtest=$cache/googletest
downloads=$cache/downloads
work=$cache/work
logs=$cache/logs
mkdir -p "$downloads" "$work" "$logs"

# The two modules: Debian's source package of each, and Qt's release tarball with its SHA-256.
modules=(qtsvg qtcharts)
declare -A module_package=([qtsvg]=qt6-svg [qtcharts]=qt6-charts)
declare -A module_sha256=(
    [qtsvg]=52e2c37abec731e77f8df7b10ea6cabe8c6823079a4d8fb22b0bbad65a9aaf98
    [qtcharts]=7a21da06f6378432722856eafd5efd24f84db9b25159eb7a99b66ba6d0cfdc81
)
module_tarball() { echo "$1-everywhere-src-6.4.2.tar.xz"; }

# Runs a step with its output in logs/<name>.log, shown only when it fails. The step runs in a
# subshell of its own with -e, outside any condition, so that its first failing command ends it
# (in an `if` or before `||`, bash would ignore -e for the whole function).
step() {
    local name=$1
    shift
    echo "  $name"
    local status
    set +e
    (
        set -e
        "$@"
    ) >"$logs/$name.log" 2>&1
    status=$?
    set -e
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$logs/$name.log"
        echo "Failed: $name (whole log in $logs/$name.log)" >&2
        exit 1
    fi
}

done_already() { [ -e "$cache/$1.done" ]; }
mark_done() { touch "$cache/$1.done"; }

# A step unless its stamp says it is done, then its stamp. Called as a command of its own, never
# in a condition, so that -e holds inside it.
stage() {
    if done_already "$1"; then
        return 0
    fi
    step "$@"
    mark_done "$1"
}

# The private apt folder's options; its deb-src line is made from the machine's own Debian entry
# for its release, so whatever mirror the system uses is used here too.
apt_options=()
uri=
private_apt() {
    local apt=$cache/apt
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial"
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    uri=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' "Release: $codename" \
        'Component: main' | head -n 1)
    [ -n "$uri" ] || { echo "No Debian entry for $codename in the apt sources" >&2; return 1; }
    cat >"$apt/sources.list.d/debian-src.sources" <<SOURCES
Types: deb-src
URIs: $uri
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    apt_options=(-o "Dir::Etc::SourceParts=$apt/sources.list.d" -o Dir::Etc::SourceList=/dev/null
        -o "Dir::State::Lists=$apt/lists" -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
    apt-get "${apt_options[@]}" update
}

fetch_sources() {
    private_apt
    local options=("${apt_options[@]}")
    (cd "$downloads" && apt-get "${options[@]}" source --download-only qt6-base sqlite3 googletest)
    # A module the mirror lacks is looked for in QT_MODULES_DIR when unpacking.
    local module
    for module in "${modules[@]}"; do
        # What came of a download that failed half way (the .dsc without its tarballs) goes.
        (cd "$downloads" && apt-get "${options[@]}" source --download-only \
            "${module_package[$module]}") || {
            echo "${module_package[$module]} is not on $uri"
            rm -f "$downloads/${module_package[$module]}"_*
        }
    done
}

# Unpacks one module as <module>/ in the working directory: Debian's source package of Qt 6.4.2
# when it was fetched, else the release tarball from QT_MODULES_DIR once its SHA-256 agrees.
unpack_module() {
    local module=$1
    local package=${module_package[$module]}
    local tarball
    tarball=$(module_tarball "$module")
    local dsc
    for dsc in "$downloads/${package}"_6.4.2*.dsc; do
        if [ -f "$dsc" ]; then
            echo "$module: Debian's source package, $(basename "$dsc")"
            dpkg-source --no-check -x "$dsc"
            mv "$package"-6.4.2* "$module"
            return 0
        fi
    done
    if [ -n "$modules_dir" ] && [ -f "$modules_dir/$tarball" ]; then
        echo "$module: $modules_dir/$tarball"
        if ! echo "${module_sha256[$module]}  $modules_dir/$tarball" | sha256sum -c --quiet -; then
            echo "$modules_dir/$tarball is not Qt's release tarball: its SHA-256 is not" \
                "${module_sha256[$module]}" >&2
            return 1
        fi
        tar xJf "$modules_dir/$tarball"
        mv "$module"-everywhere-src-6.4.2 "$module"
        return 0
    fi
    cat >&2 <<MISSING
No source of Qt's $module 6.4.2. Either
  - Debian's source package $package 6.4.2, which the mirror of the apt sources does not hold;
    a machine whose mirror holds it fetches it by itself, or
  - Qt's release tarball $tarball (SHA-256 ${module_sha256[$module]})
    in a folder named on the command line: QT_MODULES_DIR=<folder> $0
MISSING
    if [ -n "$modules_dir" ]; then
        echo "QT_MODULES_DIR is $modules_dir, which holds no $tarball." >&2
    fi
    return 1
}

unpack_sources() {
    rm -rf "$work/src"
    mkdir -p "$work/src"
    cd "$work/src"
    for dsc in "$downloads"/qt6-base_*.dsc "$downloads"/sqlite3_*.dsc "$downloads"/googletest_*.dsc; do
        dpkg-source --no-check -x "$dsc"
    done
    mv qt6-base-* qtbase
    mv sqlite3-* sqlite3
    mv googletest-* googletest
    local module
    for module in "${modules[@]}"; do
        unpack_module "$module"
    done
}

# The amalgamation is generated by the SQLite tree's own make rule (it needs tclsh), then compiled
# for Windows into one static library that Qt's SQLite driver links in.
build_sqlite() {
    rm -rf "$work/sqlite-build"
    mkdir -p "$work/sqlite-build" "$sqlite/include" "$sqlite/lib"
    cd "$work/sqlite-build"
    "$work/src/sqlite3/configure" --disable-tcl >/dev/null
    make sqlite3.c
    x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA \
        -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o
    rm -f "$sqlite/lib/libsqlite3.a"
    x86_64-w64-mingw32-gcc-ar-posix rcs "$sqlite/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h sqlite3ext.h "$sqlite/include/"
}

configure_qtbase() {
    rm -rf "$work/qtbase-build"
    cmake -S "$work/src/qtbase" -B "$work/qtbase-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_tabletevent=OFF \
        -DFEATURE_dbus=OFF -DFEATURE_openssl=OFF \
        -DFEATURE_sql_odbc=OFF -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF \
        -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
        -DFEATURE_system_sqlite=ON \
        -DSQLite3_INCLUDE_DIR="$sqlite/include" -DSQLite3_LIBRARY="$sqlite/lib/libsqlite3.a" \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF
}

build_qtbase() {
    cmake --build "$work/qtbase-build" -j "$jobs"
    cmake --install "$work/qtbase-build"
}

build_module() {
    local module=$1
    rm -rf "$work/$module-build"
    "$qt/bin/qt-cmake" -S "$work/src/$module" -B "$work/$module-build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    cmake --build "$work/$module-build" -j "$jobs"
    cmake --install "$work/$module-build"
}

# Qt's translations are the same files on every system: the build machine's, from Debian's
# qt6-translations-l10n, serve the Windows Qt too.
install_translations() {
    mkdir -p "$qt/translations"
    cp /usr/share/qt6/translations/qtbase_ja.qm "$qt/translations/"
}

build_googletest() {
    rm -rf "$work/googletest-build"
    cmake -S "$work/src/googletest" -B "$work/googletest-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$gtest" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF
    cmake --build "$work/googletest-build" -j "$jobs"
    cmake --install "$work/googletest-build"
}

# The HTS Engine from Debian's htsengine source package, as a static library that plays nothing
# itself (the program plays the samples), and that opens the voice by a UTF-8 name
# (htsengine-utf8-paths.h).
build_htsengine() {
    private_apt
    local src=$cache/htsengine-work
    rm -rf "$src"
    mkdir -p "$src"
    cd "$src"
    apt-get "${apt_options[@]}" source --download-only htsengine
    dpkg-source --no-check -x htsengine_*.dsc tree
    # Its few sources compiled directly: its autotools files would want regenerating here.
    mkdir -p objects "$cache/htsengine/include" "$cache/htsengine/lib"
    local source
    for source in tree/lib/*.c; do
        x86_64-w64-mingw32-gcc-posix -O2 -DAUDIO_PLAY_NONE -Itree/include \
            -include "$here/htsengine-utf8-paths.h" -c "$source" \
            -o "objects/$(basename "$source" .c).o"
    done
    rm -f "$cache/htsengine/lib/libHTSEngine.a"
    x86_64-w64-mingw32-gcc-ar-posix rcs "$cache/htsengine/lib/libHTSEngine.a" objects/*.o
    cp tree/include/HTS_engine.h "$cache/htsengine/include/"
    cd /
    rm -rf "$src"
}

if done_already complete; then
    stage htsengine-utf8 build_htsengine
    exit 0
fi
echo "Building Qt 6.4.2, SQLite and GoogleTest for Windows into $cache (once; about a quarter of an hour)"
stage fetch fetch_sources
stage unpack unpack_sources
if $sources_only; then
    echo "The sources are in $work/src"
    exit 0
fi
stage sqlite build_sqlite
stage googletest build_googletest
stage qtbase-configure configure_qtbase
stage qtbase build_qtbase
stage qtsvg build_module qtsvg
stage qtcharts build_module qtcharts
stage translations install_translations
stage htsengine-utf8 build_htsengine
# The build trees are only needed again for a rebuild; the installed prefixes are what counts.
rm -rf "$work"
mark_done complete
