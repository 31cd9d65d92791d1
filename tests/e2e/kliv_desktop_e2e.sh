#!/usr/bin/env bash
# End to end on a fresh account under a window manager (run it through
# xvfb-run on a 1920x1080 screen and with_openbox.sh): kliv without arguments
# shows the desktop's applications; a desktop entry written while it runs can
# be started within a second, one removed goes, and the page and entry stay;
# sized, turned to page 3 and at its 4th entry, it opens so again, and with a
# broken state file as the data file says, without a box; a data file is found
# in the current folder, also as ./NAME; kvc import -o makes a missing folder.
# Usage: kliv_desktop_e2e.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin "kliv desktop e2e" "${1:-build}"

# A fresh account: an empty home, one data folder with a few applications.
export HOME="$work/home" XDG_DATA_DIRS="$work/sys"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_DATA_HOME XDG_CURRENT_DESKTOP PM_SCREEN PM_SCALE
mkdir -p "$HOME" "$work/sys/applications"
entry() {  # FILE NAME CATEGORY [MARKER]
  printf '[Desktop Entry]\nType=Application\nName=%s\nExec=/bin/sh -c "echo started > %s"\nCategories=%s;\n' \
    "$2" "${4:-/dev/null}" "$3" >"$work/sys/applications/$1.desktop"
}
for page in Game Graphics Office; do
  for i in 1 2 3 4 5; do entry "$page$i" "$page program $i" "$page"; done
done
profiles_without_logo
export PM_DISPLAY=sdl
kliv="$build_dir/bin/kliv"

window() { first_window --onlyvisible --pid "$pid"; }
geometry() { xdotool getwindowgeometry "$1" | awk '/Position/{p=$2} /Geometry/{print p, $2}'; }
size_of() { geometry "$1" | awk '{print $2}'; }
start() {
  "$kliv" "$@" &
  pid=$!
  win=$(window) || fail "no notebook window appeared for: kliv $*"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  sleep 0.8
}
stop() {
  xdotool windowfocus --sync "$win" key alt+F4 || true
  program_ends "Alt+F4"
}
pels() { import -window "$win" "$work/$1.png"; [ -z "${KLIV_SHOTS:-}" ] || cp "$work/$1.png" "$KLIV_SHOTS/"; }

# The desktop's applications, made into the cache.
start
[ -s "$HOME/.cache/kliv/desktop.kv" ] || fail "no desktop notebook cache"
name=$(xdotool getwindowname "$win")
[ "$name" = Programs ] || fail "the notebook shown is '$name', not the desktop's"

# Page 3 (Office), its 4th entry; a new entry on that page sorts before it.
xdotool key ctrl+Next ctrl+Next Down Down Down
sleep 0.3
entry Office0 "Office program 0" Office "$work/started"
sleep 1
# The new entry is the first of the page: Home and Enter start it.
pels before-start
xdotool key Home Return
for _ in $(seq 20); do [ -s "$work/started" ] && break; sleep 0.1; done
[ -s "$work/started" ] || fail "the entry written while kliv ran could not be started within a second"
rm -f "$work/sys/applications/Office2.desktop"
sleep 1
pels after-remove
stop
grep -q "Office program 0" "$HOME/.cache/kliv/desktop.kv" || fail "the cache lacks the new entry"
grep -q "Office program 2" "$HOME/.cache/kliv/desktop.kv" && fail "the removed entry is still in the cache"

# Sized, moved, on page 3 at its 4th entry, closed: it opens so again.
start
xdotool windowsize "$win" 900 560
xdotool windowmove "$win" 300 200
sleep 0.5
xdotool windowfocus --sync "$win" key Home Down Down Down
sleep 0.3
size=$(geometry "$win")
pels left
stop
start
[ "$(geometry "$win")" = "$size" ] || fail "opened at $(geometry "$win"), not $size"
pels again
cmp -s <(convert "$work/left.png" rgb:-) <(convert "$work/again.png" rgb:-) || fail "page or entry not as left"
stop

# Maximised by the window manager and closed: it opens maximised.
start
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
sleep 0.5
stop
grep -q '^Maximized=1' "$HOME/.local/state/kliv/state.ini" || fail "the maximised window was not kept as such"
start
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED || fail "left maximised, it opens unmaximised"
wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
sleep 0.5
[ "$(geometry "$win")" = "$size" ] || fail "unmaximised at $(geometry "$win"), not $size"
stop

# A broken state file: the data file's size, and no box.
printf '[Notebook]\nFile=%s\nFrame=x\n' "$HOME/.cache/kliv/desktop.kv" >"$HOME/.local/state/kliv/state.ini"
start
[ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -eq 1 ] || fail "a box came with the broken state file"
[ "$(size_of "$win")" != "$(echo "$size" | awk '{print $2}')" ] || fail "the broken state file kept the size"
stop

# Names from the shell.
mkdir -p "$work/notes"
printf 'TITLE = "My notes"\nPAGE "Notes" "d" "s" "Notes"\nITEM "/bin/true" "" "" "A note"\n' >"$work/notes/my.dat"
for name in my.dat ./my.dat; do
  (cd "$work/notes" && "$kliv" "$name") &
  pid=$!
  win=$(window) || fail "kliv $name: no window"
  sleep 0.5
  [ "$(xdotool getwindowname "$win")" = "My notes" ] || fail "kliv $name shows '$(xdotool getwindowname "$win")'"
  stop
done

# The documented first step into a folder that is not there yet.
"$build_dir/bin/kvc" import -o "$HOME/.config/kliv/KLIV.DAT" 2>/dev/null || fail "kvc import -o into a missing folder failed"
[ -s "$HOME/.config/kliv/KLIV.DAT" ] || fail "kvc import wrote nothing"
echo "kliv desktop e2e: passed"
