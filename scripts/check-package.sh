#!/usr/bin/env bash
# Proves the Debian package: lintian finds no error, and with --pedantic no hardening or
# unneeded-section tag; the programs are hardened as Debian builds are; the menu entries
# validate without a hint; every file the programs open is in it, its dependencies resolve on
# this Debian, and each installed program, started headless with no data folder yet, reaches
# its first window.
#
#     bash scripts/check-package.sh build/release/quorvix_<version>_amd64.deb
set -euo pipefail
deb="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "lintian: $(basename "$deb")"
lintian --fail-on error "$deb"
# Information tags do not fail lintian; these must not be there at all.
lintian --pedantic --display-info "$deb" >"$work/lintian.log" 2>&1 || true
if grep -E 'hardening-|binary-has-unneeded-section' "$work/lintian.log" >&2; then
    echo "lintian: o pacote não está protegido como os do Debian" >&2
    exit 1
fi

root="$work/raiz"
dpkg-deb -x "$deb" "$root"
required=(
    usr/bin/quorvix usr/bin/trelvane
    usr/share/quorvix/void.sqlite usr/share/quorvix/confirma.wav usr/share/quorvix/license.txt
    usr/share/quorvix/quorvix-mariadb.sql usr/share/quorvix/translate/qtbase_pt_BR.qm
    usr/share/quorvix/exemplo/eleitores-exemplo.csv
    usr/share/applications/quorvix.desktop usr/share/applications/quorvix-ferramentas.desktop
    usr/share/icons/hicolor/48x48/apps/quorvix.png usr/share/icons/hicolor/256x256/apps/quorvix.png
    usr/share/doc/quorvix/copyright usr/share/doc/quorvix/changelog.gz
    usr/share/man/man1/quorvix.1.gz usr/share/man/man1/trelvane.1.gz
)
for document in leiame manual tutoriais cartazes passoapasso painelimpressotolvek; do
    required+=("usr/share/quorvix/documentos/$document.pdf" "usr/share/doc/quorvix/$document.pdf")
done
missing=0
for file in "${required[@]}"; do
    if [[ ! -e "$root/$file" ]]; then
        echo "faltando no pacote: /$file" >&2
        missing=1
    fi
done
[[ $missing -eq 0 ]] || exit 1
bash "$(dirname "$0")/check-documents.sh" "$root/usr/share/quorvix/documentos"
grep -q '^Name=Quorvix – Ferramentas$' "$root/usr/share/applications/quorvix-ferramentas.desktop"

# A menu shows an entry once per main category: each has one, and the validator has nothing
# to say, not even a hint.
for entry in "$root"/usr/share/applications/*.desktop; do
    said="$(desktop-file-validate "$entry" 2>&1)" || { echo "$said" >&2; exit 1; }
    [[ -z "$said" ]] || { echo "$said" >&2; exit 1; }
    grep -qx 'Categories=Education;' "$entry" ||
        { echo "categoria principal não é só Education: $entry" >&2; exit 1; }
done

# Hardened as Debian builds are: read-only relocations bound at start (relro, now) and no
# compiler .comment left by the strip; the checked buffer functions (_FORTIFY_SOURCE) are
# lintian's hardening-no-fortify-functions above, which knows which functions can be checked.
for program in quorvix trelvane; do
    binary="$root/usr/bin/$program"
    readelf -lW "$binary" | grep -q GNU_RELRO || { echo "$program: sem relro" >&2; exit 1; }
    readelf -dW "$binary" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' ||
        { echo "$program: sem -z now" >&2; exit 1; }
    if readelf -SW "$binary" | grep -q '\.comment'; then
        echo "$program: seção .comment no programa" >&2
        exit 1
    fi
    if command -v hardening-check >/dev/null; then
        hardening-check "$binary" >&2 || { echo "$program: hardening-check falhou" >&2; exit 1; }
    fi
done

echo "dependências: apt-get install --simulate"
apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }

# A new user: empty home, usual umask, the programs started as the menu would (by name, from
# a folder that is not theirs).
home="$work/casa"
mkdir -p "$home"
for program in quorvix trelvane; do
    picture="$work/$program.png"
    (cd / && umask 022 && env -i HOME="$home" PATH="$root/usr/bin:/usr/bin:/bin" \
        QT_QPA_PLATFORM=offscreen QUORVIX_CAPTURA_JANELA="$picture" \
        timeout 60 "$program") || { echo "$program não abriu a primeira janela" >&2; exit 1; }
    [[ -s "$picture" ]] || { echo "$program: janela não capturada" >&2; exit 1; }
done
data="$home/.local/share/quorvix"
[[ -f "$data/void.sqlite" && -f "$data/database.sqlite" && -d "$data/backup" ]] ||
    { echo "pasta de dados não preparada: $data" >&2; ls -la "$data" >&2 || true; exit 1; }
[[ "$(stat -c %a "$data")" == 700 ]] || { echo "pasta de dados aberta a todos: $data" >&2; exit 1; }
echo "pacote conferido: $(basename "$deb")"
