#!/usr/bin/env bash
# End to end: the built kliv on the sdl-desktop display of an X server (run it under
# xvfb-run), driven with xdotool as a user would: a double-click on an entry
# starts its program, a click on a tab shows the other page, the wheel scrolls
# a long list, Alt+F4 ends the program with exit code 0. At PM_SCALE=N the desktop
# has N times the pels each way and the points clicked are N times as far out.
# Usage: kliv_e2e.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin "kliv e2e" "${1:-build}"

write_recorder
{
  notebook_head "End to end"
  cat <<DAT
PAGE "First" "Double-click" "status one" "Everyday"
ITEM "$work/record.sh" "$work/marker1 first page" "" "Recorder one" "$work"
PAGE "Second" "Double-click" "status two" "Office"
ITEM "$work/record.sh" "$work/marker2 second page" "" "Recorder two" "$work"
PAGE "Third" "Scroll" "status three" "System"
$(for i in $(seq 0 11); do echo "ITEM \"$work/record.sh\" \"$work/marker3 entry $i\" \"\" \"Long list entry $i\" \"$work\""; done)
DAT
} >"$work/E2E.DAT"
profiles_without_logo

n=${PM_SCALE:-1}
export PM_DISPLAY=sdl-desktop PM_SCREEN=$((1024 * n))x$((768 * n))
"$build_dir/bin/kliv" "$work/E2E.DAT" &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) || fail "no window appeared"
sleep 1

# Desktop coordinates from the top left at scale 1: the first entry of the page, the second
# and third tabs, the status line.
entry_x=$((480 * n)) entry_y=$((280 * n)) tab_x=$((780 * n)) tab_y=$((207 * n)) tab3_y=$((233 * n))
status_x=$((465 * n)) status_y=$((609 * n))
xdotool mousemove --window "$win" $entry_x $entry_y click --repeat 2 --delay 60 1
wait_for "$work/marker1" || fail "the double-click started nothing"
[ "$(cat "$work/marker1")" = "$work/marker1 first page" ] || fail "unexpected arguments: $(cat "$work/marker1")"

xdotool mousemove --window "$win" $tab_x $tab_y click 1
sleep 0.5
xdotool mousemove --window "$win" $entry_x $entry_y click --repeat 2 --delay 60 1
wait_for "$work/marker2" || fail "the second tab's entry did not start"

# A notch of the wheel over the long list scrolls it three entries: the first
# row then holds entry 3.
xdotool mousemove --window "$win" $tab_x $tab3_y click 1
sleep 0.5
xdotool mousemove --window "$win" $entry_x $entry_y click 5
sleep 0.3
xdotool mousemove --window "$win" $entry_x $entry_y click --repeat 2 --delay 60 1
wait_for "$work/marker3" || fail "no entry of the long list started"
[ "$(cat "$work/marker3")" = "$work/marker3 entry 3" ] || fail "the wheel scrolled to: $(cat "$work/marker3")"

# Alt+F4 in the notebook (a click on its status line gives it the focus) closes the window.
xdotool mousemove --window "$win" $status_x $status_y click 1
sleep 0.3
kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "ended with $? on a click on the status line"; }
xdotool windowfocus --sync "$win" key alt+F4
program_ends "Alt+F4"
echo "kliv e2e: passed"
