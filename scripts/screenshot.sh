#!/usr/bin/env bash
# Redraws docs/notebook.png, the README's picture of the bundled notebook, with
# the program itself on the headless display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
build_dir=${BUILD_DIR:-build}
mkdir -p docs
PM_DISPLAY=headless PM_SCREEN=1024x768 PM_SYSTEM_INI="$PWD/data/system.ini" PM_USER_INI=/dev/null \
  PM_SNAPSHOT="$PWD/docs/notebook.png" "$build_dir/bin/kliv" KLIV.DAT
echo "Wrote docs/notebook.png"
