#!/usr/bin/env bash
# Runs a command on the current X server (DISPLAY) under openbox, as on a
# user's desktop: the window manager is started first and ended afterwards.
# A top margin of 40 pixels stands for a panel, so the work area is smaller
# than the screen. Usage: with_openbox.sh COMMAND [ARGS...]
set -euo pipefail
config=$(mktemp -d)
cat >"$config/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>40</top><bottom>0</bottom><left>0</left><right>0</right></margins>
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
</openbox_config>
XML
openbox --config-file "$config/rc.xml" >"$config/openbox.log" 2>&1 &
wm=$!
cleanup() {
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
  rm -rf "$config"
}
trap cleanup EXIT
for _ in $(seq 100); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.05
done
wmctrl -m >/dev/null 2>&1 || { cat "$config/openbox.log" >&2; echo "with_openbox: the window manager did not start" >&2; exit 1; }
status=0
"$@" || status=$?
exit "$status"
