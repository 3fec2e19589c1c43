#!/usr/bin/env bash
# Builds Quorvix and starts the main program from its ready-to-run installation folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

app="$build/quorvix-app"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "Sem tela gráfica (DISPLAY não definido): o Quorvix precisa de uma área de trabalho para abrir. Programas prontos em $app" >&2
    exit 1
fi
cd "$app"
exec ./quorvix "$@"
