#!/usr/bin/env bash
# The installed layout of a build: `cmake --install` into a staging folder lays
# out the program, its notebook and the desktop's files; the installed kliv,
# started through its link from another folder, draws the bundled notebook as
# the build's own does, and so does the build with the project's fonts alone; the
# desktop entry and the metainfo pass their validators; bash completes.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

stage=$work/stage
DESTDIR=$stage cmake --install "$build_dir" >/dev/null
prefix=$stage$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build_dir/CMakeCache.txt")
app_id=$(sed -n 's/^KLIV_APP_ID:STRING=//p' "$build_dir/CMakeCache.txt")
for link in bin/kliv bin/kvc; do
  [ -L "$prefix/$link" ] || fail "$link is no symbolic link"
  case $(readlink "$prefix/$link") in /*) fail "$link points to an absolute name" ;; esac
  [ -x "$prefix/$link" ] || fail "$link leads nowhere"
done
libdir=$(dirname "$(readlink -f "$prefix/bin/kliv")")
for f in KLIV.DAT KLIV.KV KLIV.HLP icons/book.ico kvc kliv-svgdraw locale/de/LC_MESSAGES/kliv.mo \
  locale/fr/LC_MESSAGES/kliv.mo locale/es/LC_MESSAGES/kliv.mo locale/ja/LC_MESSAGES/kliv.mo pm-atk.so; do
  [ -f "$libdir/$f" ] || fail "$f missing beside the program"
done
for f in "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  "share/icons/hicolor/64x64/apps/$app_id.png" share/man/man1/kliv.1.gz share/man/man1/kvc.1.gz \
  share/man/man5/kliv.5.gz share/doc/kliv/changelog.gz share/bash-completion/completions/kliv share/bash-completion/completions/kvc; do
  [ -f "$prefix/$f" ] || fail "$f missing"
done
# The application icon at every size of the theme, each PNG as large as its folder says, and scalable.
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$png" ] || fail "no $size pel application icon"
  # The PNG header's width and height, big-endian at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')
  [ "$dims" = "${size}x$size" ] || fail "$png is $dims, not ${size}x$size"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "no scalable application icon"
system_ini=$(find "$stage" -path '*/xdg/kliv/system.ini' | head -n 1)
[ -n "$system_ini" ] || fail "no system profile installed"

# The same notebook, drawn headless by the build and by the installed program.
draw() {
  local out=$1
  shift
  (cd "$work" && env PM_DISPLAY=headless PM_SCREEN=1024x768 PM_USER_INI=/dev/null PM_SNAPSHOT="$out" \
    XDG_CACHE_HOME="$work/cache" \
    timeout 60 "$@") || fail "$* did not draw the notebook"
}
draw "$work/build.png" env PM_SYSTEM_INI="$source_dir/data/system.ini" "$build_dir/bin/kliv" KLIV.DAT
# The installed program finds the face matches the build's run kept: a warm start draws as the cold one.
draw "$work/installed.png" env -u PM_SYSTEM_INI XDG_CONFIG_DIRS="$(dirname "$(dirname "$system_ini")")" \
  "$prefix/bin/kliv" KLIV.DAT
cmp -s "$work/build.png" "$work/installed.png" || fail "the installed kliv draws another picture"
# Whatever other fonts the machine has (CI installs some), the picture is the one
# drawn with the project's fonts alone.
draw "$work/own-fonts.png" env PM_SYSTEM_INI="$source_dir/data/system.ini" \
  FONTCONFIG_FILE="$build_dir/test-fonts/fonts.conf" "$build_dir/bin/kliv" KLIV.DAT
cmp -s "$work/build.png" "$work/own-fonts.png" || fail "the machine's other fonts change the picture"
# kvc load takes the installed notebook's folder for its own.
loaded=$(cd "$work" && "$prefix/bin/kvc" load) || fail "kvc load failed"
grep -qx complete <<<"$loaded" && grep -q '"reports": \[\]' <<<"$loaded" ||
  fail "kvc load did not load the installed notebook"

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null

# Completion: kvc's commands and options, kliv's data files from the installed folder
completes() {
  local expected=$1
  shift
  local got
  got=$(PATH=$prefix/bin:$PATH bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$0"
    fn=$1; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    "$fn"; printf "%s\n" "${COMPREPLY[@]}"' "$prefix/share/bash-completion/completions/kliv" "$@" | sort | paste -sd" ")
  expected=$(printf '%s\n' $expected | sort | paste -sd" ")
  [ "$got" = "$expected" ] || fail "completing '${*:2}' gave '$got', not '$expected'"
}
completes "dump decompile" _kvc kvc d
completes "--help --dir --screen --bytes" _kvc kvc load --
completes "import" _kvc kvc i
completes "--help -o --output --lang --data-dirs --icon-theme --icons --kv" _kvc kvc import -
mkdir -p "$work/share/icons/Mine" "$work/share/icons/Other" "$work/share/a1" "$work/share/a2"
touch "$work/share/icons/Mine/index.theme" "$work/share/icons/Other/index.theme"
(export XDG_DATA_DIRS=$work/share XDG_DATA_HOME=$work/none HOME=$work/none
  completes "Mine" _kvc kvc import --icon-theme M
  completes "$work/x:$work/share/a1 $work/x:$work/share/a2" _kvc kvc import --data-dirs "$work/x:$work/share/a") || exit 1
completes "KLIV.DAT KLIV.KV" _kliv kliv K
# and those of the current folder, where a relative name is looked for next.
mkdir -p "$work/notes" && touch "$work/notes/my.dat"
(cd "$work/notes" && completes "my.dat" _kliv kliv m) || exit 1
completes "--help --version --" _kliv kliv -
echo "install check: passed"
