#!/usr/bin/env bash
# Configures and builds the project. BUILD_DIR (default build) and SANITIZE
# (address or thread) choose the flavour; TARGET builds one target only (such
# as program: kliv, kvc and the bundled notebook); extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_dir=${BUILD_DIR:-build}
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B "$build_dir" -G Ninja -DKLIV_WERROR="$werror" -DKLIV_SANITIZE="${SANITIZE:-}" "$@" >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" ${TARGET:+--target "$TARGET"}
