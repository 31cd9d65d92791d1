#!/usr/bin/env bash
# Installs the Debian packages the project needs. Idempotent: quiet and quick
# when everything is already there.
#   setup.sh                what building and running the program need (scripts/run.sh)
#   setup.sh --package      and what building the Debian package needs (scripts/package.sh)
#   setup.sh --tests        and what the tests, the benchmarks, the fuzzers and the
#                           package's checks need (scripts/test.sh, xvfb-test.sh, fuzz.sh, CI)
#   setup.sh --other-fonts  and fonts that other programs bring to a desktop (CI
#                           proves with them that what is drawn does not change)
set -euo pipefail

# The compiler and build tools, the libraries the program links, the catalogues'
# compiler (msgfmt) and the fonts the platform's face names map to.
packages=(
  g++ make cmake ninja-build pkg-config gettext
  libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev librsvg2-dev
  libx11-dev libxrandr-dev libwayland-dev libatk1.0-dev libatk-bridge2.0-dev
  fonts-liberation2 fonts-dejavu-core fonts-vlgothic
)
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
for option in "$@"; do
  case $option in
    --package) packages+=("${package[@]}") ;;
    --tests) packages+=("${tests[@]}") ;;
    --other-fonts) packages+=(fonts-urw-base35 fonts-noto-core) ;;
    *) echo "setup.sh: unknown option '$option' (--package, --tests, --other-fonts)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=300 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
