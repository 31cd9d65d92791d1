#!/usr/bin/env bash
# The X server dies under the built kliv (the sdl display, under openbox, whose
# restart leaves the program's windows with a window manager that did not map
# them): in the notebook, with a menu open and in a modal message box, kliv
# must end within 2 s, with status 1 and one line on its error output, without
# calling into the dead connection on its way out. Each case has an Xvfb
# server of its own, killed by the test. Usage: kliv_lost_x_e2e.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin "kliv lost X e2e" "${1:-build}"
need_tools Xvfb openbox xdotool wmctrl
server= wm=
e2e_stop="pid wm server"
e2e_signal=KILL

{
  notebook_head "Lost server"
  cat <<DAT
PAGE "First" "An entry whose program is missing" "status one" "One"
ITEM "/nonexistent/one" "" "" "Missing one" "$work"
DAT
} >"$work/J.DAT"
profiles_without_logo
# A window manager that keeps no keys for itself, so that Alt+Space reaches the program.
cat >"$work/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard></keyboard></openbox_config>
XML
export PM_DISPLAY=sdl SDL_VIDEODRIVER=x11
export XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config DBUS_SESSION_BUS_ADDRESS=disabled:
unset WAYLAND_DISPLAY PM_SCREEN PM_SCALE

wm_answers() {
  for _ in $(seq 100); do
    wmctrl -m >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

for state in notebook menu box; do
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  server=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=:$(cat "$work/display")
  openbox --sm-disable --config-file "$work/rc.xml" >/dev/null 2>&1 &
  wm=$!
  wm_answers || fail "openbox did not start"

  "$build_dir/bin/kliv" "$work/J.DAT" 2>"$work/stderr" &
  pid=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name "Lost server" | head -n 1) || fail "$state: no window appeared"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  case "$state" in
    menu) xdotool key alt+space ;;
    box)
      xdotool key Return
      timeout 10 xdotool search --sync --onlyvisible --name "Error" >/dev/null || fail "box: no message box appeared"
      ;;
  esac
  sleep 0.5
  # The window manager starts again; the program's windows stay.
  openbox --restart
  sleep 0.5
  wm_answers || fail "$state: openbox did not come back"
  kill -0 "$pid" 2>/dev/null || fail "$state: the program ended before the server did"

  kill -KILL "$server"
  wait "$server" 2>/dev/null || true
  server=
  program_ends_with_host "$(date +%s%N)" "$state"
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
  wm=
  [ "$ms" -le 2000 ] || fail "$state: the program took $ms ms to end"
  [ "$status" -eq 1 ] || fail "$state: exit code $status, not 1"
  lines=$(wc -l <"$work/stderr")
  [ "$lines" -eq 1 ] && grep -q 'connection to the X server' "$work/stderr" ||
    fail "$state: its error output is not one line about the X server: $(cat "$work/stderr")"
  echo "kliv lost X e2e: $state: ended in $ms ms: $(cat "$work/stderr")"
done
echo "kliv lost X e2e: passed"
