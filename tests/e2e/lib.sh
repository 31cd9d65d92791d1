# The pieces every end-to-end script shares; a script sources it after `set -euo pipefail`.
#
# e2e_begin NAME BUILD_DIR sets build_dir (absolute) and work (a folder of the run's files) and names the
# script in fail's lines. At exit the processes whose ids are in the variables listed in e2e_stop ("pid"
# unless the script says otherwise) get e2e_signal (TERM) and are waited for, e2e_at_exit runs where the
# script defines one, and work is removed.
e2e_stop=pid
e2e_signal=TERM
e2e_begin() {
  e2e_name=$1
  build_dir=$(cd "${2:-build}" && pwd)
  work=$(mktemp -d)
  pid=
  trap e2e_cleanup EXIT
}
e2e_cleanup() {
  local name
  for name in $e2e_stop; do
    [ -n "${!name:-}" ] && kill "-$e2e_signal" "${!name}" 2>/dev/null || true
  done
  for name in $e2e_stop; do
    [ -n "${!name:-}" ] && wait "${!name}" 2>/dev/null || true
  done
  if declare -F e2e_at_exit >/dev/null; then e2e_at_exit || true; fi
  rm -rf "$work"
}
fail() { echo "${e2e_name:-e2e}: $*" >&2; exit 1; }
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
  done
}

# An entry's program that writes its arguments into the marker file its first argument names.
write_recorder() {
  printf '#!/bin/sh\necho "$*" > "$1"\n' >"$work/record.sh"
  chmod +x "$work/record.sh"
}
# The head of a notebook with the window and fonts of the bundled one, so that entries and tabs stand
# where the scripts' coordinates expect them.
notebook_head() {
  printf 'TITLE = "%s"\nFONT = "8.Helv.ISO.Bold"\nFONTSMALL = "8.Helv.ISO"\nFONTLARGE = "18.Helv.ISO.Bold"\n' "$1"
  printf 'WIDTH = 60\nHEIGHT = 65\n'
}
# Profiles of the run's own, whose start-up dialog ends by itself at once.
profiles_without_logo() {
  printf '[PM_ControlPanel]\nLogoDisplayTime=0\n' >"$work/system.ini"
  export PM_SYSTEM_INI="$work/system.ini" PM_USER_INI="$work/user.ini"
}

# Waits up to 10 s until the file named has something in it.
wait_for() {
  for _ in $(seq 100); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# The first window xdotool finds with the arguments given, asked again until one turns up, at most 20 s
# (a search also fails when another window goes away while it looks).
first_window() {
  local found
  for _ in $(seq 200); do
    found=$(xdotool search "$@" 2>/dev/null || true)
    [ -n "$found" ] && { echo "${found%%$'\n'*}"; return 0; }
    sleep 0.1
  done
  return 1
}
# The program ($pid) ends within 10 s with status 0; WHAT says after what, in fail's line.
program_ends() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$1: the program did not end"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "$1: exit code $status"
}
# The program ($pid) ends within 5 s of STARTED (in ns, as date +%s%N gives it), after the host under it
# went; sets ms, the time it took, and status. WHAT names the case in fail's line.
program_ends_with_host() {
  local ended=
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || { ended=$(date +%s%N); break; }
    sleep 0.05
  done
  [ -n "$ended" ] || fail "$2: the program did not end within 5 s"
  status=0
  wait "$pid" || status=$?
  pid=
  ms=$(( (ended - $1) / 1000000 ))
}

# Picture comparisons, on the script's own shot NAME (takes a picture), same A B (the two are equal) and
# keep NAME (keeps a picture for a person to look at).
# Waits until a picture differs from the one named.
wait_change() {
  for _ in $(seq 50); do
    shot now
    same now "$1" || return 0
    sleep 0.1
  done
  return 1
}
# Waits until a picture is the one named again; the last one is kept when it never is.
wait_same() {
  for _ in $(seq 50); do
    shot now
    same now "$1" && return 0
    sleep 0.1
  done
  keep now
  return 1
}
