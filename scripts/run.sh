#!/usr/bin/env bash
# Sets up, builds and shows the bundled notebook. Arguments name data files
# (relative names are taken from the program's directory, build/bin).
# On screen where a display is reachable; otherwise headless: the notebook is
# written to a PNG and the program ends by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
build_dir=${BUILD_DIR:-build}
if [ ! -x "$build_dir/bin/kliv" ]; then
  exec "$build_dir/bin/kvc" dump "${@:-data/KLIV.DAT}"
fi
export PM_SYSTEM_INI=${PM_SYSTEM_INI:-$PWD/data/system.ini}
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${PM_DISPLAY:-}" ]; then
  export PM_DISPLAY=headless
  export PM_SNAPSHOT=${PM_SNAPSHOT:-$PWD/$build_dir/kliv-notebook.png}
  echo "No display reachable: drawing the notebook headless into $PM_SNAPSHOT" >&2
  "$build_dir/bin/kliv" "$@"
  echo "Wrote $PM_SNAPSHOT" >&2
  exit 0
fi
exec "$build_dir/bin/kliv" "$@"
