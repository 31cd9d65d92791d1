#!/usr/bin/env bash
# The first minute of use on a Wayland desktop: the built kliv on the sdl
# display under a headless sway (a tiling compositor), on SDL's own Wayland
# driver (mode wayland) or through XWayland (mode xwayland: with both there,
# SDL takes X, as it does on a user's Wayland session). Keys come by wtype
# through the compositor's virtual keyboard (by xdotool through XWayland),
# pictures of the whole output by grim; each journey checks that the picture
# changed and that it is the one before again afterwards: page keys, F1 and
# Esc, the system menu and Esc, a missing program's box answered by Enter,
# and the compositor's close, which ends the program with status 0. The
# bundled notebook and a small one are started STARTS times each (default 1).
# Last the compositor ends under the program, which must end within 2 s with
# status 1 and one line on its error output.
# With KLIV_E2E_START_ONLY=1 only the start is checked instead, on the sdl and
# the sdl-desktop display: a snapshot run that must end with status 0 (with
# a sanitizer's build, a report ends it otherwise). KLIV_E2E_KEEP=FOLDER keeps
# the pictures and logs there; KLIV_E2E_WRAP runs the program under a command
# (gdb, strace).
# sway runs as an ordinary user: run as root, the script makes one (kliv-e2e)
# and runs itself as it on a copy of the built program.
# Usage: kliv_wayland_e2e.sh BUILD_DIR [wayland|xwayland] [STARTS]
set -euo pipefail
. "$(dirname "$0")/lib.sh"
mode=${2:-wayland}
starts=${3:-1}
e2e_name="kliv wayland e2e ($mode)"
build_dir=$(cd "${1:-build}" && pwd)
case "$mode" in wayland | xwayland) ;; *) fail "unknown mode (wayland or xwayland)" ;; esac
tools=(sway swaymsg grim wtype)
[ "$mode" = xwayland ] && tools+=(Xwayland xdotool setxkbmap)
need_tools "${tools[@]}"

if [ "$(id -u)" -eq 0 ]; then
  user=kliv-e2e
  id -u "$user" >/dev/null 2>&1 || useradd --system --user-group --no-create-home --shell /usr/sbin/nologin "$user"
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  cp -a "$build_dir/bin" "$stage/bin"
  [ -d "$build_dir/test-fonts/files" ] && cp -a "$build_dir/test-fonts/files" "$stage/fonts"
  cp "$0" "$stage/run.sh"
  cp "$(dirname "$0")/lib.sh" "$stage/lib.sh"
  mkdir "$stage/home"
  chmod -R a+rX "$stage"
  chown "$user:" "$stage/home"
  status=0
  runuser -u "$user" -- env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY HOME="$stage/home" \
    bash "$stage/run.sh" "$stage" "$mode" "$starts" || status=$?
  exit "$status"
fi

e2e_begin "$e2e_name" "$build_dir"
sway_pid= hold=
e2e_stop="pid hold sway_pid"
e2e_at_exit() {
  if [ -n "${KLIV_E2E_KEEP:-}" ]; then cp "$work"/*.log "$KLIV_E2E_KEEP"/ 2>/dev/null || true; fi
}

# The project's fonts where the build keeps them (a copy made above, or the build's own).
fonts=$build_dir/fonts
[ -d "$fonts" ] || fonts=$build_dir/test-fonts/files
if [ -d "$fonts" ]; then
  printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
    "$fonts" "$work/font-cache" >"$work/fonts.conf"
  export FONTCONFIG_FILE=$work/fonts.conf
fi
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_STATE_HOME=$work/state
mkdir -m 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS=disabled:

xwayland=disable
[ "$mode" = xwayland ] && xwayland=force
cat >"$work/sway.conf" <<CONF
output HEADLESS-1 resolution 1280x1024
default_border none
default_floating_border none
focus_follows_mouse no
xwayland $xwayland
CONF
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 100); do
  socket=$(cd "$XDG_RUNTIME_DIR" && ls wayland-? 2>/dev/null | head -n 1 || true)
  SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n 1 || true)
  [ -n "$socket" ] && [ -n "$SWAYSOCK" ] && SWAYSOCK=$SWAYSOCK swaymsg -t get_version >/dev/null 2>&1 && break
  sleep 0.05
done
[ -n "${socket:-}" ] || { cat "$work/sway.log" >&2; fail "sway did not start"; }
export WAYLAND_DISPLAY=$socket SWAYSOCK
# A keyboard for the seat as long as the test runs: a headless compositor has
# none, and a program would otherwise lose its focus whenever wtype's own
# keyboard came and went. Its key makes it the seat's active keyboard again,
# whose keymap a program's new keyboard gets (SDL 2 fails on one without).
keyboard() {
  local old=$hold
  wtype -k Shift_L -s 3600000 &
  hold=$!
  sleep 0.2
  [ -z "$old" ] || kill "$old" 2>/dev/null || true
  # XWayland takes the keymap of that keyboard, which has only its one key:
  # xdotool's keys are given their usual places again.
  [ -z "${DISPLAY:-}" ] || setxkbmap -display "$DISPLAY" us >/dev/null 2>&1
}

unset DISPLAY SDL_VIDEODRIVER
if [ "$mode" = wayland ]; then
  export SDL_VIDEODRIVER=wayland
else
  swaymsg exec "echo \$DISPLAY >'$work/display'" >/dev/null
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  DISPLAY=$(cat "$work/display" 2>/dev/null || true)
  [ -n "$DISPLAY" ] || fail "sway gave no XWayland display"
  export DISPLAY
fi
keyboard

# Keys named as xdotool names them ("ctrl+Next"), one argument a chord.
press() {
  local chord
  for chord in "$@"; do
    if [ "$mode" = xwayland ]; then
      xdotool key "$chord"
      continue
    fi
    local IFS=+ parts=() down=() up=()
    read -r -a parts <<<"$chord"
    local key=${parts[-1]}
    for m in "${parts[@]:0:${#parts[@]}-1}"; do
      down+=(-M "$m")
      up+=(-m "$m")
    done
    wtype "${down[@]}" -k "$key" "${up[@]}"
  done
}
shot() { grim -t ppm "$work/$1.ppm"; }
# With KLIV_E2E_KEEP naming a folder, the pictures of the journeys and the logs are kept there.
keep() { [ -z "${KLIV_E2E_KEEP:-}" ] || cp "$work/$1.ppm" "$KLIV_E2E_KEEP/$mode-$1.ppm"; }
same() { cmp -s "$work/$1.ppm" "$work/$2.ppm"; }
# Waits until two pictures a little apart are the same.
settle() {
  shot settled
  for _ in $(seq 50); do
    sleep 0.2
    shot now
    same now settled && return 0
    cp "$work/now.ppm" "$work/settled.ppm"
  done
  return 1
}
kliv_windows() { swaymsg -t get_tree | grep -c "\"$1\": \"kliv\"" || true; }
start() {
  keyboard
  ${KLIV_E2E_WRAP:-} "$build_dir/bin/kliv" "$@" 2>>"$work/kliv.log" &
  pid=$!
  # Under XWayland the window is known by its X class.
  local key=app_id
  [ "$mode" = xwayland ] && key=class
  for _ in $(seq 200); do
    [ "$(kliv_windows "$key")" -gt 0 ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/kliv.log" >&2; fail "the program ended at its start"; }
    sleep 0.05
  done
  [ "$(kliv_windows "$key")" -gt 0 ] || fail "no window appeared"
  settle || fail "the window does not settle"
}
# The compositor's close (as its close key or button gives it) ends the program with status 0.
close() {
  local key=app_id
  [ "$mode" = xwayland ] && key=class
  swaymsg "[$key=\"kliv\"] kill" >/dev/null
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "$1: the compositor's close did not end the program"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || { cat "$work/kliv.log" >&2; fail "$1: exit code $status"; }
}

{
  notebook_head "Journeys"
  cat <<DAT
PAGE "First" "Entries whose programs are missing" "status one" "One"
ITEM "/nonexistent/one" "" "" "Missing one" "$work"
ITEM "/nonexistent/two" "" "" "Missing two" "$work"
PAGE "Second" "Second page" "status two" "Two"
ITEM "/nonexistent/three" "" "" "Missing three" "$work"
DAT
} >"$work/J.DAT"
profiles_without_logo
export PM_DISPLAY=sdl
unset PM_SCREEN PM_SCALE GDK_SCALE QT_SCALE_FACTOR

if [ "${KLIV_E2E_START_ONLY:-}" = 1 ]; then
  keyboard
  for display in sdl sdl-desktop; do
    status=0
    PM_DISPLAY=$display PM_SNAPSHOT="$work/$display.png" timeout 120 ${KLIV_E2E_WRAP:-} "$build_dir/bin/kliv" \
      "$work/J.DAT" 2>>"$work/kliv.log" || status=$?
    [ "$status" -eq 0 ] || { cat "$work/kliv.log" >&2; fail "the start on the $display display: exit code $status"; }
    [ -s "$work/$display.png" ] || fail "the start on the $display display wrote no picture"
  done
  echo "kliv wayland e2e ($mode): the start passed"
  exit 0
fi

for round in $(seq "$starts"); do
  # The small notebook, through the first minute of use.
  start "$work/J.DAT"
  shot notebook
  keep notebook
  press ctrl+Next
  wait_change notebook || fail "Ctrl+PgDn turned no page"
  settle || true
  keep settled
  press ctrl+Prior
  wait_same notebook || fail "Ctrl+PgUp did not turn back"
  press alt+Next
  wait_change notebook || fail "Alt+PgDn turned no page"
  press alt+Prior
  wait_same notebook || fail "Alt+PgUp did not turn back"
  press F1
  wait_change notebook || fail "F1 showed no help window"
  settle || true
  cp "$work/settled.ppm" "$work/help.ppm" && keep help
  press Escape
  wait_same notebook || fail "the notebook is not as before after the help window"
  # The system menu: drawn inside the notebook on Wayland, a window of its own through XWayland.
  press alt+space
  wait_change notebook || fail "Alt+Space opened no system menu"
  settle || true
  cp "$work/settled.ppm" "$work/menu.ppm" && keep menu
  press Escape
  wait_same notebook || fail "the notebook is not as before after the system menu"
  press Return
  wait_change notebook || fail "Enter on a missing program showed no box"
  settle || true
  cp "$work/settled.ppm" "$work/box.ppm" && keep box
  press Return
  wait_same notebook || fail "the notebook is not as before after the box answered by Enter"
  close "the small notebook (start $round)"

  # The bundled notebook, by its name: drawn, a page turned and back, closed.
  start KLIV.DAT
  shot bundled
  keep bundled
  press ctrl+Next
  wait_change bundled || fail "the bundled notebook: Ctrl+PgDn turned no page"
  press ctrl+Prior
  wait_same bundled || fail "the bundled notebook: Ctrl+PgUp did not turn back"
  close "the bundled notebook (start $round)"
done
# The compositor goes away under the program: it ends within 2 s, with status 1 and one line on its error output.
start "$work/J.DAT"
: >"$work/kliv.log"
kill -KILL "$sway_pid"
wait "$sway_pid" 2>/dev/null || true
sway_pid=
program_ends_with_host "$(date +%s%N)" "the compositor's end"
[ "$ms" -le 2000 ] && [ "$status" -eq 1 ] && [ "$(wc -l <"$work/kliv.log")" -eq 1 ] ||
  fail "the compositor's end: exit code $status after $ms ms with: $(cat "$work/kliv.log")"
echo "kliv wayland e2e ($mode): passed ($starts start(s) of each notebook; ended $ms ms after the compositor)"
