#!/usr/bin/env bash
# Sets up, builds and shows the bundled notebook.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
build_dir=${BUILD_DIR:-build}
if [ -x "$build_dir/bin/kliv" ]; then
  exec "$build_dir/bin/kliv" "$@"
fi
exec "$build_dir/bin/kvc" dump "${@:-data/KLIV.DAT}"
