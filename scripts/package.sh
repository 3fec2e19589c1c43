#!/usr/bin/env bash
# Builds the Debian package build/release/quorvix_<version>_amd64.deb from the install rules,
# with the same release build as scripts/run.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --package

build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/quorvix_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/quorvix_*_*.deb
