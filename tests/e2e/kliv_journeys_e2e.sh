#!/usr/bin/env bash
# The first minute of use, end to end: the built kliv on the sdl-desktop display
# of an X server with a window manager (run it under xvfb-run), driven by
# xdotool.
# Each journey takes a picture of the window before it and checks that,
# after the box, the help window, the minimise or the page turns, the window
# shows exactly what it showed before: nothing left white, nothing inactive.
# Usage: kliv_journeys_e2e.sh BUILD_DIR [SHOTS_DIR]
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin "kliv journeys" "${1:-build}"
shots=${2:-}
wm=
e2e_stop="pid wm"
need_tools xdotool xwd xwininfo openbox

# A window manager that keeps no keys for itself, so that Alt+Space reaches the program.
cat >"$work/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard></keyboard></openbox_config>
XML
openbox --sm-disable --config-file "$work/rc.xml" >/dev/null 2>&1 &
wm=$!
sleep 0.5

{
  notebook_head "Journeys"
  cat <<DAT
PAGE "First" "Entries whose programs are missing" "status one" "One"
ITEM "/nonexistent/one" "" "" "Missing one" "$work"
ITEM "/nonexistent/two" "" "" "Missing two" "$work"
PAGE "Second" "Second page" "status two" "Two"
ITEM "/nonexistent/three" "" "" "Missing three" "$work"
PAGE "Third" "Third page" "status three" "Three"
ITEM "/nonexistent/four" "" "" "Missing four" "$work"
DAT
} >"$work/J.DAT"

# The whole desktop in one window: every journey is one picture of it.
# At PM_SCALE=N the desktop has N times the pels each way, so that the windows have the same room.
n=${PM_SCALE:-1}
export PM_DISPLAY=sdl-desktop PM_SCREEN=$((1024 * n))x$((768 * n)) PM_USER_INI="$work/user.ini"
export HELP="$(cd "$(dirname "$0")/../../data" && pwd)"

# A picture of the program's window, as the X server has it.
shot() { xwd -silent -id "$win" >"$work/$1.xwd"; }
same() { cmp -s "$work/$1.xwd" "$work/$2.xwd"; }
keep() { [ -z "$shots" ] || cp "$work/$1.xwd" "$shots/$1.xwd"; }
start() {
  "$build_dir/bin/kliv" "$work/J.DAT" &
  pid=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) || fail "no window appeared"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  sleep 1
}
stop() {
  xdotool key alt+F4 || true
  program_ends "Alt+F4"
}

# The start-up dialog waits for its button (no logo time): Ctrl+F shows the
# font box, Enter answers it, and Enter then presses the dialog's button.
printf '[PM_ControlPanel]\n' >"$work/system.ini"
export PM_SYSTEM_INI="$work/system.ini"
start
sleep 1
shot dialog
keep dialog
xdotool key ctrl+f
wait_change dialog || fail "Ctrl+F showed no font box"
shot fontbox
keep fontbox
xdotool key Return
wait_same dialog || fail "the start-up dialog is not as before after the font box"
xdotool key Return
wait_change dialog || fail "Enter did not end the start-up dialog"
sleep 1
shot notebook
keep notebook

# Enter on an entry whose program is missing: the failure box; Enter answers it.
xdotool key Return
wait_change notebook || fail "no launch-failure box"
shot failure
keep failure
xdotool key Return
wait_same notebook || fail "the notebook is not as before after the box answered by Enter"

# The same box answered by a click on its button, where the box shows it.
xdotool key Return
wait_change notebook || fail "no launch-failure box the second time"
# The box is drawn in the program's window, centred on its desktop,
# or, where top-level windows have windows of their own, is its own window.
geometry() {
  xwininfo -id "$1" | awk -F: '/Absolute upper-left X/{x=$2} /Absolute upper-left Y/{y=$2} /Width/{w=$2} /Height/{h=$2}
                               END{print x + 0, y + 0, w + 0, h + 0}'
}
box=$(xdotool search --onlyvisible --pid "$pid" | grep -vx "$win" | tail -n 1 || true)
if [ -n "$box" ]; then
  read -r bx by bw bh < <(geometry "$box")
  xdotool mousemove $((bx + bw / 2)) $((by + bh - 22 * n)) click 1
else
  read -r bx by bw bh < <(geometry "$win")
  xdotool mousemove $((bx + 511 * n)) $((by + 438 * n)) click 1
fi
wait_same notebook || fail "the notebook is not as before after the box answered by a click"

# F1 opens the help window, Esc closes it.
xdotool key F1
wait_change notebook || fail "F1 showed no help window"
shot help
keep help
xdotool key Escape
wait_same notebook || fail "the notebook is not as before after the help window"

# Esc in the page does nothing.
xdotool key Escape
sleep 0.3
shot now
same now notebook || fail "Esc in the page changed the notebook"

# Each key that turns the page, and back.
for keys in "ctrl+Next ctrl+Prior" "alt+Next alt+Prior" "Tab Down Return Up space Tab"; do
  xdotool key $keys
  sleep 0.5
  wait_same notebook || fail "the notebook is not as before after: $keys"
done
xdotool key ctrl+Next
wait_change notebook || fail "Ctrl+PgDn turned no page"
shot second
keep second
xdotool key ctrl+Prior
wait_same notebook || fail "Ctrl+PgUp did not turn back"

# Alt+Space opens the system menu inside a page; Esc closes it.
xdotool key alt+space
wait_change notebook || fail "Alt+Space opened no system menu"
shot sysmenu
keep sysmenu
xdotool key Escape
wait_same notebook || fail "the notebook is not as before after the system menu"

# Minimised by its button, back by a double-click on the icon.
xdotool key alt+space n
wait_change notebook || fail "the window did not minimise"
shot minimised
keep minimised
# The icon lies at the lower left of the desktop.
read -r wx wy ww wh < <(geometry "$win")
xdotool mousemove $((wx + 32 * n)) $((wy + wh - 32 * n)) click --repeat 2 --delay 80 1
wait_same notebook || fail "the notebook is not as before after minimise and double-click"

stop
echo "kliv journeys: passed"
