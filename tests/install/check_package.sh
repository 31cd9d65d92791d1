#!/usr/bin/env bash
# The Debian package on this machine: builds it (scripts/package.sh), installs it
# with apt-get, starts the installed kliv from another folder and compares its
# picture with the package build's own, then purges the package whatever the
# outcome, so that its /etc/xdg/kliv/system.ini changes no later test.
# Refuses to run where kliv is installed already: that install is not ours to purge.
# Usage: check_package.sh [BUILD_DIR]   (default build-package)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-build-package}
case $build_dir in /*) ;; *) build_dir=$source_dir/$build_dir ;; esac
fail() { echo "package check: $*" >&2; exit 1; }
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt_get() { $sudo apt-get -o DPkg::Lock::Timeout=300 "$@"; }

if dpkg-query -W -f='${Status}' kliv 2>/dev/null | grep -q 'ok installed'; then
  fail "kliv is installed on this machine already; purge it first"
fi
BUILD_DIR=$build_dir bash "$source_dir/scripts/package.sh" >/dev/null
deb=$(ls "$build_dir"/kliv_*.deb | head -n 1)
# Debian's own checks of the package: no error and no warning.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" 2>/dev/null || fail "lintian finds errors or warnings in $deb"
fi

work=$(mktemp -d)
cleanup() {
  apt_get purge -y -qq kliv >/dev/null 2>&1 || echo "package check: purging kliv failed" >&2
  rm -rf "$work"
  if [ -e /etc/xdg/kliv/system.ini ]; then
    echo "package check: /etc/xdg/kliv/system.ini is still there after the purge" >&2
    exit 1
  fi
}
trap cleanup EXIT
apt_get install -y -qq "$deb" >/dev/null || fail "apt-get could not install $deb"

installed=$(command -v kliv) || fail "no kliv on PATH after installing"
[ "$installed" = /usr/bin/kliv ] || fail "kliv on PATH is $installed, not /usr/bin/kliv"
kvc --version | grep -q '^Copyright (c) 2026 The KLIV authors$' || fail "kvc --version names no copyright"
man -w kliv >/dev/null && man -w 5 kliv >/dev/null || fail "the man pages are not found"
desktop-file-validate /usr/share/applications/*kliv*.desktop || fail "the desktop entry does not validate"

# The installed kliv, from an empty folder with the installed system profile,
# draws what the build draws with the source's profile.
draw() {
  local out=$1
  shift
  (cd "$work" && env PM_DISPLAY=headless PM_SCREEN=1024x768 PM_USER_INI=/dev/null PM_SNAPSHOT="$out" \
    XDG_CACHE_HOME="$work/cache" \
    timeout 60 "$@") || fail "$* did not draw the notebook"
}
draw "$work/build.png" env PM_SYSTEM_INI="$source_dir/data/system.ini" "$build_dir/bin/kliv" KLIV.DAT
draw "$work/installed.png" env -u PM_SYSTEM_INI -u XDG_CONFIG_DIRS kliv KLIV.DAT
if ! cmp -s "$work/build.png" "$work/installed.png"; then
  cp "$work/build.png" "$work/installed.png" "$build_dir/"
  fail "the installed kliv draws another picture (both pictures are in $build_dir)"
fi
echo "package check: passed"
