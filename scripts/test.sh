#!/usr/bin/env bash
# Sets up, builds and runs every test. BUILD_DIR and SANITIZE as for build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
build_dir=${BUILD_DIR:-build}
ctest --test-dir "$build_dir" --output-on-failure -j "${JOBS:-$(nproc)}"
