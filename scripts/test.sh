#!/usr/bin/env bash
# Sets up, builds and runs every test. BUILD_DIR and SANITIZE as for build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
build_dir=${BUILD_DIR:-build}
# What the host's libraries leak is not ours to report.
if [ "${SANITIZE:-}" = address ]; then
  export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
ctest --test-dir "$build_dir" --output-on-failure -j "${JOBS:-$(nproc)}"
