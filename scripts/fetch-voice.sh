#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the reading voice (Debian's hts-voice-nitech-jp-atr503-m001, CC BY 3.0, from the contrib
# component) into the folder given, as voice/nitech_jp_atr503_m001.htsvoice with its copyright
# file beside it. The package is fetched through an apt folder of this script's own, so the
# system's sources stay untouched. Quick when the voice is already there. A voice that cannot be
# fetched is no failure: the program then reads nothing aloud, and this script says why and
# exits 0.
#
# Usage: fetch-voice.sh <output folder>
set -uo pipefail

out=${1:?usage: fetch-voice.sh <output folder>}
voice_dir=$out/voice
voice=$voice_dir/nitech_jp_atr503_m001.htsvoice
[ -s "$voice" ] && exit 0

work=$out/voice-fetch
apt=$work/apt
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$work/deb" "$voice_dir"

# A failed attempt is not repeated on every build: only once the day, or when the stamp is gone.
stamp=$work/failed
if [ -n "$(find "$stamp" -mmin -1440 2>/dev/null)" ]; then
    echo "fetch-voice: not fetched ($(cat "$stamp")); remove $stamp to try again" >&2
    exit 0
fi
skip() {
    echo "fetch-voice: $1; the program will read nothing aloud" >&2
    echo "$1" >"$stamp"
    exit 0
}

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || skip "no Debian release named in /etc/os-release"
# The same mirror as the system's own entry for its release, with contrib.
uri=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' "Release: $codename" \
    'Component: main' 2>/dev/null | head -n 1)
[ -n "$uri" ] || skip "no Debian entry for $codename in the apt sources"
cat >"$apt/sources.list.d/voice.sources" <<SOURCES
Types: deb
URIs: $uri
Suites: $codename
Components: contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES

options=(-q -o "Dir::Etc::SourceParts=$apt/sources.list.d" -o Dir::Etc::SourceList=/dev/null
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$work/cache" -o Debug::NoLocking=1
    -o APT::Sandbox::User="$(id -un)" -o Acquire::http::Timeout=15 -o Acquire::Retries=0)
apt-get "${options[@]}" update >"$work/update.log" 2>&1 ||
    skip "the package lists could not be fetched from $uri (see $work/update.log)"
(cd "$work/deb" && rm -f ./*.deb &&
    apt-get "${options[@]}" download hts-voice-nitech-jp-atr503-m001 >"$work/download.log" 2>&1) ||
    skip "hts-voice-nitech-jp-atr503-m001 could not be downloaded (see $work/download.log)"
deb=$(ls "$work"/deb/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || skip "no package was downloaded"
rm -rf "$work/root"
dpkg -x "$deb" "$work/root" || skip "$deb could not be unpacked"
found=$(find "$work/root" -name '*.htsvoice' | head -n 1)
[ -n "$found" ] || skip "$deb holds no .htsvoice file"
cp "$found" "$voice.part" && mv "$voice.part" "$voice" || skip "$voice could not be written"
copyright=$(find "$work/root" -name copyright | head -n 1)
[ -n "$copyright" ] && cp "$copyright" "$voice_dir/COPYRIGHT-nitech_jp_atr503_m001"
rm -f "$stamp"
echo "fetch-voice: $voice"
