#!/usr/bin/env bash
# Finding on a desktop with a window manager (run it through xvfb-run and with_openbox.sh): in a notebook of
# 10,000 entries on 100 pages, typing the first letters of an entry on page 73 selects it, Enter starts it
# and counts it in the launch history, Esc shows the first page again to the pixel, and the page keys work
# after it. Usage: kliv_find_e2e.sh BUILD_DIR; with KLIV_FIND_SHOTS=DIR the first page and the Found page are
# kept there as xwd pictures.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin "kliv find e2e" "${1:-build}"

write_recorder
{
  echo 'TITLE = "Find"'
  for ((i = 0; i < 10000; i++)); do
    (( i % 100 == 0 )) && echo "PAGE \"Page $((i / 100))\" \"\" \"Status $((i / 100))\" \"P$((i / 100))\""
    if (( i == 7345 )); then
      echo "ITEM \"$work/record.sh\" \"$work/marker found\" \"\" \"Zebra recorder\" \"$work\""
    else
      echo "ITEM \"prog$i\" \"\" \"\" \"Entry $i\" \"\""
    fi
  done
} >"$work/FIND.DAT"
profiles_without_logo
export PM_DISPLAY=sdl XDG_STATE_HOME="$work/state"
unset PM_SCREEN PM_SCALE

# The window as the X server shows it, once two looks in a row agree.
shot() {
  local last=
  for _ in $(seq 50); do
    xwd -silent -id "$win" >"$work/$1.xwd"
    [ -n "$last" ] && cmp -s "$work/$1.xwd" "$last" && return 0
    cp "$work/$1.xwd" "$work/$1.prev"
    last="$work/$1.prev"
    sleep 0.1
  done
  return 1
}

"$build_dir/bin/kliv" "$work/FIND.DAT" &
pid=$!
win=$(first_window --onlyvisible --name '^Find$') || fail "no notebook window appeared"
xdotool windowfocus --sync "$win"
shot first || fail "the notebook does not settle"

xdotool type --delay 50 zeb
shot found || fail "the Found page does not settle"
[ -n "${KLIV_FIND_SHOTS:-}" ] && cp "$work/found.xwd" "$work/first.xwd" "$KLIV_FIND_SHOTS/"
cmp -s "$work/first.xwd" "$work/found.xwd" && fail "typing showed nothing"
xdotool key Return
wait_for "$work/marker" || fail "Enter on the match started nothing"
[ "$(cat "$work/marker")" = "$work/marker found" ] || fail "Enter started: $(cat "$work/marker")"
for _ in $(seq 50); do
  grep -qs "record.sh" "$work/state/kliv/history" && break
  sleep 0.1
done
grep -qs "record.sh" "$work/state/kliv/history" || fail "the start is not in the launch history"

xdotool key Escape
shot back || fail "the notebook does not settle after Esc"
cmp -s "$work/first.xwd" "$work/back.xwd" || fail "after Esc the first page is not as it was"

# The page keys work after a find as before it.
xdotool key ctrl+Next
shot turned || fail "the notebook does not settle after Ctrl+PgDn"
cmp -s "$work/first.xwd" "$work/turned.xwd" && fail "Ctrl+PgDn after the find turned no page"
xdotool key ctrl+Prior
shot again || fail "the notebook does not settle after Ctrl+PgUp"
cmp -s "$work/first.xwd" "$work/again.xwd" || fail "Ctrl+PgUp did not bring the first page back as it was"

wmctrl -i -c "$win"
program_ends "the window manager's close"
echo "kliv find e2e: passed"
