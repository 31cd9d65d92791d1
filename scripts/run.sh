#!/usr/bin/env bash
# Sets up, builds and shows the bundled notebook. Arguments name data files
# (relative names are taken from the program's directory, build/bin).
# On screen where a display is reachable; otherwise headless: the notebook is
# written to a PNG and the program ends by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the program needs: the tests are built by scripts/test.sh. The
# build's progress goes to standard error; the first build takes a minute or so.
echo "run: building kliv, kvc and the bundled notebook" >&2
TARGET=program bash scripts/build.sh >&2
build_dir=${BUILD_DIR:-build}
if [ ! -x "$build_dir/bin/kliv" ]; then
  exec "$build_dir/bin/kvc" dump "${@:-data/KLIV.DAT}"
fi
# Without arguments the program would show the desktop's own applications.
[ $# -gt 0 ] || set -- KLIV.DAT
export PM_SYSTEM_INI=${PM_SYSTEM_INI:-$PWD/data/system.ini}
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${PM_DISPLAY:-}" ]; then
  export PM_DISPLAY=headless
  export PM_SNAPSHOT=${PM_SNAPSHOT:-$PWD/$build_dir/kliv-notebook.png}
  echo "No display reachable: drawing the notebook headless into $PM_SNAPSHOT" >&2
  # Nobody can answer a message box here (a data file that cannot be read, say):
  # the picture is then never taken, so the run is not left waiting for ever.
  if ! timeout 60 "$build_dir/bin/kliv" "$@"; then
    echo "kliv did not finish drawing within 60 s (a message box waiting for an answer?)" >&2
    exit 1
  fi
  echo "Wrote $PM_SNAPSHOT" >&2
  exit 0
fi
exec "$build_dir/bin/kliv" "$@"
