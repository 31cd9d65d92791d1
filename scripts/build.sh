#!/usr/bin/env bash
# Configures and builds the project. BUILD_DIR (default build) and SANITIZE
# (address or thread) choose the flavour; TARGET builds one target only (such
# as program: kliv, kvc and the bundled notebook); extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
# Without the libraries' development packages, their headers come into the build folder.
headers=$build_dir/dev-headers
bash scripts/setup.sh --headers "$headers"
found=()
# Its link names serve the linker alone: the programs load the installed libraries.
[ -d "$headers" ] && found=(-DCMAKE_PREFIX_PATH="$(realpath "$headers")/usr" -DCMAKE_SKIP_BUILD_RPATH=ON)
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B "$build_dir" -G Ninja -DKLIV_WERROR="$werror" -DKLIV_SANITIZE="${SANITIZE:-}" "${found[@]}" "$@" >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" ${TARGET:+--target "$TARGET"}
