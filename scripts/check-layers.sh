#!/usr/bin/env bash
# Keeps the layers a build fact: each folder includes only the libraries it may link, and the
# core (with the record layer and their tests) links no widget module.
#   scripts/check-layers.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: check-layers.sh BUILD_DIR}"
failed=0

# The core's test helpers, usable by the tests that link no widget module.
core_support='tests/support/(DialogRecorder|ElectionSeed|FileMode|TempInstallation|TestDatabase)\.h'

# folder @ files it owns (regex, from the folder) @ what its quoted includes may name (regex)
rules=(
    "core@.*@core/"
    "widgets@.*@(core|widgets)/"
    "data@.*@(core|data)/"
    "election/base@.*@(core|widgets|data|election/base)/"
    "election@^(?!base/).*@(core|widgets|data|election)/"
    "admin@.*@(core|widgets|data|election|admin)/"
    "tools@.*@(core|widgets|data|election|tools)/"
    "tests/support@^(DialogRecorder|ElectionSeed|FileMode|TempInstallation|TestDatabase)\\.@(core/|$core_support)"
    "tests/core@.*@(core/|$core_support)"
    "tests/data@.*@((core|data)/|$core_support)"
)

check_includes() {
    local folder=$1 owned=$2 allowed=$3
    local file rel
    while IFS= read -r -d '' file; do
        rel=${file#"$root/$folder/"}
        grep -qP -- "$owned" <<<"$rel" || continue
        # Quoted includes name a library folder; <QtWidgets/...> and friends would slip past the
        # link, so the widget modules are named here too.
        grep -nP '^\s*#\s*include\s*[<"]' "$file" |
            grep -vP "^\d+:\s*#\s*include\s*\"($allowed|[^/\"]*\.moc\")" |
            grep -vP '^\d+:\s*#\s*include\s*<(?!Qt(Widgets|Gui|Multimedia|PrintSupport|DBus)/)' |
            sed "s|^|$folder/$rel:|"
        # grep answers 1 when nothing is left; anything above is a broken pattern.
        local statuses=("${PIPESTATUS[@]}")
        if ((statuses[0] > 1 || statuses[1] > 1 || statuses[2] > 1)); then
            echo "check-layers: padrão inválido para $folder" >&2
            exit 2
        fi
    done < <(find "$root/$folder" \( -name '*.cpp' -o -name '*.h' \) -print0)
}

for rule in "${rules[@]}"; do
    IFS='@' read -r folder owned allowed <<<"$rule"
    found=$(check_includes "$folder" "$owned" "$allowed") || exit 2
    if [[ -n $found ]]; then
        echo "Camada violada: $folder inclui o que não pode ligar:" >&2
        echo "$found" >&2
        failed=1
    fi
done

# The link graph as CMake resolves it: nothing below the windows may reach a widget module.
graph_dir="$build/layers-graph"
rm -rf "$graph_dir"
mkdir -p "$graph_dir"
cmake --graphviz="$graph_dir/graph.dot" "$build" >/dev/null
forbidden='"Qt6::(Widgets|Gui|Multimedia|PrintSupport|DBus)"|"quorvix_widgets"'
core_targets=(quorvix_core quorvix_data quorvix_testsupport_core)
while IFS= read -r test_target; do
    core_targets+=("$test_target")
done < <(cd "$graph_dir" && ls graph.dot.core_tst_* graph.dot.data_tst_* 2>/dev/null |
    sed 's/^graph\.dot\.//')
for target in "${core_targets[@]}"; do
    dot="$graph_dir/graph.dot.$target"
    if [[ ! -f $dot ]]; then
        echo "Camada não conferida: o alvo $target não existe." >&2
        failed=1
    elif grep -qE "$forbidden" "$dot"; then
        echo "Camada violada: $target liga um módulo de janelas:" >&2
        grep -oE "$forbidden" "$dot" | sort -u >&2
        failed=1
    fi
done

if ((failed)); then
    exit 1
fi
echo "Camadas conferidas."
