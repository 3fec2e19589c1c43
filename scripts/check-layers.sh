#!/usr/bin/env bash
# Keeps the layers a build fact: each folder includes only the libraries it may link, no units
# include each other, table SQL lives only in the record layer and the rules, and the core, the
# record layer and the rules (with their tests) link no widget, print, multimedia or DBus module.
#   scripts/check-layers.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: check-layers.sh BUILD_DIR}"
failed=0

# The core's test helpers, usable by the tests that link no widget module.
core_support='tests/support/(DialogRecorder|ElectionSeed|FileMode|PageLayout|TempInstallation|TestDatabase)\.h'

# folder @ files it owns (regex, from the folder) @ what its quoted includes may name (regex)
rules=(
    "core@.*@core/"
    "widgets@.*@(core|widgets)/"
    "data@.*@(core|data)/"
    "rules@.*@(core|data|rules)/"
    "forms@.*@(core|widgets|data|rules|forms)/"
    "election@.*@(core|widgets|data|rules|forms|election)/"
    "admin@.*@(core|widgets|data|rules|forms|election|admin)/"
    "tools@.*@(core|widgets|data|rules|forms|tools)/"
    "tests/support@^(DialogRecorder|ElectionSeed|FileMode|PageLayout|TempInstallation|TestDatabase)\\.@(core/|$core_support)"
    "tests/core@.*@(core/|$core_support)"
    "tests/data@.*@((core|data)/|$core_support)"
    "tests/rules@.*@((core|data|rules|tests/rules)/|$core_support)"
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

# No include cycles between the project's units: a unit is a header with its sources (the
# platform halves, Name_posix.cpp and Name_windows.cpp, count as Name), and tsort names the units
# of every loop it has to break.
unit_of() {
    local unit=${1%.*}
    unit=${unit%_posix}
    echo "${unit%_windows}"
}
include_edges() {
    local file rel unit included
    while IFS= read -r -d '' file; do
        rel=${file#"$root/"}
        unit=$(unit_of "$rel")
        while IFS= read -r included; do
            [[ -f $root/$included ]] || continue
            included=$(unit_of "$included")
            [[ $included == "$unit" ]] || echo "$unit $included"
        done < <(grep -oP '^\s*#\s*include\s*"\K[^"]+(?=")' "$file" || true)
    done < <(cd "$root" && find "$root"/{core,data,rules,widgets,forms,election,admin,tools} \
        \( -name '*.cpp' -o -name '*.h' \) -print0)
}
loops=$(include_edges | sort -u | tsort 2>&1 >/dev/null |
    awk '/input contains a loop/ { if (loop != "") print loop; loop = ""; next }
         /^tsort: / { sub(/^tsort: /, ""); loop = loop == "" ? $0 : loop " ⇄ " $0 }
         END { if (loop != "") print loop }' || true)
if [[ -n $loops ]]; then
    echo "Inclusões em ciclo:" >&2
    echo "$loops" >&2
    failed=1
fi

# Every table's SQL lives in the record layer (data/) or the election's rules (rules/): a window
# only asks them, and the core only knows statements of the engine itself (its catalogue,
# counters).
# A statement is a string literal that starts one; comments are left out.
sql_literal='"\s*(?i:select\s|insert\s+into\s|replace\s+into\s|update\s+\w+\s+set\s|delete\s+from\s|create\s+(?:unique\s+)?(?:table|index)\s|drop\s+(?:table|index)\s|alter\s+table\s)'
names_table='"[^"]*(?i:\b(?:from|into|update|join|table)\s+(?!sqlite_|information_schema\b)[a-z_]\w*)'
# A window source: a Form* or *Window* file, or a unit that declares a window class.
window_base=':\s*public\s+(?:Q(?:Widget|Dialog|MainWindow|Frame|AbstractScrollArea)|TForm\w*)\b'
statements_in() {
    grep -nP "$sql_literal" "$1" | grep -vP '^\d+:\s*//' || true
}
window_sql=""
while IFS= read -r -d '' file; do
    rel=${file#"$root/"}
    base=${rel%.*}
    name=${base##*/}
    if [[ $name == Form* || $name == *Window* ]] ||
        cat "$root/$base.h" "$root/$base.cpp" 2>/dev/null | grep -qP "$window_base"; then
        found=$(statements_in "$file")
        [[ -z $found ]] && continue
        window_sql+=$(sed "s|^|$rel:|" <<<"$found")$'\n'
    fi
done < <(find "$root"/{admin,election,tools,widgets,forms} \( -name '*.cpp' -o -name '*.h' \) -print0)
if [[ -n $window_sql ]]; then
    echo "SQL numa janela (leve-o para data/):" >&2
    printf '%s' "$window_sql" >&2
    failed=1
fi
# Above the rules no source holds a statement, window or not.
above_sql=""
while IFS= read -r -d '' file; do
    rel=${file#"$root/"}
    found=$(statements_in "$file")
    [[ -n $found ]] && above_sql+=$(sed "s|^|$rel:|" <<<"$found")$'\n'
done < <(find "$root"/{admin,election,tools,widgets,forms} \( -name '*.cpp' -o -name '*.h' \) -print0)
if [[ -n $above_sql ]]; then
    echo "SQL fora de data/ e rules/ (leve-o para lá):" >&2
    printf '%s' "$above_sql" >&2
    failed=1
fi
core_sql=""
while IFS= read -r -d '' file; do
    found=$(statements_in "$file" | grep -P "$names_table" || true)
    [[ -n $found ]] && core_sql+=$(sed "s|^|${file#"$root/"}:|" <<<"$found")$'\n'
done < <(find "$root/core" \( -name '*.cpp' -o -name '*.h' \) -print0)
if [[ -n $core_sql ]]; then
    echo "SQL de uma tabela no core (leve-o para data/):" >&2
    printf '%s' "$core_sql" >&2
    failed=1
fi

# The link graph as CMake resolves it: nothing below the windows may reach a widget module.
graph_dir="$build/layers-graph"
rm -rf "$graph_dir"
mkdir -p "$graph_dir"
cmake --graphviz="$graph_dir/graph.dot" "$build" >/dev/null
forbidden='"Qt6::(Widgets|Gui|Multimedia|PrintSupport|DBus)"|"quorvix_widgets"'
core_targets=(quorvix_core quorvix_data quorvix_rules quorvix_testsupport_core)
while IFS= read -r test_target; do
    core_targets+=("$test_target")
done < <(cd "$graph_dir" && ls graph.dot.core_tst_* graph.dot.data_tst_* graph.dot.rules_tst_* \
    2>/dev/null | sed 's/^graph\.dot\.//')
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

# The maintenance tools check a tally with the rules, not with the booth's windows.
for target in quorvix_tools trelvane; do
    dot="$graph_dir/graph.dot.$target"
    if [[ ! -f $dot ]]; then
        echo "Camada não conferida: o alvo $target não existe." >&2
        failed=1
    elif grep -qE '"quorvix_election"' "$dot"; then
        echo "Camada violada: $target liga quorvix_election." >&2
        failed=1
    fi
done

# What the linker made of it: the rules' test programs load no widget, print, multimedia or DBus
# library.
rules_tests=$(cd "$graph_dir" && ls graph.dot.rules_tst_* 2>/dev/null |
    grep -v '\.dependers$' | sed 's/^graph\.dot\.//' || true)
if [[ -z $rules_tests ]]; then
    echo "Camada não conferida: não há alvos rules_tst_*." >&2
    failed=1
fi
for target in $rules_tests; do
    program="$build/tests/rules/$target"
    if [[ ! -f $program || ! -x $program ]]; then
        echo "Camada não conferida: $target não foi compilado (compile antes)." >&2
        failed=1
        continue
    fi
    loaded=$(readelf -d "$program" | grep NEEDED |
        grep -oE 'libQt6(Widgets|Gui|PrintSupport|Multimedia|DBus)\.[^]]*' || true)
    if [[ -n $loaded ]]; then
        echo "Camada violada: $target carrega um módulo de janelas:" >&2
        echo "$loaded" >&2
        failed=1
    fi
done

if ((failed)); then
    exit 1
fi
echo "Camadas conferidas."
