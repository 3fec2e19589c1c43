#!/usr/bin/env bash
# Compiles the Windows side of the platform layer (every *_windows.cpp, never built on Linux) with
# the MinGW-w64 cross compiler against the system's Qt headers, syntax only: Qt for Windows is not
# packaged here, so nothing is linked, but a name, a type or an include that would break the
# Windows build is caught.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

compiler=x86_64-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null; then
    echo "Falta o compilador $compiler (pacote g++-mingw-w64-x86-64-posix:" \
        "bash scripts/install-deps.sh --test)." >&2
    exit 1
fi
qt="$(pkg-config --variable=includedir Qt6Core)"
if [[ ! -d "$qt/QtCore" ]]; then
    echo "Cabeçalhos do Qt 6 não encontrados em $qt." >&2
    exit 1
fi

# The project's own flags (cmake/QuorvixTargets.cmake), warnings as errors; Qt's headers are
# system headers, whose dllimport notes about the Linux build of Qt are not ours to fix.
flags=(-std=c++17 -fsyntax-only -Wall -Wextra -Wpedantic -Werror
    -DQT_NO_KEYWORDS -DQT_USE_QSTRINGBUILDER -DUNICODE -D_UNICODE -I"$root" -isystem "$qt")
for module in "$qt"/Qt*/; do
    flags+=(-isystem "${module%/}")
done

mapfile -t sources < <(git ls-files '*_windows.cpp')
if [[ ${#sources[@]} -eq 0 ]]; then
    echo "Nenhum arquivo *_windows.cpp encontrado." >&2
    exit 1
fi
failed=0
for source in "${sources[@]}"; do
    if ! "$compiler" "${flags[@]}" "$source"; then
        echo "FALHOU para Windows: $source" >&2
        failed=1
    fi
done
[[ $failed -eq 0 ]] || exit 1
echo "Código para Windows conferido (${#sources[@]} arquivos)."
