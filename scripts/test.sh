#!/usr/bin/env bash
# Sets up, builds and runs every test. BUILD_DIR and SANITIZE as for build.sh.
# The display tests that need an X server of their own are skipped here and
# named at the end: scripts/xvfb-test.sh runs them under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
bash scripts/build.sh "$@"
build_dir=${BUILD_DIR:-build}
# What the host's libraries leak is not ours to report.
if [ "${SANITIZE:-}" = address ]; then
  export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --test-dir "$build_dir" --output-on-failure -j "${JOBS:-$(nproc)}" 2>&1 | tee "$log" || status=$?
# What was skipped, and what runs it.
display=$(grep -c 'OnXvfb\..*(Skipped)$' "$log" || true)
if [ "$display" -gt 0 ]; then
  echo "test.sh: the $display display tests above were skipped: they need an X server of their own." \
    "bash scripts/xvfb-test.sh runs them under Xvfb, with the end-to-end tests of kliv."
fi
others=$(grep '(Skipped)$' "$log" | grep -v 'OnXvfb\.' | sed 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/' || true)
for name in $others; do
  echo "test.sh: $name was skipped; ctest --test-dir $build_dir -R '^$name\$' -V tells why."
done
exit "$status"
