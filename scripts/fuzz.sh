#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan+UBSan and runs each for
# FUZZ_SECONDS (default 60) on its seed corpus. Allocations over 64 MiB are findings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_dir=${BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DKLIV_FUZZ=ON -DKLIV_BENCH=OFF \
  -DKLIV_SANITIZE=address >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target fuzz_all
seconds=${FUZZ_SECONDS:-60}
shopt -s nullglob
for target in "$build_dir"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target"); name=${name#fuzz_}
  corpus=fuzz/corpus/$name
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz: $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -malloc_limit_mb=64 -rss_limit_mb=2048 \
    -print_final_stats=0 "$work" 2>"$work.log" || { tail -n 60 "$work.log"; exit 1; }
  rm -rf "$work" "$work.log"
done
