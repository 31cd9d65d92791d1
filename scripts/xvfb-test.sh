#!/usr/bin/env bash
# Runs the display tests and the end-to-end test of kliv that need a real X server: an Xvfb server of its own,
# SDL on it, xdotool sending the input and xwd reading back what is shown; then the journeys under a headless
# Wayland compositor (sway), on SDL's Wayland driver and through XWayland.
# BUILD_DIR as for build.sh; the build is brought up to date first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
bash scripts/build.sh "$@"
build_dir=${BUILD_DIR:-build}
unset WAYLAND_DISPLAY
# The test keeps off any session bus of the developer's (SDL would talk to it about input methods).
export SDL_VIDEODRIVER=x11 KLIV_XVFB=1 DBUS_SESSION_BUS_ADDRESS=disabled:
# The fonts the project installs and no others, as for the rest of the suite.
export FONTCONFIG_FILE=$(cd "$build_dir" && pwd)/test-fonts/fonts.conf
# and their face matches kept in the build, not in the user's cache folder.
export XDG_CACHE_HOME=$(cd "$build_dir" && pwd)/test-cache
# The notebooks closed here keep their window state in a folder of this run's,
# and no notebook of the user's own takes the place of the one a test starts.
XDG_STATE_HOME=$(mktemp -d)
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_STATE_HOME XDG_CONFIG_HOME
trap 'rm -rf "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"' EXIT
# A hang must fail the run, not hold CI until its own limit.
xvfb() { timeout --kill-after=10 300 xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" "$@"; }
xvfb "$build_dir/tests/test_pm_display_sdl" --gtest_brief=1
# The whole program, clicked through as a user would; then at twice the scale, on a desktop of twice the pels each way.
xvfb bash tests/e2e/kliv_e2e.sh "$build_dir"
PM_SCALE=2 timeout --kill-after=10 300 xvfb-run --auto-servernum --server-args="-screen 0 2560x1600x24 -nolisten tcp" \
  bash tests/e2e/kliv_e2e.sh "$build_dir"
# The icon theme of a running settings daemon.
xvfb bash tests/e2e/kliv_xsettings_e2e.sh "$build_dir"
# The first minute of use under a window manager: boxes, help, page keys, minimise and restore.
xvfb bash tests/e2e/kliv_journeys_e2e.sh "$build_dir"
# The same journeys at twice the scale, on a desktop of twice the pels each way.
PM_SCALE=2 timeout --kill-after=10 300 xvfb-run --auto-servernum --server-args="-screen 0 2560x1600x24 -nolisten tcp" \
  bash tests/e2e/kliv_journeys_e2e.sh "$build_dir"
# On a desktop with a window manager (openbox) and a panel's worth of margin: every top-level window is a host
# window of its own, moved, sized and closed by the window manager.
xvfb_wm() {
  timeout --kill-after=10 300 xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24 -nolisten tcp" \
    bash tests/e2e/with_openbox.sh "$@"
}
KLIV_XVFB_WM=1 xvfb_wm "$build_dir/tests/test_pm_display_sdl" --gtest_brief=1 --gtest_filter='HostWindowsOnXvfb.*'
xvfb_wm bash tests/e2e/kliv_host_e2e.sh "$build_dir"
# Finding in 10,000 entries: type, Enter, Esc, the page keys after it.
xvfb_wm bash tests/e2e/kliv_find_e2e.sh "$build_dir"
# A fresh account's desktop notebook, kept current while it runs; window state kept between starts; names from the shell.
xvfb_wm bash tests/e2e/kliv_desktop_e2e.sh "$build_dir"
# The X server dies under kliv after a window manager's restart, also with a menu or a modal box open.
timeout --kill-after=10 120 bash tests/e2e/kliv_lost_x_e2e.sh "$build_dir"
# The first minute on a Wayland desktop (a headless sway): on SDL's own Wayland driver, and through XWayland.
for mode in wayland xwayland; do
  timeout --kill-after=10 300 bash tests/e2e/kliv_wayland_e2e.sh "$build_dir" "$mode"
done
# Through the accessibility bus, as a screen reader meets it: a session bus of its own and the window manager.
timeout --kill-after=10 300 xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24 -nolisten tcp" \
  bash tests/e2e/kliv_access_e2e.sh "$build_dir"
# and at twice the scale, where what it finds lies in as many more of the screen's pixels.
PM_SCALE=2 timeout --kill-after=10 300 xvfb-run --auto-servernum --server-args="-screen 0 2560x1600x24 -nolisten tcp" \
  bash tests/e2e/kliv_access_e2e.sh "$build_dir"
