#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan+UBSan and runs each on its
# seed corpus. Allocations over 64 MiB are findings. Warnings are errors, so
# that what clang alone warns of is caught too.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# SECONDS per target (default FUZZ_SECONDS, else 60); TARGETs name fuzz/*.cpp
# without the extension (default every one). FUZZ_KEEP=DIR keeps each run's log
# and grown corpus in DIR/NAME instead of discarding them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-60}}
[ $# -gt 0 ] && shift
case $seconds in '' | *[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;; esac
bash scripts/setup.sh --tests
build_dir=${BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DKLIV_FUZZ=ON -DKLIV_BENCH=OFF -DKLIV_WERROR=ON \
  -DKLIV_SANITIZE=address >/dev/null
# Targets that draw text keep their face matches in the build, not in the user's cache folder.
export XDG_CACHE_HOME=$(cd "$build_dir" && pwd)/fuzz-cache
if [ $# -gt 0 ]; then
  names=("$@")
  cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target "${names[@]/#/fuzz_}"
else
  cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target fuzz_all
  names=()
  for target in "$build_dir"/fuzz/fuzz_*; do
    [ -x "$target" ] && names+=("$(basename "${target#"$build_dir"/fuzz/fuzz_}")")
  done
fi
for name in "${names[@]}"; do
  target=$build_dir/fuzz/fuzz_$name
  [ -x "$target" ] || { echo "fuzz.sh: no target $name" >&2; exit 2; }
  corpus=fuzz/corpus/$name
  if [ -n "${FUZZ_KEEP:-}" ]; then
    work=$FUZZ_KEEP/$name
    mkdir -p "$work"
  else
    work=$(mktemp -d)
  fi
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz: $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -malloc_limit_mb=64 -rss_limit_mb=2048 \
    -artifact_prefix="$work/" -print_final_stats=1 "$work" 2>"$work.log" || { tail -n 60 "$work.log"; exit 1; }
  grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$work.log" | sed "s/^/fuzz: $name: /" || true
  [ -n "${FUZZ_KEEP:-}" ] || rm -rf "$work" "$work.log"
done
