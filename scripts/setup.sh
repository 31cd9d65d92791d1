#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the notebook need.
# Idempotent: quiet and quick when everything is already there.
# --other-fonts also installs fonts that other programs bring to a desktop (CI
# proves with them that what the program and the tests draw does not change).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev fontconfig libpng-dev zlib1g-dev librsvg2-dev
  libx11-dev libxrandr-dev libxcb-damage0-dev libxcb-xfixes0-dev libxtst-dev
  fonts-liberation2 fonts-dejavu-core fonts-vlgothic
  xvfb xdotool xauth x11-apps x11-utils openbox wmctrl xsettingsd
  libwayland-dev sway xwayland grim wtype x11-xkb-utils
  valgrind python3
  desktop-file-utils appstream bash-completion gettext lintian
)
if [ "${1:-}" = --other-fonts ]; then
  packages+=(fonts-urw-base35 fonts-noto-core)
fi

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
