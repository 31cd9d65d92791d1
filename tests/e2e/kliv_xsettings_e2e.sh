#!/usr/bin/env bash
# The icon theme of the desktop's settings daemon (XSETTINGS, Net/IconThemeName),
# where one runs, is the theme that kvc import and kliv's loader take, before
# GTK's settings files. Run it under xvfb-run. Usage: kliv_xsettings_e2e.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin "xsettings e2e" "${1:-build}"
daemon=
e2e_stop=daemon
need_tools xsettingsd

# One entry whose icon both the daemon's theme and hicolor have; GTK's settings name a third theme.
mkdir -p "$work/data/applications" "$work/config/gtk-3.0" "$work/home"
printf '[Desktop Entry]\nType=Application\nName=Shown\nExec=true\nIcon=fixture-icon\n' >"$work/data/applications/shown.desktop"
for theme in Daemon Gtk hicolor; do
  mkdir -p "$work/data/icons/$theme/32x32/apps"
  printf '[Icon Theme]\nName=%s\nDirectories=32x32/apps\n[32x32/apps]\nSize=32\n' "$theme" >"$work/data/icons/$theme/index.theme"
  cp "$build_dir/packaging/hicolor/32x32/apps/"*.png "$work/data/icons/$theme/32x32/apps/fixture-icon.png"
done
printf '[Settings]\ngtk-icon-theme-name=Gtk\n' >"$work/config/gtk-3.0/settings.ini"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/none
theme_taken() {
  "$build_dir/bin/kvc" import --data-dirs "$work/data" -o - 2>/dev/null | sed -n 's|^ITEM .*/icons/\([^/]*\)/32x32/.*|\1|p'
}

[ "$(theme_taken)" = Gtk ] || fail "without a settings daemon the theme is $(theme_taken), not GTK's"
printf 'Net/IconThemeName "Daemon"\n' >"$work/xsettingsd.conf"
xsettingsd -c "$work/xsettingsd.conf" 2>"$work/xsettingsd.log" &
daemon=$!
# The daemon owns its selection a moment after it starts.
for _ in $(seq 50); do
  [ "$(theme_taken)" = Daemon ] && break
  sleep 0.1
done
[ "$(theme_taken)" = Daemon ] || fail "with a settings daemon the theme is $(theme_taken), not the daemon's"
echo "xsettings e2e: passed"
