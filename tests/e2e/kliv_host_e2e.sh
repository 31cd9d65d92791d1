#!/usr/bin/env bash
# End to end on a desktop: the built kliv on the sdl display under a window
# manager (run it through xvfb-run on a 1920x1080 screen and with_openbox.sh,
# whose panel margin makes the work area smaller than the screen). The
# notebook is an X window of its own, centred on the work area and sized by
# its percentages of it, in the task list with its icon under the class kliv; a double-click
# on an entry starts it; the help window and the launch-failure box are X
# windows of their own, transient for the notebook (the box modal); the window manager's
# close ends the program with status 0; at PM_SCALE=2 the window keeps its size
# with everything in it drawn twice as large, and a click lands on the entry. Usage: kliv_host_e2e.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin "kliv host e2e" "${1:-build}"

write_recorder
{
  notebook_head "End to end"
  cat <<DAT
PAGE "First" "Double-click" "status one" "Everyday"
ITEM "$work/record.sh" "$work/marker1 first page" "" "Recorder one" "$work"
ITEM "/nonexistent/program" "" "" "Missing program" "$work"
DAT
} >"$work/E2E.DAT"
profiles_without_logo
export PM_DISPLAY=sdl
unset PM_SCREEN PM_SCALE GDK_SCALE QT_SCALE_FACTOR

window_named() { first_window --onlyvisible --name "$1"; }
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2}
                           END{print x, y, w, h}'
}
near() { [ $(( $1 - $2 )) -le 1 ] && [ $(( $2 - $1 )) -le 1 ]; }
read -r area_x area_y area_w area_h < <(xprop -root _NET_WORKAREA | sed 's/.*= *//; s/,/ /g')

# The notebook as a window of the desktop.
"$build_dir/bin/kliv" "$work/E2E.DAT" &
pid=$!
win=$(window_named "End to end") || fail "no notebook window appeared"
read -r x y w h < <(geometry "$win")
near "$w" $(( area_w * 60 / 100 )) && near "$h" $(( area_h * 65 / 100 )) || fail "size ${w}x$h on a work area of ${area_w}x$area_h"
near "$x" $(( area_x + (area_w - w) / 2 )) && near "$y" $(( area_y + (area_h - h) / 2 )) ||
  fail "at $x,$y: not centred on the work area $area_x,$area_y ${area_w}x$area_h"
xprop -id "$win" WM_CLASS | grep -q '"kliv", "kliv"' || fail "class: $(xprop -id "$win" WM_CLASS)"
xprop -id "$win" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "the notebook is not in the task list"
xprop -id "$win" _NET_WM_ICON | grep -q "Icon (" || fail "the notebook's window has no icon"

# A double-click on the entry starts it.
entry_x=544 entry_y=150
xdotool mousemove --window "$win" $entry_x $entry_y click --repeat 2 --delay 60 1
wait_for "$work/marker1" || fail "the double-click started nothing"

# F1 shows the help window, a window of its own above the notebook.
xdotool key F1
help=$(window_named "KLIV Help") || fail "F1 showed no help window"
xprop -id "$help" WM_TRANSIENT_FOR | grep -q "$(printf '%#x' "$win")" ||
  fail "the help window is not transient for the notebook: $(xprop -id "$help" WM_TRANSIENT_FOR)"

# The launch-failure box of an entry whose program is missing: a window of its own, transient for the
# notebook and modal for it.
xdotool key Escape
sleep 0.3
xdotool windowfocus --sync "$win" key Down Return
box=$(window_named "Missing program|Error") || fail "no launch-failure box"
xprop -id "$box" WM_TRANSIENT_FOR | grep -q "$(printf '%#x' "$win")" ||
  fail "the launch-failure box is not transient for the notebook: $(xprop -id "$box" WM_TRANSIENT_FOR)"
xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the launch-failure box is not modal"
xdotool windowfocus --sync "$box" key Return
sleep 0.3

# Minimised by PM's own minimise (the system menu's Minimize), the host window is iconified; the window
# manager's restore brings the notebook back.
xdotool windowfocus --sync "$win"
for _ in $(seq 50); do
  xprop -root _NET_ACTIVE_WINDOW | grep -q "$(printf '%#x' "$win")" && break
  sleep 0.1
done
xdotool key alt+space
sleep 0.5
xdotool key n
for _ in $(seq 50); do
  xprop -id "$win" WM_STATE | grep -q Iconic && break
  sleep 0.1
done
xprop -id "$win" WM_STATE | grep -q Iconic || fail "minimised, the window is not iconified: $(xprop -id "$win" WM_STATE)"
wmctrl -i -a "$win"
for _ in $(seq 50); do
  xprop -id "$win" WM_STATE | grep -q Normal && break
  sleep 0.1
done
xprop -id "$win" WM_STATE | grep -q Normal || fail "the window manager's restore did not bring the window back"
read -r x2 y2 w2 h2 < <(geometry "$win")
[ "${w2}x$h2" = "${w}x$h" ] || fail "restored at ${w2}x$h2, not ${w}x$h"

# The window manager's close ends the program.
wmctrl -i -c "$win"
program_ends "close"

# Twice the scale: the desktop keeps the screen's pixels and the frame its share of them, while texts, icons
# and metrics are twice their size; a click on the first entry (500, 295 from the window's top left) lands on it.
rm -f "$work/marker1"
PM_SCALE=2 "$build_dir/bin/kliv" "$work/E2E.DAT" &
pid=$!
win=$(window_named "End to end") || fail "scale 2: no notebook window appeared"
read -r x y w h < <(geometry "$win")
near "$w" $(( area_w * 60 / 100 )) && near "$h" $(( area_h * 65 / 100 )) ||
  fail "scale 2: size ${w}x$h on a work area of ${area_w}x$area_h"
xdotool mousemove --window "$win" 500 295 click --repeat 2 --delay 60 1
wait_for "$work/marker1" || fail "scale 2: the double-click started nothing"
xdotool windowfocus --sync "$win" key alt+F4
program_ends "scale 2: Alt+F4"

# A snapshot run writes the composed desktop and ends by itself.
PM_SNAPSHOT="$work/shot.png" timeout 30 "$build_dir/bin/kliv" "$work/E2E.DAT" || fail "the snapshot run failed"
[ -s "$work/shot.png" ] || fail "the snapshot run wrote no picture"
echo "kliv host e2e: passed"
