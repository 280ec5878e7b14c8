# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced first by the scripts that drive the real program in an X server of their own: the script
# runs again inside xvfb-run, and inside a D-Bus session of its own too where it sets
# session_bus=yes before; the marker argument of that second run is dropped. -noreset keeps a
# keyboard map a script sets while no client is connected.
if [ "${1:-}" != --inside ]; then
    wrapper=()
    [ "${session_bus:-}" = yes ] && wrapper=(dbus-run-session --)
    exec "${wrapper[@]}" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" --inside "$@"
fi
shift
