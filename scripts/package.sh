#!/usr/bin/env bash
# Builds the Debian package, build-package/kliv_VERSION_ARCH.deb: the program
# alone (no tests, no benchmarks), laid out below /usr with its profile in /etc,
# built with the flags of dpkg-buildflags, hardening included.
# BUILD_DIR chooses another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --package
build_dir=${BUILD_DIR:-build-package}
# The distribution's compiler and linker flags, with every hardening it knows.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_INSTALL_PREFIX=/usr -DKLIV_TESTS=OFF -DKLIV_BENCH=OFF \
  -DCMAKE_C_FLAGS="$CPPFLAGS $CFLAGS" -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}"
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls "$build_dir"/kliv_*.deb
