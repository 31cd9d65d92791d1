#!/usr/bin/env bash
# kliv through the accessibility bus, as a screen reader meets it: a session
# bus of its own (the accessibility bus and its registry start on demand), the
# sdl display under a window manager on the current X server (run it through
# xvfb-run), and the checks of kliv_access_e2e.py in the system's Python with
# pyatspi (scripts/setup.sh installs it); at the PM_SCALE of the environment, on a
# screen as much larger. Usage: kliv_access_e2e.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
e2e_name="kliv access e2e"
build_dir=$(cd "${1:-build}" && pwd)
need_tools dbus-run-session xdotool openbox
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed (scripts/setup.sh installs it)"
[ -e "$build_dir/bin/pm-atk.so" ] || fail "the bridge module is not built ($build_dir/bin/pm-atk.so)"
unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE PM_SCREEN
# The bus's complaint that root may not raise its descriptor limit says nothing about the test.
exec dbus-run-session -- bash "$here/with_openbox.sh" /usr/bin/python3 "$here/kliv_access_e2e.py" "$build_dir" \
  2> >(grep -v 'Failed to set fd limit' >&2)
