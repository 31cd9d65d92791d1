#!/usr/bin/env bash
# Installs the Debian packages the project needs. Idempotent: quiet and quick
# when everything is already there.
#   setup.sh                what building and running the program need, but for
#                           the development packages of the libraries in headers_of
#   setup.sh --headers DIR  and, where those are not installed, their headers in
#                           DIR instead (scripts/build.sh and so scripts/run.sh)
#   setup.sh --dev          and those development packages (to build by hand)
#   setup.sh --package      --dev and what building the Debian package needs (scripts/package.sh)
#   setup.sh --tests        --dev and what the tests, the benchmarks, the fuzzers and the
#                           package's checks need (scripts/test.sh, xvfb-test.sh, fuzz.sh, CI)
#   setup.sh --other-fonts  and fonts that other programs bring to a desktop (CI
#                           proves with them that what is drawn does not change)
set -euo pipefail

# The compiler and build tools, the libraries the program links, the catalogues'
# compiler (msgfmt) and the fonts the platform's face names map to.
packages=(
  g++ make cmake ninja-build pkg-config gettext
  libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev
  libx11-dev libxrandr-dev libwayland-dev
  fonts-liberation2 fonts-dejavu-core fonts-vlgothic
)
# Libraries whose development packages bring a hundred others that only linking
# them statically needs (sound, GL, input methods, Python for GLib's tools):
# each development package with the library it is for. The program links the
# library alone; its headers and link name can come from the development
# package of exactly the installed library's version, unpacked, not installed.
headers_of=(
  libsdl2-dev:libsdl2-2.0-0
  librsvg2-dev:librsvg2-2
  libcairo2-dev:libcairo2
  libgdk-pixbuf-2.0-dev:libgdk-pixbuf-2.0-0
  libglib2.0-dev:libglib2.0-0
  libatk1.0-dev:libatk1.0-0
  libatk-bridge2.0-dev:libatk-bridge2.0-0
)
libs=("${headers_of[@]#*:}")
devs=("${headers_of[@]%%:*}")
packages+=("${libs[@]}")
package=(dpkg-dev)
tests=(
  "${package[@]}" ccache fontconfig
  # The test, benchmark and fuzzing libraries, and clang for the fuzzers.
  libgtest-dev libgmock-dev libbenchmark-dev valgrind clang libclang-rt-14-dev
  libxcb-damage0-dev libxcb-xfixes0-dev libxtst-dev
  # The display tests: X and Wayland servers, a window manager, a settings daemon, input and pictures.
  xvfb xdotool xauth x11-apps x11-utils openbox wmctrl xsettingsd
  sway xwayland grim wtype x11-xkb-utils
  # The screen reader's view: the accessibility bus, a session bus to start it on, pyatspi.
  at-spi2-core dbus-daemon dbus-bin python3-pyatspi
  # The checks of the installed files and of the package.
  desktop-file-utils appstream bash-completion lintian
)
headers=""
while [ $# -gt 0 ]; do
  case $1 in
    --headers)
      [ $# -ge 2 ] && [ -n "$2" ] || { echo "setup.sh: --headers needs a folder" >&2; exit 2; }
      headers=$(realpath -m -- "$2")
      shift ;;
    --dev) packages+=("${devs[@]}") ;;
    --package) packages+=("${devs[@]}" "${package[@]}") ;;
    --tests) packages+=("${devs[@]}" "${tests[@]}") ;;
    --other-fonts) packages+=(fonts-urw-base35 fonts-noto-core) ;;
    *) echo "setup.sh: unknown option '$1' (--headers DIR, --dev, --package, --tests, --other-fonts)" >&2; exit 2 ;;
  esac
  shift
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
install() {
  echo "setup: installing $*" >&2
  $sudo apt-get -o DPkg::Lock::Timeout=300 update -qq
  $sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "$@" >/dev/null
}

# Unpacks into $headers the development package of each library in headers_of,
# at the installed library's own version, for pkg-config: the headers, the .pc
# files (moved to the folder, without the static link's requirements) and the
# link names (to the installed libraries' sonames). Quick when it is current; on
# failure says why in $why and leaves the folder as it was.
why=""
take_headers() {
  local pinned=() pair version arch
  arch=$(dpkg --print-architecture)
  for pair in "${headers_of[@]}"; do
    version=$(dpkg-query -W -f='${Version}' "${pair#*:}:$arch") || { why="${pair#*:} is not installed"; return 1; }
    pinned+=("${pair%%:*}=$version")
  done
  [ "$(cat "$headers/versions" 2>/dev/null)" = "$(printf '%s\n' "${pinned[@]}")" ] && return 0

  local new=$headers.new
  rm -rf "$new" && mkdir -p "$new/debs" "$new/root" || { why="cannot make $new"; return 1; }
  # apt fetches as its own user where that user can write the folder.
  if [ "$(id -u)" -eq 0 ]; then chown _apt "$new/debs" 2>/dev/null || true; fi
  # apt checks each file against the signed index, at exactly the version asked.
  if ! why=$(cd "$new/debs" && apt-get download -qq "${pinned[@]}" 2>&1 >/dev/null); then
    rm -rf "$new"
    return 1
  fi
  local deb
  for deb in "$new"/debs/*.deb; do
    dpkg-deb -x "$deb" "$new/root" || { why="cannot unpack $deb"; rm -rf "$new"; return 1; }
  done
  rm -rf "$new/root/usr/bin" "$new/root/usr/share" "$new/root/usr/lib/"*/cmake
  find "$new/root" -name '*.a' -delete

  local pc multiarch link target soname
  while IFS= read -r -d '' pc; do
    sed -i -e "s#^\([A-Za-z_]*\)=/usr\(/\|\$\)#\1=$headers/usr\2#" -e '/^Requires\.private:/d' "$pc"
    # The compiler looks in /usr/include/<multiarch> by itself, not in the folder's.
    multiarch=${pc#"$new/root/usr/lib/"}
    multiarch=${multiarch%%/*}
    if [ -d "$new/root/usr/include/$multiarch" ]; then
      sed -i -e "s#^Cflags:.*#& -I$headers/usr/include/$multiarch#" "$pc"
    fi
  done < <(find "$new/root/usr/lib" -name '*.pc' -print0)
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    [ "${target#/}" != "$target" ] || target=$(dirname "${link#"$new/root"}")/$target
    # Libraries of the package that are not installed stay without a link name.
    soname=$(objdump -p "$target" 2>/dev/null | awk '$1 == "SONAME" { print $2 }')
    if [ -n "$soname" ] && [ -e "$(dirname "$target")/$soname" ]; then
      ln -sfn "$(dirname "$target")/$soname" "$link"
    else
      rm -f "$link"
    fi
  done < <(find "$new/root" -type l -name 'lib*.so' -print0)

  printf '%s\n' "${pinned[@]}" > "$new/root/versions" &&
    rm -rf "$headers" && mv "$new/root" "$headers" || { why="cannot replace $headers"; return 1; }
  rm -rf "$new"
  echo "setup: the headers of ${pinned[*]} are in $headers" >&2
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] || install "${missing[@]}"

[ -n "$headers" ] || exit 0
all=1
for p in "${devs[@]}"; do installed "$p" || all=0; done
[ $all -eq 0 ] || exit 0
if [[ ! $headers =~ ^[A-Za-z0-9_./+-]+$ ]]; then
  # pkg-config takes a folder name only as a plain word.
  why="pkg-config cannot take the folder name $headers"
elif take_headers; then
  exit 0
# A library older than the archive's is brought up to date, as installing its
# development package would, and the headers are tried again.
elif install "${libs[@]}" && take_headers; then
  exit 0
fi
echo "setup: the libraries' headers are not unpacked ($why): installing their development packages" >&2
install "${devs[@]}"
